#include "platform/ui/Toast.h"

#include "platform/core/Clock.h"
#include "platform/core/GameObject.h"
#include "platform/core/Schema.h"
#include "platform/core/World.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Widgets.h"

#include <algorithm>

namespace engine {
namespace {

constexpr float kStripLift = 48;       // pixels above the bottom edge
constexpr float kStripPadding = 28;    // pixels either side of the text
constexpr float kStripMaxWidth = 1200;
constexpr Color kStripColor{0.08f, 0.08f, 0.08f, 0.8f};

}  // namespace

Toast* Toast::instance = nullptr;

void Toast::Describe(Schema<Toast>& s) {
    s.Field("label", &Toast::label)
        .Field("background", &Toast::background)
        .Field("seconds", &Toast::seconds)
        .Field("fadeSeconds", &Toast::fadeSeconds)
        .Field("fontSize", &Toast::fontSize)
        .Field("showing", &Toast::showing)
        .Method("Show", static_cast<void (Toast::*)(const std::string&)>(&Toast::Show))
        .Method("Hide", &Toast::Hide)
        .Singleton(&Toast::instance);
}

void Toast::Awake() {
    // A scene's copy of a toast that outlives loads leaves the first one in charge.
    if (!instance) instance = this;
    if (!label) {
        own_ = true;
        World& world = GetWorld();
        GameObject& strip = world.CreateObject("ToastStrip", &GetTransform());
        auto& stripRect = strip.AddComponent<RectTransform>();
        stripRect.anchorMin = stripRect.anchorMax = {0.5f, 0};
        stripRect.pivot = {0.5f, 0};
        stripRect.anchoredPosition = {0, kStripLift};
        stripRect.sizeDelta = {2 * kStripPadding, 1.8f * static_cast<float>(fontSize)};
        auto& image = strip.AddComponent<Image>();
        image.color = kStripColor;
        image.raycastTarget = false;
        background = &image;

        GameObject& message = world.CreateObject("ToastText", &strip.GetTransform());
        AddStretchedRect(message);
        auto& text = message.AddComponent<Text>();
        text.fontSize = fontSize;
        text.color = Color{1, 1, 1, 1};
        text.wordWrap = false;
        text.raycastTarget = false;
        label = &text;
    }
    Apply();
}

CanvasGroup& Toast::Group() {
    // A copy of a toast arrives holding its original's group; it wants its own.
    if (CanvasGroup* group = group_.Get(); group && &group->GetGameObject() == &GetGameObject()) return *group;
    CanvasGroup* group = GetGameObject().GetComponent<CanvasGroup>();
    if (!group) group = &GetGameObject().AddComponent<CanvasGroup>();
    // A message must never stand between the player and a button.
    group->blocksRaycasts = false;
    group->interactable = false;
    group_ = group;
    return *group;
}

void Toast::Show(const std::string& text, float showSeconds) {
    if (Text* t = label.Get()) t->text = text;
    if (own_) {
        if (RectTransform* strip = background ? background->GetGameObject().GetComponent<RectTransform>() : nullptr) {
            strip->sizeDelta.x = std::min(kStripMaxWidth, EstimateTextWidth(text, fontSize) + 2 * kStripPadding);
        }
    }
    shownAt_ = Time().UnscaledSeconds();
    shownFor_ = 0;
    length_ = std::max(0.0f, showSeconds);
    showing = length_ > 0;
    Apply();
}

void Toast::Hide() {
    showing = false;
    Apply();
}

float Toast::Alpha() const {
    if (!showing) return 0;
    const float fade = std::min(std::max(0.0f, fadeSeconds), length_);
    const double left = length_ - shownFor_;
    if (fade <= 0 || left >= fade - Clock::kEpsilon) return 1;
    return static_cast<float>(std::clamp(left / fade, 0.0, 1.0));
}

void Toast::Update() {
    if (!showing) return;
    // Measured on the world's real clock rather than summed frame by frame, so that a message of
    // one second is gone after exactly sixty frames of 1/60 s.
    shownFor_ = Time().UnscaledSeconds() - shownAt_;
    if (shownFor_ >= length_ - Clock::kEpsilon) showing = false;
    Apply();
}

void Toast::Apply() { Group().alpha = Alpha(); }

void Toast::OnDestroy() {
    if (instance == this) instance = nullptr;
}

}  // namespace engine

ENGINE_REGISTER(engine::Toast)
