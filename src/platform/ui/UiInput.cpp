/*
 * Turns each frame's touches, mouse button and wheel into presses, drags, clicks and holds on
 * widgets. Down finds what lies under the pointer and stores a press target and a drag target in a
 * Pointer record; Move and Up then work from that record, so a widget keeps its pointer even after
 * it slides off. Hold buttons are worked out once a frame from the records, after touches and
 * mouse have updated them. Targets are kept as Refs and fetched anew at each step, since a widget
 * may go away during a press.
 */
#include "platform/ui/UiInput.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/ui/DrivingControls.h"
#include "platform/ui/Layout.h"
#include "platform/ui/MoveStick.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/ScrollList.h"
#include "platform/ui/Widgets.h"

#include <algorithm>

namespace engine {
namespace {

// A ScrollList is not among these, so a press inside a list goes to the row's button while the
// drag goes to the list.
bool TakesPress(Component* c) {
    return GameObject::As<Button>(c) || GameObject::As<Toggle>(c) || GameObject::As<Slider>(c) ||
           GameObject::As<SteeringWheel>(c) || GameObject::As<MoveStick>(c) || GameObject::As<HoldButton>(c) ||
           GameObject::As<PointerEvents>(c);
}

// Button, Toggle and HoldButton are missing here, so the search for a drag target passes them by
// and can reach a list further up.
bool TakesDrag(Component* c) {
    return GameObject::As<Slider>(c) || GameObject::As<ScrollList>(c) || GameObject::As<SteeringWheel>(c) ||
           GameObject::As<MoveStick>(c) || GameObject::As<PointerEvents>(c);
}

template <typename Pred>
Component* Search(GameObject& from, Pred takes) {
    // Starts at the object hit and climbs to the root, so the nearest match wins. This is how a
    // hit on a button's child finds the button. On one object the component order decides.
    for (Transform* t = &from.GetTransform(); t; t = t->Parent()) {
        for (const auto& component : t->GetGameObject().Components()) {
            if (!component->Destroyed() && takes(component.get())) return component.get();
        }
    }
    return nullptr;
}

bool OwnFlag(const Component& c) {
    if (const auto* b = GameObject::As<Button>(&c)) return b->interactable;
    if (const auto* t = GameObject::As<Toggle>(&c)) return t->interactable;
    if (const auto* s = GameObject::As<Slider>(&c)) return s->interactable;
    if (const auto* w = GameObject::As<SteeringWheel>(&c)) return w->interactable;
    if (const auto* m = GameObject::As<MoveStick>(&c)) return m->interactable;
    if (const auto* h = GameObject::As<HoldButton>(&c)) return h->interactable;
    if (const auto* l = GameObject::As<ScrollList>(&c)) return l->interactable;
    if (const auto* e = GameObject::As<PointerEvents>(&c)) return e->interactable;
    // A component of no listed kind has no flag to check and counts as willing.
    return true;
}

}  // namespace

Component* UiInput::PressTarget(GameObject& hit) { return Search(hit, TakesPress); }

Component* UiInput::DragTarget(GameObject& hit) { return Search(hit, TakesDrag); }

bool UiInput::Interactable(const Component& widget) {
    const GameObject& object = widget.GetGameObject();
    if (widget.Destroyed() || !object.ActiveInHierarchy() || object.Dying() || !OwnFlag(widget)) return false;
    // Only a Behaviour can be stopped from running; other components skip this test.
    if (const auto* behaviour = dynamic_cast<const Behaviour*>(&widget); behaviour && !behaviour->Runs()) return false;
    // One CanvasGroup that is not interactable, on the object or anywhere above it, is enough to
    // refuse input. A group further down cannot turn it back on.
    for (const Transform* t = &object.GetTransform(); t; t = t->Parent()) {
        for (const auto& component : t->GetGameObject().Components()) {
            const auto* group = dynamic_cast<const CanvasGroup*>(component.get());
            if (group && !component->Destroyed() && !group->interactable) return false;
        }
    }
    return true;
}

void UiInput::BeginFrame(World& world) {
    for (int i = 0, n = input_.TouchCount(); i < n; ++i) {
        const Touch& touch = input_.GetTouch(i);
        Handle(world, touch.id, touch.position, touch.phase);
    }
    // The order matters: UpdateHolds reads the pointer positions that the touches and the mouse
    // have just set.
    Mouse(world);
    UpdateHolds();
    Scroll(world);
}

void UiInput::Handle(World& world, int id, Vec2 position, TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Began: Down(world, id, position); break;
        case TouchPhase::Moved: Move(world, id, position); break;
        case TouchPhase::Ended:
            // A lift may come at a new position, so the last stretch is applied as a move before
            // the drag ends.
            Move(world, id, position);
            Up(world, id, position);
            break;
        // A resting finger needs no work here, because UpdateHolds looks at the stored position of
        // each pointer every frame.
        case TouchPhase::Stationary: break;
    }
}

void UiInput::Mouse(World& world) {
    // A window reports its left button as touch 0 too: while touches are about, the mouse adds
    // nothing, or every click would count twice. A mouse press already under way is seen out.
    if (input_.TouchCount() > 0 && !Find(kMousePointer)) return;
    const Vec2 at = input_.PointerPosition();
    const bool down = input_.GetPointerButtonDown(0);
    const bool up = input_.GetPointerButtonUp(0);
    const bool held = input_.GetPointerButton(0);
    // Down and up in one frame: a quick click when the button ends up released, a release and a
    // new press when it ends up held.
    if (down && up && held) {
        // The release must go first. Down drops a press still recorded for the same pointer
        // without a click, so the other order would lose the first click.
        Up(world, kMousePointer, at);
        Down(world, kMousePointer, at);
        return;
    }
    if (down) Down(world, kMousePointer, at);
    // A held mouse that has not moved sends nothing.
    if (!down && held && input_.PointerDelta() != Vec2(0, 0)) Move(world, kMousePointer, at);
    if (up) {
        Move(world, kMousePointer, at);
        Up(world, kMousePointer, at);
    }
}

void UiInput::Down(World& world, int id, Vec2 position) {
    // A second down for a pointer still down (its up was lost): the old press is dropped, with
    // no click, since nobody lifted a finger on anything.
    if (Pointer* old = Find(id)) {
        // The wheel and the stick were grabbed at the press, so they have to be let go before the
        // record that names them is dropped.
        if (auto* wheel = dynamic_cast<SteeringWheel*>(old->press.Get())) wheel->Release();
        if (auto* stick = dynamic_cast<MoveStick*>(old->press.Get())) stick->Release();
        std::erase_if(pointers_, [id](const Pointer& p) { return p.id == id; });
    }
    Pointer pointer;
    pointer.id = id;
    pointer.position = pointer.pressedAt = position;
    if (const UiHit hit = RaycastUi(world, position)) {
        // The two targets are looked up separately. For a row in a list, press is the row's Button
        // and drag is the ScrollList above it.
        Component* press = PressTarget(*hit.object);
        Component* drag = DragTarget(*hit.object);
        // A widget that refuses input still uses up the press: no other is sought behind or above
        // it. A different drag target survives, so a list can be scrolled from a disabled row.
        if (press && !Interactable(*press)) {
            if (drag == press) drag = nullptr;
            press = nullptr;
        }
        if (drag && !Interactable(*drag)) drag = nullptr;
        // Pointer events follow one pointer at a time; another one on them gets nothing.
        if (auto* events = dynamic_cast<PointerEvents*>(press); events && HeldByAPointer(events)) {
            // The new pointer is not in the records yet, so the check above found some other
            // pointer on this widget.
            if (drag == press) drag = nullptr;
            press = nullptr;
        }
        pointer.press = press;
        pointer.drag = drag;
        if (auto* slider = dynamic_cast<Slider*>(press)) {
            // Sliders, wheels and sticks react to the press itself, so their drag starts at once
            // and skips the threshold.
            pointer.dragging = true;
            world.Guard(*slider, "a press", [&] { slider->SetValueFromPoint(position); });
        } else if (auto* wheel = dynamic_cast<SteeringWheel*>(press)) {
            pointer.dragging = true;
            wheel->Grab(position);
        } else if (auto* stick = dynamic_cast<MoveStick*>(press)) {
            pointer.dragging = true;
            stick->Grab(position);
        } else if (auto* hold = dynamic_cast<HoldButton*>(press)) {
            // Listed once even when two fingers press it. The button's state is not set here but
            // in UpdateHolds, which follows in the same frame.
            if (std::find(holds_.begin(), holds_.end(), Ref<HoldButton>(hold)) == holds_.end()) holds_.emplace_back(hold);
        } else if (auto* events = dynamic_cast<PointerEvents*>(press)) {
            world.Guard(*events, "a pointer down", [&] { events->PointerDown(); });
        }
    }
    // Recorded even when nothing was hit. Later moves and the lift then find a pointer without
    // targets and do nothing.
    pointers_.push_back(pointer);
}

void UiInput::Move(World& world, int id, Vec2 position) {
    Pointer* pointer = Find(id);
    if (!pointer) return;
    Vec2 from = pointer->position;
    // Stored before any early return, because UpdateHolds needs the position even for a pointer
    // that drags nothing.
    pointer->position = position;
    Component* drag = pointer->drag.Get();
    if (!drag) return;
    if (!pointer->dragging) {
        // Measured straight from the point of the press, not along the path, and a distance of
        // exactly the threshold is still no drag.
        if (glm::length(position - pointer->pressedAt) <= kDragThresholdPx) return;
        pointer->dragging = true;
        // The list follows the finger from where it went down, not from where the drag was noticed.
        from = pointer->pressedAt;
        // Once a list takes over, the row under the finger loses its press, so Up makes no click.
        // Where one widget is both targets the press stays, as Up still has to reach it.
        if (pointer->press.Get() != drag) pointer->press = nullptr;
    }
    // Asked again at each move, since the widget may have been disabled meanwhile. Movement during
    // that time is not made up later, because the stored position has already advanced.
    if (!Interactable(*drag)) return;
    if (auto* events = dynamic_cast<PointerEvents*>(drag)) {
        // A drag that passed the threshold while the widget took no input begins at its first
        // move once it does.
        if (!pointer->eventsDragging) {
            // Up reads this flag to send EndDrag only where BeginDrag went out before.
            pointer->eventsDragging = true;
            world.Guard(*events, "a drag", [&] { events->BeginDrag(); });
        }
        // A lift where the pointer already was is no move.
        if (pointer->eventsDragging && position != from) world.Guard(*events, "a drag", [&] { events->Drag(); });
        return;
    }
    if (auto* slider = dynamic_cast<Slider*>(drag)) {
        world.Guard(*slider, "a drag", [&] { slider->SetValueFromPoint(position); });
    } else if (auto* list = dynamic_cast<ScrollList*>(drag)) {
        // Both use y up: a finger going from 200 to 230 scrolls by 30, and the content rises with
        // it.
        list->ScrollBy(position.y - from.y);
    } else if (auto* wheel = dynamic_cast<SteeringWheel*>(drag)) {
        wheel->Drag(position);
    } else if (auto* stick = dynamic_cast<MoveStick*>(drag)) {
        stick->Drag(position);
    }
}

void UiInput::Up(World& world, int id, Vec2 position) {
    const auto found = std::find_if(pointers_.begin(), pointers_.end(), [id](const Pointer& p) { return p.id == id; });
    if (found == pointers_.end()) return;
    // Copied and removed before any handler runs, so handlers find the pointer already gone and
    // cannot upset the record in use here.
    const Pointer pointer = *found;
    pointers_.erase(found);
    Component* press = pointer.press.Get();
    if (auto* events = dynamic_cast<PointerEvents*>(press)) {
        // Sent wherever the pointer comes up and even if the widget has been disabled since, so
        // that each PointerDown gets its PointerUp while the widget exists.
        world.Guard(*events, "a pointer up", [&] { events->PointerUp(); });
    }
    if (auto* dragged = dynamic_cast<PointerEvents*>(pointer.drag.Get()); dragged && pointer.eventsDragging) {
        world.Guard(*dragged, "a drag", [&] { dragged->EndDrag(); });
    }
    // Let go without a hit test, since a wheel or stick may well be released with the finger
    // outside it.
    if (auto* wheel = dynamic_cast<SteeringWheel*>(press)) {
        wheel->Release();
        return;
    }
    if (auto* stick = dynamic_cast<MoveStick*>(press)) {
        stick->Release();
        return;
    }
    auto* button = dynamic_cast<Button*>(press);
    auto* toggle = dynamic_cast<Toggle*>(press);
    if (!button && !toggle) return;
    // A click belongs to the widget the pointer went down on, and only if it comes up on it: sliding
    // off a button is how a player takes back a press.
    const UiHit hit = RaycastUi(world, position);
    // Comparing press targets rather than the objects hit lets a press on a button's edge and a
    // lift on its label still count. The widget is asked again whether it takes input, as that may
    // have changed during the press.
    if (!hit || PressTarget(*hit.object) != press || !Interactable(*press)) return;
    if (button) {
        world.Guard(*button, "a click", [&] { button->Click(); });
    } else {
        world.Guard(*toggle, "a click", [&] { toggle->Click(); });
    }
}

void UiInput::UpdateHolds() {
    for (const Ref<HoldButton>& ref : holds_) {
        HoldButton* hold = ref.Get();
        if (!hold) continue;
        bool held = false;
        bool touched = false;
        UiRect rect;
        for (const Pointer& pointer : pointers_) {
            if (pointer.press.Get() != hold) continue;
            // The rect is worked out only for a button that has a pointer, and once for all its
            // pointers.
            if (!touched) rect = ScreenRect(hold->GetGameObject());
            touched = true;
            // One finger inside is enough. A finger that slides off lets the button go, and
            // sliding back on holds it again without a new press.
            if (rect.Contains(pointer.position)) held = true;
        }
        hold->SetHeld(held && Interactable(*hold));
    }
    // Runs after the loop above, so a button has been told it is no longer held before it leaves
    // the list. One whose finger has slid off stays as long as that finger is down.
    std::erase_if(holds_, [this](const Ref<HoldButton>& ref) {
        const HoldButton* hold = ref.Get();
        if (!hold) return true;
        if (hold->Held()) return false;
        return std::none_of(pointers_.begin(), pointers_.end(), [hold](const Pointer& p) { return p.press.Get() == hold; });
    });
}

void UiInput::Scroll(World& world) {
    const Vec2 delta = input_.ScrollDelta();
    if (delta.y == 0) return;
    const UiHit hit = RaycastUi(world, input_.PointerPosition());
    if (!hit) return;
    for (Transform* t = &hit.object->GetTransform(); t; t = t->Parent()) {
        // The nearest list settles it: when that one takes no input the wheel does nothing, and a
        // list further out does not scroll in its place.
        if (auto* list = t->GetGameObject().GetComponent<ScrollList>()) {
            if (Interactable(*list)) list->ScrollWheel(delta.y);
            return;
        }
    }
}

bool UiInput::HeldByAPointer(const Component* widget) const {
    // A null widget would match pointers that have no press, so callers pass one they have found.
    return std::any_of(pointers_.begin(), pointers_.end(), [widget](const Pointer& p) { return p.press.Get() == widget; });
}

UiInput::Pointer* UiInput::Find(int id) {
    for (Pointer& pointer : pointers_) {
        // The address points into pointers_ and holds only until a record is added or erased.
        if (pointer.id == id) return &pointer;
    }
    return nullptr;
}

}  // namespace engine
