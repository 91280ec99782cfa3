/*
 * Describes the UI widgets' fields and callable methods to the schema and gives the interactive
 * ones their behaviour. In sliders and toggles a setter stores the new state, Show copies it onto
 * the referenced objects, and then the change list runs if the state differs. Writes straight to a
 * field skip the change list; OnEnable and LateUpdate only bring the visuals into line with them.
 * Canvases share one unlocked list of live instances, which their constructors and destructor
 * maintain.
 */
#include "platform/ui/Widgets.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Schema.h"
#include "platform/ui/Layout.h"

#include <cmath>
#include <variant>

namespace engine {
namespace {

std::vector<Canvas*>& LiveCanvases() {
    static std::vector<Canvas*> canvases;
    return canvases;
}

// VALUE in the form a method of kind WANTED takes, where the two differ only in form.
MethodArg ArgFor(ArgKind wanted, const MethodArg& value) {
    // A float rounds to the nearest whole number, halves away from zero, so 2.5 gives 3. NaN fails
    // the range test and passes through unchanged, as does a float too large for an int.
    if (wanted == ArgKind::Int) {
        // Beyond an int there is no whole number to give: the call is refused as of the wrong kind.
        if (const float* f = std::get_if<float>(&value); f && std::abs(*f) < 2147483520.0f) return static_cast<int>(std::lround(*f));
        if (const bool* b = std::get_if<bool>(&value)) return *b ? 1 : 0;
    }
    if (wanted == ArgKind::Float) {
        if (const bool* b = std::get_if<bool>(&value)) return *b ? 1.0f : 0.0f;
    }
    return value;
}

// A change list passes the new value to the calls whose method takes one argument and whose entry
// names none (a name with overloads of none and of one gets the value); a call to a method without
// an argument is still made (a "changed" sound, a refresh).
void InvokeChanged(const std::vector<MethodCall>& list, const MethodArg& value) {
    if (list.empty()) return;
    // The values are filled into a copy, so the stored entries stay without an argument and take
    // the fresh value at the next change.
    std::vector<MethodCall> calls = list;
    for (MethodCall& call : calls) {
        if (!std::holds_alternative<std::monostate>(call.arg)) continue;
        const TypeInfo* type = TypeRegistry::Find(call.type);
        const MethodInfo* method = type ? type->FindMethod(call.method, 1) : nullptr;
        if (method) call.arg = ArgFor(method->args[0], value);
    }
    InvokeAll(calls);
}

}  // namespace

void RectTransform::Describe(Schema<RectTransform>& s) {
    s.Field("anchorMin", &RectTransform::anchorMin);
    s.Field("anchorMax", &RectTransform::anchorMax);
    s.Field("pivot", &RectTransform::pivot);
    s.Field("anchoredPosition", &RectTransform::anchoredPosition);
    s.Field("sizeDelta", &RectTransform::sizeDelta);
}

Canvas::Canvas() { LiveCanvases().push_back(this); }

// A copy has an address of its own and must be listed too; the compiler's copy constructor would
// leave it out of the layout's walk.
Canvas::Canvas(const Canvas& other)
    : Component(other), referenceResolution(other.referenceResolution), sortingOrder(other.sortingOrder) {
    LiveCanvases().push_back(this);
}

// std::erase keeps the order of the remaining canvases, which decides ties in sortingOrder.
Canvas::~Canvas() { std::erase(LiveCanvases(), this); }

const std::vector<Canvas*>& Canvas::Live() { return LiveCanvases(); }

void Canvas::Describe(Schema<Canvas>& s) {
    s.Field("referenceResolution", &Canvas::referenceResolution);
    s.Field("sortingOrder", &Canvas::sortingOrder);
}

void CanvasGroup::Describe(Schema<CanvasGroup>& s) {
    s.Field("alpha", &CanvasGroup::alpha);
    s.Field("interactable", &CanvasGroup::interactable);
    s.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
}

void Image::Describe(Schema<Image>& s) {
    s.Field("color", &Image::color);
    s.Field("sprite", &Image::sprite);
    s.Field("fillMethod", &Image::fillMethod);
    s.Field("fillAmount", &Image::fillAmount);
    s.Field("sourceMin", &Image::sourceMin);
    s.Field("sourceMax", &Image::sourceMax);
    s.Field("raycastTarget", &Image::raycastTarget);
    s.Field("enabled", &Image::enabled);
    s.ScriptValue("fillAmount");
}

void Text::Describe(Schema<Text>& s) {
    s.Field("text", &Text::text);
    s.Field("font", &Text::font);
    s.Field("fontSize", &Text::fontSize);
    s.Field("color", &Text::color);
    s.Field("alignment", &Text::alignment);
    s.Field("wordWrap", &Text::wordWrap);
    s.Field("raycastTarget", &Text::raycastTarget);
    s.Field("enabled", &Text::enabled);
    s.Field("outlineColor", &Text::outlineColor);
    s.Field("outlineWidth", &Text::outlineWidth);
    s.ScriptValue("text");
}

void Button::Describe(Schema<Button>& s) {
    s.Field("interactable", &Button::interactable);
    s.Field("onClick", &Button::onClick);
    s.Method("Click", &Button::Click);
}

// Only the button's own flag and its active state are checked here; a CanvasGroup above it is not
// consulted. The button's own calls run before the shared event.
bool Button::Click() {
    if (!interactable || !GetGameObject().ActiveInHierarchy()) return false;
    InvokeAll(onClick);
    Clicked.Invoke();
    return true;
}

void Slider::Describe(Schema<Slider>& s) {
    s.Field("value", &Slider::value)
        .Field("minValue", &Slider::minValue)
        .Field("maxValue", &Slider::maxValue)
        .Field("wholeNumbers", &Slider::wholeNumbers)
        .Field("interactable", &Slider::interactable)
        .Field("onValueChanged", &Slider::onValueChanged)
        .Field("fillRect", &Slider::fillRect)
        .Field("handleRect", &Slider::handleRect)
        .Method("SetValue", &Slider::SetValue)
        .ScriptValue("value");
}

// Ordering the bounds first matters because std::clamp is undefined when low exceeds high. NaN
// would pass through the clamp, so it becomes the low bound, and so does either infinity.
float Slider::Normalize(float v) const {
    // Bounds written the wrong way round still give a usable slider rather than a stuck one.
    const float low = std::min(minValue, maxValue);
    const float high = std::max(minValue, maxValue);
    if (!std::isfinite(v)) v = low;
    v = std::clamp(v, low, high);
    if (wholeNumbers) v = std::round(v);
    return v;
}

float Slider::Value() const { return Normalize(value); }

// The signed span keeps reversed bounds working: from 10 to 0, a value of 7.5 gives -2.5 / -10 =
// 0.25. Nearly equal bounds give 0 instead of dividing by almost nothing.
float Slider::NormalizedValue() const {
    const float span = maxValue - minValue;
    if (std::abs(span) < 1e-6f) return 0;
    return std::clamp((Value() - minValue) / span, 0.0f, 1.0f);
}

void Slider::SetValueWithoutNotify(float v) {
    value = Normalize(v);
    Show();
}

// The old value is read through Value(), so a raw 5 in a 0 to 1 slider counts as 1 and setting 1
// runs no calls. The new value is stored first, so a call that sets the same value again ends
// there.
void Slider::SetValue(float v) {
    const float before = Value();
    SetValueWithoutNotify(v);
    if (value != before) InvokeChanged(onValueChanged, value);
}

// Only x counts, and a point beyond either end gives that end. On a rect starting at 100 and 200
// wide, x = 150 gives t = 0.25, which is 2.5 for bounds 0 to 10, or 3 with wholeNumbers. A rect
// without width gives minValue.
void Slider::SetValueFromPoint(Vec2 point) {
    const UiRect rect = ScreenRect(GetGameObject());
    const float width = rect.Size().x;
    const float t = width > 0 ? std::clamp((point.x - rect.min.x) / width, 0.0f, 1.0f) : 0.0f;
    SetValue(minValue + t * (maxValue - minValue));
}

// Only the x anchors change, so vertical layout stays as authored. The handle's two anchors meet
// at t, so its width comes from its sizeDelta alone.
void Slider::Show() {
    const float t = NormalizedValue();
    if (RectTransform* fill = fillRect.Get()) {
        fill->anchorMin.x = 0;
        fill->anchorMax.x = t;
    }
    if (RectTransform* handle = handleRect.Get()) {
        handle->anchorMin.x = t;
        handle->anchorMax.x = t;
    }
}

void Slider::OnEnable() { Show(); }

void Slider::LateUpdate() { Show(); }

void Toggle::Describe(Schema<Toggle>& s) {
    s.Field("isOn", &Toggle::isOn)
        .Field("interactable", &Toggle::interactable)
        .Field("onValueChanged", &Toggle::onValueChanged)
        .Field("graphic", &Toggle::graphic)
        .Method("SetIsOn", &Toggle::SetIsOn)
        .Method("Click", &Toggle::Click)
        .ScriptValue("isOn");
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn = on;
    Show();
}

void Toggle::SetIsOn(bool on) {
    // Compared before the store, which would otherwise make the two equal and silence the change
    // list.
    const bool changed = on != isOn;
    SetIsOnWithoutNotify(on);
    if (changed) InvokeChanged(onValueChanged, on);
}

bool Toggle::Click() {
    if (!interactable || !GetGameObject().ActiveInHierarchy()) return false;
    SetIsOn(!isOn);
    return true;
}

void Toggle::Show() {
    // Comparing first avoids a SetActive call on each LateUpdate when the mark already agrees.
    if (GameObject* mark = graphic.Get(); mark && mark->ActiveSelf() != isOn) mark->SetActive(isOn);
}

void Toggle::OnEnable() { Show(); }

void Toggle::LateUpdate() { Show(); }

}  // namespace engine

ENGINE_REGISTER(engine::RectTransform)
ENGINE_REGISTER(engine::Canvas)
ENGINE_REGISTER(engine::CanvasGroup)
ENGINE_REGISTER(engine::Image)
ENGINE_REGISTER(engine::Text)
ENGINE_REGISTER(engine::Button)
ENGINE_REGISTER(engine::Slider)
ENGINE_REGISTER(engine::Toggle)
