#pragma once
// A widget's raw pointer events, for game code that needs more than a click: a button that acts
// while it is held (the water tap) or an area that is rubbed (the polish bar). Each list is a list
// of calls, as a Button's onClick, wired in content. UiInput feeds it:
//
//   onPointerDown  a pointer went down on it (the press is its own, not a child button's)
//   onPointerUp    that pointer came up, wherever it is by then
//   onBeginDrag    that pointer moved more than UiInput::kDragThresholdPx from where it went down
//   onDrag         right after onBeginDrag, then each frame the dragging pointer moves
//   onEndDrag      the dragging pointer came up (after onPointerUp)
//
// Rules it keeps:
//  - one pointer at a time: while a pointer holds it, other pointers that go down on it get
//    nothing from it (in a window the left button is both a touch and the mouse, and must not
//    rub the bar twice);
//  - it takes presses like any widget: not interactable (its flag, disabled, an inactive object,
//    a CanvasGroup above it) it swallows them and sends nothing;
//  - events reach only a running component: one disabled, deactivated or destroyed after the press
//    hears nothing more of that pointer, not even its up;
//  - a press on it begins no click, so a Button under it is not clicked; a drag on it cancels the
//    press of a Button inside it, as any drag does.
// The calls read where the pointer is through engine::Input (touches and the mouse).
#include "platform/core/Behaviour.h"
#include "platform/core/MethodCall.h"
#include "platform/core/SchemaFwd.h"

#include <vector>

namespace engine {

class PointerEvents final : public Behaviour {
public:
    static void Describe(Schema<PointerEvents>& s);

    bool interactable = true;
    std::vector<MethodCall> onPointerDown;
    std::vector<MethodCall> onPointerUp;
    std::vector<MethodCall> onBeginDrag;
    std::vector<MethodCall> onDrag;
    std::vector<MethodCall> onEndDrag;

    // UiInput's hooks; each runs its list when the component runs.
    void PointerDown();
    void PointerUp();
    void BeginDrag();
    void Drag();
    void EndDrag();

private:
    void Run(const std::vector<MethodCall>& list) const;
};

}  // namespace engine
