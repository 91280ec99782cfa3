#pragma once
// The on-foot character's own behaviour: it notes jumps for the jump effect and plays the one-off
// transformation (the character's body swapped for the animated one, the camera pulled back while
// it plays).
#include "platform/core/Behaviour.h"
#include "platform/core/Enum.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/SchemaFwd.h"

namespace engine {
class ThirdPersonCamera;
}

namespace game {

ENGINE_ENUM(CurrentState, Robot = 0, Machine = 1)

class PlayerController final : public engine::Behaviour {
public:
    static void Describe(engine::Schema<PlayerController>& s);

    static inline PlayerController* Instance = nullptr;

    CurrentState State = CurrentState::Robot;
    engine::Ref<engine::GameObject> OriginalBody;
    engine::Ref<engine::GameObject> FakeBody;
    engine::Ref<engine::GameObject> JumpEffectPosition;
    engine::Ref<engine::GameObject> JumpEffect;
    engine::Ref<engine::GameObject> DamageCar;
    bool jumpinput = false;
    engine::Ref<engine::ThirdPersonCamera> camera;  // the on-foot camera whose follow distance it sets

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void Convert();
    void Delay2();
    void GetJumpEffect();

private:
    bool jumpWasDown_ = false;
};

}  // namespace game
