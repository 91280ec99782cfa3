#pragma once
// UI widgets: components on objects under a Canvas, laid out in the 1280x720 reference (origin
// bottom-left, y up) and scaled to the window by the renderer. They are plain data that work the
// same headless: layout and click hit-testing need no window, so scenario scripts can tap them.
//
//   RectTransform  anchors (0..1 of the parent rect), pivot, position and size, as in most UI kits:
//                  an object without one takes its parent's whole rect
//   Canvas         the root of a UI tree
//   CanvasGroup    multiplies the opacity of everything under it; not interactable hides clicks
//   Image          a coloured or textured rect, optionally filled part way
//   Text           a text run with size, colour, alignment and word wrap
//   Button         runs onClick when clicked while interactable
#include "platform/core/Behaviour.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Schema.h"
#include "platform/scene/Assets.h"

#include <algorithm>
#include <string>
#include <vector>

namespace engine {

class RectTransform final : public Component {
public:
    static void Describe(Schema<RectTransform>& s);
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};  // the pivot's offset from the anchor point, reference pixels
    Vec2 sizeDelta{100, 100};     // the size beyond the anchors' span, reference pixels
};

class Canvas final : public Component {
public:
    static void Describe(Schema<Canvas>& s);
    Vec2 referenceResolution{1280, 720};
    int sortingOrder = 0;  // higher draws on top and is hit first
};

class CanvasGroup final : public Component {
public:
    static void Describe(Schema<CanvasGroup>& s);
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
};

ENGINE_ENUM(FillMethod, None, Horizontal, Vertical, Radial360)

class Image final : public Component {
public:
    static void Describe(Schema<Image>& s);
    Color color{1, 1, 1, 1};
    std::string sprite;  // an image under content/assets/textures/, or empty for a plain rect
    FillMethod fillMethod = FillMethod::None;
    bool raycastTarget = true;
    bool enabled = true;

    // Content and scripts may write any number; everything that reads it sees it clamped to 0..1.
    float fillAmount = 1.0f;
    float FillAmount() const { return std::clamp(fillAmount, 0.0f, 1.0f); }
    void SetFillAmount(float amount) { fillAmount = std::clamp(amount, 0.0f, 1.0f); }
};

ENGINE_ENUM(TextAnchor, UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight,
            LowerLeft, LowerCenter, LowerRight)

class Text final : public Component {
public:
    static void Describe(Schema<Text>& s);
    std::string text;
    Ref<Font> font;
    int fontSize = 28;
    Color color{1, 1, 1, 1};
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool wordWrap = true;
    bool enabled = true;
};

class Button final : public Component {
public:
    static void Describe(Schema<Button>& s);
    bool interactable = true;
    std::vector<MethodCall> onClick;

    // Runs onClick when interactable; false when refused.
    bool Click();
};

}  // namespace engine
