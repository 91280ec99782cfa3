#pragma once
// The workshop, on the station's root. Once the player's vehicle has stood on the workshop's spot
// (TriggerObject::OnWorkShopPark; the zone hides the vehicle and the level driver puts the driving
// camera and controls away), one mechanic waves the display copy in, a second walks his path,
// picks up the parts and works on the copy, stopping where he works, 28.8 seconds in all; the
// station progress bar fills over the last 15 of them, and then the vehicle is handed back. The
// workshop stays open: it answers every later parking at it.
#include "stations/ShopStation.h"

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/core/SchemaFwd.h"

#include <vector>

namespace game {

class WorkShopScript final : public engine::Behaviour {
public:
    static void Describe(engine::Schema<WorkShopScript>& s);

    engine::Ref<engine::GameObject> watchCamera;
    engine::Ref<engine::GameObject> Worker;   // Animator: bool "Park"
    engine::Ref<engine::GameObject> worker1;  // Animator: bools "pick" and "working"; SplineMover
    std::vector<engine::Ref<engine::GameObject>> Dummies;  // by the selected vehicle index
    std::vector<engine::Ref<engine::GameObject>> EnableObject;   // shown once the parts are picked up
    std::vector<engine::Ref<engine::GameObject>> DisableObject;  // hidden then
    // Where the vehicle is handed back, on the road in front; without it, where it stood.
    engine::Ref<engine::GameObject> playerPosition;

    void OnEnable() override;
    void OnDisable() override;

    void ReadyForWorkShop();
    engine::Routine WorkShopPreocess();
    engine::Routine FillingImage(float duration);

    static constexpr float kBarSeconds = 15;

private:
    void SetWorkerBool(const char* name, bool value) const;
    void SetWalking(bool walking) const;

    shop::Display display_;
};

}  // namespace game
