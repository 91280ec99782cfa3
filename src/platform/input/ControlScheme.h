#pragma once
// Which steering the player chose in the settings (the stored "Controls" int) and so which
// on-screen controls the driving screen shows. Tilt shows no steering control: the steer comes from
// the device's tilt, which on a desktop is the arrow keys (and A/D).
#include "platform/core/Enum.h"

#include <string_view>

namespace engine {

class Input;
class Store;

ENGINE_ENUM(ControlMode, ArrowButtons = 0, SteeringWheel = 1, Tilt = 2)

class ControlScheme {
public:
    static constexpr std::string_view kStoreKey = "Controls";

    // A stored value the game does not know (an older or newer build, a hand-edited file) falls
    // back to the arrow buttons rather than leaving the player without steering.
    explicit ControlScheme(int stored);
    explicit ControlScheme(ControlMode mode) : mode_(mode) {}
    // The player's choice in STORE; arrow buttons when there is no store or no choice yet.
    static ControlScheme Load(const Store* store);
    static ControlScheme Load();  // from Store::Current()
    static void Save(Store& store, ControlMode mode);

    ControlMode Mode() const { return mode_; }
    bool ShowsArrowButtons() const { return mode_ == ControlMode::ArrowButtons; }
    bool ShowsSteeringWheel() const { return mode_ == ControlMode::SteeringWheel; }
    bool UsesTilt() const { return mode_ == ControlMode::Tilt; }

    // The tilt steer in -1..1 (negative left) where there is no accelerometer: the Horizontal
    // axis. 0 without an input.
    static float TiltSteer(const Input* input);

private:
    ControlMode mode_ = ControlMode::ArrowButtons;
};

}  // namespace engine
