#pragma once
// How a player's vehicle is stopped when it reaches a finish or falls into a deadly zone; the
// scenario vehicles (TriggerObject) and the task vehicles (CarController) stop the same way: its
// controller goes quiet and stops driving at once, the follow camera lets go a second later, the
// vehicle leaves the scene a second after that.
namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace game::VehicleStop {

inline constexpr float kCameraOffSeconds = 1;
inline constexpr float kVehicleOffSeconds = 2;

// The deadly zone's failure: shown after a moment, with no continue offered.
inline constexpr const char* kDrowned = "Drowned!!! \n Beware of sea Water.";
inline constexpr float kFailAfterSeconds = 0.2f;
inline constexpr int kNotContinuable = 4;

// Engine sound off and the controller (on VEHICLE or above it) disabled.
void SwitchOffController(engine::GameObject& vehicle);
// The driving camera stops following: the level driver's, else the first in WORLD.
void StopFollowCamera(engine::World& world);

}  // namespace game::VehicleStop
