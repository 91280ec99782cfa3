#pragma once
// The on-screen driving controls. The vehicle only reads InputButton flags ("race", "brake",
// "left", "right", "nitro"); these widgets set them from touches, so touch, keyboard (the keyboard
// mapper) and tilt driving are all the same to it. Each widget writes a flag only when its own
// state changes, so a key held on the keyboard is not cleared by an idle on-screen button.
//
//   DrivingControls  shows the children for the stored control scheme ("Controls": 0 arrow
//                    buttons, 1 steering wheel, 2 tilt, anything else arrows) when it is enabled
//                    and whenever ShowScheme is called; in tilt mode it steers from the tilt
//                    (the arrow keys on a desktop) every frame
//   HoldButton       keeps an InputButton pressed while a touch that began on it is held on it
//   SteeringWheel    turns with a drag (up to maxAngle either way) and presses left or right past
//                    its dead zone; it springs back when let go
//
// The InputButtons themselves belong outside the scheme's children (the vehicle ignores buttons on
// inactive objects), so switching schemes never leaves the vehicle without its buttons.
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/SchemaFwd.h"
#include "platform/input/ControlScheme.h"
#include "platform/input/InputButton.h"

namespace engine {

class DrivingControls final : public Behaviour {
public:
    static void Describe(Schema<DrivingControls>& s);
    Ref<GameObject> arrowButtons;
    Ref<GameObject> steeringWheel;
    Ref<GameObject> tiltHint;
    // What tilt steering presses.
    Ref<InputButton> leftButton;
    Ref<InputButton> rightButton;
    float tiltDeadZone = 0.2f;  // of the tilt's -1..1
    ControlMode mode = ControlMode::ArrowButtons;  // the scheme shown; set by ShowScheme

    // Reads the stored scheme and shows only its children.
    void ShowScheme();

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

private:
    void Steer(int direction);
    int tiltSteer_ = 0;  // what tilt last pressed: -1 left, 0 none, 1 right
};

class HoldButton final : public Behaviour {
public:
    static void Describe(Schema<HoldButton>& s);
    // The flag it holds; none takes the InputButton on its own object.
    Ref<InputButton> button;
    bool interactable = true;

    // UiInput calls this each frame it has touches to judge, with whether one of them holds it.
    void SetHeld(bool held);
    bool Held() const { return held_; }

    void OnDisable() override;

private:
    InputButton* Target() const;
    bool held_ = false;
};

class SteeringWheel final : public Behaviour {
public:
    static void Describe(Schema<SteeringWheel>& s);
    Ref<InputButton> leftButton;
    Ref<InputButton> rightButton;
    float maxAngle = 135;     // degrees either way
    float deadZone = 10;      // degrees turned before it steers
    float returnSpeed = 400;  // degrees a second back to centre once let go, in real time
    bool interactable = true;
    // Degrees turned: positive is clockwise on the screen, which steers right.
    float angle = 0;

    // A touch takes the wheel at POINT, moves it, and lets go (reference pixels).
    void Grab(Vec2 point);
    void Drag(Vec2 point);
    void Release();
    bool Held() const { return held_; }

    void Update() override;
    void OnDisable() override;

private:
    void Apply();
    Vec2 Centre() const;
    bool held_ = false;
    float lastBearing_ = 0;  // degrees counter-clockwise of the touch about the centre
    int steer_ = 0;          // what it last pressed: -1 left, 0 none, 1 right
};

}  // namespace engine
