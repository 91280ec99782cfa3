#include "platform/ui/Widgets.h"

namespace engine {

void RectTransform::Describe(Schema<RectTransform>& s) {
    s.Field("anchorMin", &RectTransform::anchorMin);
    s.Field("anchorMax", &RectTransform::anchorMax);
    s.Field("pivot", &RectTransform::pivot);
    s.Field("anchoredPosition", &RectTransform::anchoredPosition);
    s.Field("sizeDelta", &RectTransform::sizeDelta);
}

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
    s.Field("enabled", &Text::enabled);
    s.ScriptValue("text");
}

void Button::Describe(Schema<Button>& s) {
    s.Field("interactable", &Button::interactable);
    s.Field("onClick", &Button::onClick);
    s.Method("Click", &Button::Click);
}

bool Button::Click() {
    if (!interactable || !GetGameObject().ActiveInHierarchy()) return false;
    InvokeAll(onClick);
    return true;
}

}  // namespace engine

ENGINE_REGISTER(engine::RectTransform)
ENGINE_REGISTER(engine::Canvas)
ENGINE_REGISTER(engine::CanvasGroup)
ENGINE_REGISTER(engine::Image)
ENGINE_REGISTER(engine::Text)
ENGINE_REGISTER(engine::Button)
