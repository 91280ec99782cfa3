/*
 * Keeps two separate pieces of state for the on-foot character. Update turns a held Jump button
 * into one latched press, which stays in jumpinput until GetJumpEffect consumes it. Convert swaps
 * the bodies and widens the camera, then schedules Delay2 by name to undo both. Start publishes
 * the object through the static Instance, which OnDestroy withdraws.
 */
#include "level/PlayerController.h"

#include "platform/anim/Animator.h"
#include "platform/character/Character.h"
#include "platform/core/Log.h"
#include "platform/core/Schema.h"
#include "platform/core/World.h"
#include "platform/input/InputButton.h"

namespace game {
namespace {

constexpr float kConvertSeconds = 3.9f;
constexpr float kConvertFollowDistance = 7;
constexpr float kWalkFollowDistance = 2;

}  // namespace

void PlayerController::Describe(engine::Schema<PlayerController>& s) {
    s.Field("State", &PlayerController::State)
        .Field("OriginalBody", &PlayerController::OriginalBody)
        .Field("FakeBody", &PlayerController::FakeBody)
        .Field("JumpEffectPosition", &PlayerController::JumpEffectPosition)
        .Field("JumpEffect", &PlayerController::JumpEffect)
        .Field("DamageCar", &PlayerController::DamageCar)
        .Field("jumpinput", &PlayerController::jumpinput)
        .Field("camera", &PlayerController::camera)
        .Method("Convert", &PlayerController::Convert)
        .Method("Delay2", &PlayerController::Delay2)
        .Method("GetJumpEffect", &PlayerController::GetJumpEffect)
        .Singleton(&PlayerController::Instance);
}

void PlayerController::Start() { Instance = this; }

void PlayerController::OnDestroy() {
    // Clears the pointer only while it still names this object, so a controller that started later
    // keeps its registration.
    if (Instance == this) Instance = nullptr;
}

void PlayerController::Update() {
    const bool down = engine::InputButton::IsPressed(GetWorld(), "Jump");
    if (down && !jumpWasDown_) jumpinput = true;  // pressed in this frame
    jumpWasDown_ = down;
}

void PlayerController::GetJumpEffect() {
    if (!jumpinput) return;
    engine::Log::Info("Jump Effect ");
    jumpinput = false;
}

void PlayerController::Convert() {
    // Delay2 leaves State at Machine, so a further call stops here and cannot swap the bodies or
    // schedule Delay2 again.
    if (State != CurrentState::Robot) return;
    engine::SetActive(OriginalBody, false);
    engine::SetActive(FakeBody, true);
    if (FakeBody) {
        if (auto* animator = FakeBody->GetComponent<engine::Animator>()) animator->SetBool("convert", true);
    }
    if (camera) camera->SetFollowDistance(kConvertFollowDistance);
    State = CurrentState::Machine;
    // The string has to match the name under which Describe registers Delay2.
    Invoke("Delay2", kConvertSeconds);
    engine::Log::Info("Called Convert ");
}

void PlayerController::Delay2() {
    engine::SetActive(OriginalBody, true);
    engine::SetActive(FakeBody, false);
    if (camera) camera->SetFollowDistance(kWalkFollowDistance);
}

}  // namespace game

ENGINE_REGISTER(game::PlayerController)
