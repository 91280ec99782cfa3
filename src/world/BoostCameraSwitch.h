#pragma once
// Starts the boost camera when the nitro button goes down while the player's vehicle has nitrous
// to spend, whether a finger or the F key pressed it.
#include "world/CameraShake.h"

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/core/SchemaFwd.h"
#include "platform/input/InputButton.h"

namespace game {

class BoostCameraSwitch final : public engine::Behaviour {
public:
    static void Describe(engine::Schema<BoostCameraSwitch>& s);

    engine::Ref<engine::InputButton> nitroButton;
    engine::Ref<CameraShake> boostCamera;

    void Update() override;

private:
    bool wasPressed_ = false;
};

}  // namespace game
