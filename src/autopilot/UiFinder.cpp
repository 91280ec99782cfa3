/*
 * Lists the widgets a finger could press at this moment and answers lookups from that list.
 * Refresh walks the UI through a visitor that collects candidates, then drops those that no trial
 * point reaches by raycast. The finds read only the list of the last Refresh, so a later change in
 * the UI stays unseen until the next one. The pointers they return point into that list and must
 * not be kept across a Refresh.
 */
#include "autopilot/UiFinder.h"

#include "autopilot/BotInput.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Layout.h"
#include "platform/ui/UiInput.h"
#include "platform/ui/Widgets.h"

#include <cctype>

namespace autopilot {
namespace {

class PressableWidgets final : public engine::UiVisitor {
public:
    explicit PressableWidgets(std::vector<UiTarget>& out) : out_(out) {}

    void Visit(const engine::UiNode& node) override {
        if (!node.interactable || !node.blocksRaycasts || node.alpha <= 0.01f) return;
        // Only the part inside both the clip and the screen counts, so the centre taken from it
        // below is a visible point.
        const engine::UiRect rect = node.rect.Intersect(node.clip).Intersect(engine::kReferenceRect);
        if (rect.Size().x < 1 || rect.Size().y < 1) return;
        engine::Component* press = engine::UiInput::PressTarget(*node.object);
        if (!press) press = engine::UiInput::DragTarget(*node.object);
        // The press target may sit on another object than the node; it is then skipped here, so
        // that a target's object is the one owning its widget.
        if (!press || &press->GetGameObject() != node.object || !engine::UiInput::Interactable(*press)) return;
        for (const UiTarget& seen : out_) {
            if (seen.widget == press) return;
        }
        UiTarget target;
        target.object = node.object;
        target.widget = press;
        target.rect = rect;
        target.centre = (rect.min + rect.max) * 0.5f;
        // Texts of child objects count too: "Buy" and "200" give the label "Buy 200".
        for (const engine::Text* text : node.object->GetComponentsInChildren<engine::Text>()) {
            if (!text->enabled || text->text.empty()) continue;
            if (!target.label.empty()) target.label += ' ';
            target.label += text->text;
        }
        out_.push_back(std::move(target));
    }

private:
    std::vector<UiTarget>& out_;
};

// Whether a finger at POINT reaches WIDGET (nothing in front of it takes the touch).
bool Reaches(engine::World& world, engine::Vec2 point, const engine::Component* widget) {
    const engine::UiHit hit = engine::RaycastUi(world, point);
    if (!hit || !hit.interactable) return false;
    // What the ray hits is resolved to its press or drag target, so a hit on another object still
    // counts when it leads to WIDGET.
    return engine::UiInput::PressTarget(*hit.object) == widget || engine::UiInput::DragTarget(*hit.object) == widget;
}

}  // namespace

std::string PlainText(std::string_view text) {
    std::string plain;
    bool blank = false;
    for (const char c : text) {
        if (std::isspace(static_cast<unsigned char>(c))) {
            // A blank is only noted here and written before the next visible character, so " Play
            // Now " becomes "play now" with nothing at either end.
            blank = !plain.empty();
            continue;
        }
        if (blank) plain += ' ';
        blank = false;
        plain += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return plain;
}

void UiFinder::Refresh() {
    targets_.clear();
    PressableWidgets visitor(targets_);
    engine::VisitUi(world_, visitor);
    // Keep only what a finger reaches: the centre, else a point a quarter in from a corner.
    std::erase_if(targets_, [this](UiTarget& target) {
        const engine::Vec2 size = target.rect.Size();
        const engine::Vec2 tries[] = {target.centre,
                                      target.rect.min + size * engine::Vec2(0.25f, 0.25f),
                                      target.rect.min + size * engine::Vec2(0.75f, 0.75f),
                                      target.rect.min + size * engine::Vec2(0.25f, 0.75f),
                                      target.rect.min + size * engine::Vec2(0.75f, 0.25f)};
        for (const engine::Vec2 point : tries) {
            if (Reaches(world_, point, target.widget)) {
                // The first point that works becomes the centre, which is where Tap puts the
                // finger.
                target.centre = point;
                return false;
            }
        }
        return true;
    });
}

const UiTarget* UiFinder::ByName(std::string_view name) const {
    for (const UiTarget& target : targets_) {
        if (target.object->Name() == name) return &target;
    }
    return nullptr;
}

const UiTarget* UiFinder::ByLabel(std::string_view text) const {
    const std::string wanted = PlainText(text);
    for (const UiTarget& target : targets_) {
        if (PlainText(target.label) == wanted) return &target;
    }
    return nullptr;
}

const UiTarget* UiFinder::Of(const engine::GameObject* object) const {
    for (const UiTarget& target : targets_) {
        if (target.object == object) return &target;
    }
    return nullptr;
}

bool UiFinder::Tap(BotInput& input, const UiTarget& target) { return input.Tap(target.centre); }

}  // namespace autopilot
