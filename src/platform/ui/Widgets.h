#pragma once
// UI widgets: components on objects under a Canvas, laid out in the 1280x720 reference (origin
// bottom-left, y up) and scaled to the window by the renderer. They are plain data that work the
// same headless: layout and click hit-testing need no window, so scenario scripts can tap them.
//
//   RectTransform  anchors (0..1 of the parent rect), pivot, position and size, as in most UI kits:
//                  an object without one takes its parent's whole rect
//   Canvas         the root of a UI tree
//   CanvasGroup    multiplies the opacity of everything under it; not interactable swallows clicks,
//                  not blocking raycasts lets touches through to what is behind
//   Image          a coloured or textured rect, optionally filled part way
//   Text           a text run with size, colour, alignment and word wrap, optionally outlined
//   Button         runs onClick when clicked while interactable
//   Slider         a value between two bounds, set by dragging along it
//   Toggle         an on/off box
// Layout.h turns them into screen rects and the draw list; UiInput.h turns touches into clicks.
//
// Image::fillAmount is stored as written (content, code and scripts may write any number) and read
// clamped to 0..1 everywhere: FillAmount(), the draw list, and scenario script reads of the field
// or of the image. Slider::value is kept within its bounds the same way through Value().
#include "platform/core/Behaviour.h"
#include "platform/core/Component.h"
#include "platform/core/Enum.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/core/MethodCall.h"
#include "platform/core/Object.h"
#include "platform/core/SchemaFwd.h"
#include "platform/assets/Assets.h"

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

// A canvas with no canvas above it is a root: it covers the whole 1280x720 reference and is drawn
// and hit-tested by its sortingOrder (ties: the one made first is behind). A canvas inside another
// is laid out and drawn as part of that one's tree; its own sortingOrder is not used.
class Canvas final : public Component {
public:
    Canvas();
    Canvas(const Canvas& other);
    Canvas& operator=(const Canvas&) = default;
    ~Canvas() override;
    static void Describe(Schema<Canvas>& s);
    // Kept for content that names it; the layout always works in the 1280x720 reference, which
    // the renderer scales to the window.
    Vec2 referenceResolution{1280, 720};
    int sortingOrder = 0;  // higher draws on top and is hit first

    // Every canvas alive, in the order they were made (any world; main thread only). The layout
    // walks this instead of searching the world each frame.
    static const std::vector<Canvas*>& Live();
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
    // The part of the sprite shown across the rect, in its texture space (0..1 from its bottom-left
    // corner): the whole of it unless set. A part smaller than the whole crops and enlarges it; the
    // minimap moves its part to scroll. Beyond 0..1 the sprite's edge texels are stretched.
    Vec2 sourceMin{0, 0};
    Vec2 sourceMax{1, 1};

    // Content and scripts may write any number; everything that reads it sees it clamped to 0..1.
    float fillAmount = 1.0f;
    float FillAmount() const { return fillAmount >= 1.0f ? 1.0f : fillAmount > 0.0f ? fillAmount : 0.0f; }  // NaN reads 0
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
    bool raycastTarget = true;  // a label on a button passes its hits on to the button
    bool enabled = true;
    // A rim of outlineColor round every glyph, outlineWidth reference pixels wide, so a label
    // reads over light and dark ground alike. Clear (the default) draws none.
    Color outlineColor{0, 0, 0, 0};
    float outlineWidth = 2.0f;
};

class Button final : public Component {
public:
    static void Describe(Schema<Button>& s);
    bool interactable = true;
    std::vector<MethodCall> onClick;

    // Runs onClick when interactable; false when refused.
    bool Click();

    // Raised after every accepted click of any button, for what all buttons share (their sound).
    static inline Event<> Clicked;
};

// A value between minValue and maxValue, dragged along the slider's rect from left to right. It
// moves fillRect's right edge and handleRect to the value (their anchors along x), so content
// lays the bar out once and the slider keeps it in step.
class Slider final : public Behaviour {
public:
    static void Describe(Schema<Slider>& s);
    float value = 0;
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    bool interactable = true;
    // Each call gets the new value where its method takes an argument and none is written.
    std::vector<MethodCall> onValueChanged;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;

    // VALUE kept within the bounds (and whole when asked), whatever was written into the field.
    float Value() const;
    // 0 at minValue, 1 at maxValue.
    float NormalizedValue() const;
    // Takes VALUE (within bounds); runs onValueChanged when that changes the value.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    // Where a touch at POINT (reference pixels) along the slider's rect puts the value.
    void SetValueFromPoint(Vec2 point);

    void OnEnable() override;
    // Keeps the bar in step with writes that did not go through SetValue.
    void LateUpdate() override;

private:
    float Normalize(float v) const;
    void Show();
};

// An on/off box: a click flips isOn; `graphic` (the check mark) is shown while it is on.
class Toggle final : public Behaviour {
public:
    static void Describe(Schema<Toggle>& s);
    bool isOn = false;
    bool interactable = true;
    // Each call gets the new state where its method takes an argument and none is written.
    std::vector<MethodCall> onValueChanged;
    Ref<GameObject> graphic;

    // Takes ON; runs onValueChanged when that changes the state.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    // A click: flips the state while interactable and active; false when refused.
    bool Click();

    void OnEnable() override;
    void LateUpdate() override;

private:
    void Show();
};

}  // namespace engine
