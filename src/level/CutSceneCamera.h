#pragma once
// The intro camera of the phone call: while enabled it keeps its object turned towards `target`
// every frame. The level start enables it for the call and disables it when driving begins.
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/core/SchemaFwd.h"
#include "platform/core/Transform.h"

namespace game {

class CutSceneCamera final : public engine::Behaviour {
public:
    static void Describe(engine::Schema<CutSceneCamera>& s);

    engine::Ref<engine::Transform> target;
    engine::Ref<engine::Transform> m_Transform;  // its own, taken at start

    void Start() override;
    void Update() override;
};

}  // namespace game
