#pragma once
// The UI as the renderer receives it: a flat list of rects and texts in reference pixels (the
// 1280x720 reference, origin bottom-left, y up), in drawing order (first is furthest back). The
// layout (Layout.h) builds it from the canvases of a world; the renderer scales it to the window
// and draws it; nothing here needs a window, so tests can look at it headless.
#include "platform/core/Math.h"
#include "platform/assets/Assets.h"
#include "platform/ui/Widgets.h"

#include <string>
#include <vector>

namespace engine {

struct UiRect {
    Vec2 min{0, 0};  // bottom-left corner
    Vec2 max{0, 0};  // top-right corner
    Vec2 Size() const { return max - min; }
    bool Contains(const Vec2& p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    bool Overlaps(const UiRect& o) const { return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y; }
    UiRect Intersect(const UiRect& o) const {
        return {glm::max(min, o.min), glm::max(glm::max(min, o.min), glm::min(max, o.max))};
    }
    friend bool operator==(const UiRect&, const UiRect&) = default;
};

// The whole reference screen.
inline constexpr UiRect kReferenceRect{{0, 0}, {1280, 720}};

struct UiDrawItem {
    enum class Kind { Rect, Text };
    Kind kind = Kind::Rect;
    UiRect rect;
    Color color{1, 1, 1, 1};  // alpha already multiplied by every canvas group above
    // What may show of it: the rect of the scrolling list it sits in (the whole screen outside
    // one). Items wholly outside are left out of the list; the renderer scissors the rest.
    UiRect clip = kReferenceRect;
    // The object's own z rotation, degrees counter-clockwise about PIVOT (reference pixels); the
    // steering wheel turns this way. Layout and hit tests use the unrotated rect.
    float rotation = 0;
    Vec2 pivot{0, 0};
    // Rect: a sprite (empty: plain colour) and how much of it shows.
    std::string sprite;
    FillMethod fillMethod = FillMethod::None;
    float fillAmount = 1.0f;  // 0..1
    // The image's source rectangle (Image::sourceMin/Max): a point UV of the rect (0..1 across it)
    // shows the sprite at SourceUv(UV).
    Vec2 sourceMin{0, 0};
    Vec2 sourceMax{1, 1};
    Vec2 SourceUv(Vec2 uv) const { return sourceMin + uv * (sourceMax - sourceMin); }
    // Text: laid out inside rect.
    std::string text;
    Ref<Font> font;
    int fontSize = 28;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool wordWrap = true;
};

}  // namespace engine
