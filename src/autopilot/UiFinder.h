#pragma once
// What the autopilot sees of the UI: the widgets a player could press now. A widget counts only
// when it is shown (active, not faded out, inside the screen), takes input (interactable, not
// swallowed by a group above it) and a finger on its centre really reaches it: a widget covered by
// another one, a disabled button or a hidden panel is never found. Buttons are found by their
// object's name or by the text of a label on them; tapping goes through BotInput like a finger's.
#include "platform/core/Math.h"
#include "platform/ui/UiDraw.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Component;
class GameObject;
class World;
}  // namespace engine

namespace autopilot {

class BotInput;

struct UiTarget {
    engine::GameObject* object = nullptr;  // the widget's object
    engine::Component* widget = nullptr;   // what takes the press (a Button, a hold button, ...)
    engine::UiRect rect;
    engine::Vec2 centre{0, 0};  // where a finger reaches it (the rect's centre, or the nearest reachable point)
    std::string label;          // the texts on it, joined by blanks
};

class UiFinder {
public:
    explicit UiFinder(engine::World& world) : world_(world) {}

    // Looks at the UI as it stands; the finds below read what this saw.
    void Refresh();
    const std::vector<UiTarget>& Targets() const { return targets_; }

    // The first pressable widget whose object is named NAME.
    const UiTarget* ByName(std::string_view name) const;
    // The first pressable widget whose label is TEXT (blanks and case aside).
    const UiTarget* ByLabel(std::string_view text) const;
    // The widget of OBJECT, when it can be pressed now.
    const UiTarget* Of(const engine::GameObject* object) const;

    // A tap on TARGET's centre; false when a tap is still under way.
    static bool Tap(BotInput& input, const UiTarget& target);

private:
    engine::World& world_;
    std::vector<UiTarget> targets_;
};

// TEXT without leading and trailing blanks, lower case, inner runs of blanks as one.
std::string PlainText(std::string_view text);

}  // namespace autopilot
