#pragma once
// Touches and the mouse on the UI. A system the application adds right after Input: in each
// frame's BeginFrame it reads the input just sampled and acts on the widgets before any behaviour
// runs, so Start, FixedUpdate and Update of that frame already see what the press did.
//
// Rules it keeps:
//  - every touch is a pointer of its own (so one finger can hold the accelerator while another
//    turns the wheel), and so is the mouse's primary button;
//  - where a pointer goes down it hits the frontmost raycast target (RaycastUi). From there the
//    parents are searched for the widget that takes the press (Button, Toggle, Slider,
//    SteeringWheel, MoveStick, HoldButton, PointerEvents) and, apart, for the one that takes a drag
//    (Slider, ScrollList, SteeringWheel, MoveStick, PointerEvents). A hit with no widget above it still swallows the
//    press;
//  - a widget that is not interactable (its own flag, a disabled behaviour, a CanvasGroup above it
//    that is not interactable) swallows the press: nothing behind it gets it;
//  - a Button or Toggle is clicked when the pointer comes up over the same widget it went down on;
//  - a drag begins once the pointer is more than kDragThresholdPx from where it went down (at once
//    for a slider, the wheel or a move stick, which drag what they pressed). A drag taken by another widget than
//    the press (the list under an entry) cancels the press, so the entry is not clicked;
//  - a HoldButton is held while any pointer that went down on it is on its rect;
//  - a PointerEvents widget takes both the press and the drag: it hears the pointer go down and
//    come up, and the drag begin, move and end (PointerEvents.h), one pointer at a time;
//  - the scroll wheel scrolls the ScrollList under the mouse.
// What a widget's calls throw is logged through the world's guard and the frame goes on.
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/System.h"
#include "platform/input/InputEvents.h"

#include <limits>
#include <vector>

namespace engine {

class Component;
class GameObject;
class HoldButton;
class Input;

class UiInput final : public System {
public:
    static constexpr float kDragThresholdPx = 10;
    // The mouse's pointer id, out of the way of touch ids.
    static constexpr int kMousePointer = std::numeric_limits<int>::min();

    explicit UiInput(const Input& input) : input_(input) {}

    void BeginFrame(World& world) override;

    // The widget that takes a press or a drag on HIT, searching it and then its parents; null
    // when there is none.
    static Component* PressTarget(GameObject& hit);
    static Component* DragTarget(GameObject& hit);
    // Whether WIDGET takes input now: its own flag, a running behaviour, an active object, and
    // no CanvasGroup on it or above it that is not interactable.
    static bool Interactable(const Component& widget);

private:
    struct Pointer {
        int id = 0;
        Vec2 position{0, 0};
        Vec2 pressedAt{0, 0};
        Ref<Component> press;
        Ref<Component> drag;
        bool dragging = false;
        bool eventsDragging = false;  // a PointerEvents drag target has heard its drag begin
    };

    void Handle(World& world, int id, Vec2 position, TouchPhase phase);
    void Mouse(World& world);
    void Down(World& world, int id, Vec2 position);
    void Move(World& world, int id, Vec2 position);
    void Up(World& world, int id, Vec2 position);
    void UpdateHolds();
    void Scroll(World& world);
    Pointer* Find(int id);
    bool HeldByAPointer(const Component* widget) const;

    const Input& input_;
    std::vector<Pointer> pointers_;
    std::vector<Ref<HoldButton>> holds_;  // held now, or with a pointer that went down on it
};

}  // namespace engine
