#pragma once
// Sits on the root of the vehicle a Polish task clones. It starts the body unpolished (no
// reflection); the level driver's polish bar then raises the reflection towards white and, when
// the polish is done, shows the vehicle through camObject.
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/SchemaFwd.h"
#include "platform/assets/Assets.h"

namespace game {

class PolishVehicleInfo final : public engine::Behaviour {
public:
    static void Describe(engine::Schema<PolishVehicleInfo>& s);

    engine::Ref<engine::Material> bodyMat;  // its "_ReflectColor" is how polished the body looks
    engine::Ref<engine::GameObject> camObject;

    void Start() override;
};

}  // namespace game
