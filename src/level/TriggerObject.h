#pragma once
// The zone reactions of a scenario or free-mode vehicle. What is here so far are the station
// notifications: a vehicle that has stayed long enough at a station raises one of these, and the
// level driver and the stations listen (subscribing in their enable hooks, leaving in their
// disable hooks); and the vehicle's coin effect, which the driver hides when a station hands the
// vehicle back.
#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Schema.h"

namespace game {

class TriggerObject final : public engine::Behaviour {
public:
    static void Describe(engine::Schema<TriggerObject>& s);

    engine::Ref<engine::GameObject> coinEffect;

    // The int is the body kind the car wash serves: 0 car, 1 pick-up, 2 jeep.
    static inline engine::Event<int> OnCarWashPark;
    static inline engine::Event<> OnCarParkForFuel;
    static inline engine::Event<> OnTypeShopPark;
    static inline engine::Event<> OnPaintShopPark;
    static inline engine::Event<> OnWorkShopPark;
};

}  // namespace game
