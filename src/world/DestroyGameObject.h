#pragma once
// The despawner on every traffic car and pedestrian: far from the player it hands a pool car or a
// pooled pedestrian back (deactivates it) or destroys any other pedestrian, and it keeps the traffic
// controller's counts right as they go.
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/SchemaFwd.h"
#include "platform/render/Render.h"

namespace game {

class DestroyGameObject final : public engine::Behaviour {
public:
    static void Describe(engine::Schema<DestroyGameObject>& s);

    float clearDistance = 150;
    engine::Ref<engine::GameObject> myRoot;  // the object's root when left empty
    engine::Ref<engine::MeshRenderer> myBody;  // not used
    bool isStaticMan = false;
    bool human = false;
    bool vehicle = false;
    bool PoliceChase = false;
    bool isAuto = false;
    // Set by the spawner on the pedestrians it cloned into its pool, after they were put away: they
    // are handed back rather than destroyed, and counted out as they go idle.
    bool pooled = false;

    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;
};

}  // namespace game
