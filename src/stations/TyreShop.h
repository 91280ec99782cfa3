#pragma once
// The tyre shop, on the station's root. Once the player's vehicle has stood on the shop's spot
// (TriggerObject::OnTypeShopPark; the zone hides the vehicle and the level driver puts the
// driving camera and controls away), a display copy stands in the bay while the upper gear comes
// down and the wheel tools go in and out twice, 17 seconds in all with the station progress bar
// filling over the same time; then the vehicle is handed back. The shop stays open: it answers
// every later parking at it.
#include "stations/ShopStation.h"

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/core/SchemaFwd.h"
#include "platform/tween/PoseTween.h"

#include <vector>

namespace game {

class TyreShop final : public engine::Behaviour {
public:
    static void Describe(engine::Schema<TyreShop>& s);

    std::vector<engine::Ref<engine::GameObject>> DummyCars;  // by the selected vehicle index
    engine::Ref<engine::GameObject> DummyCamera;
    // The upper gear: forward brings it to the car, reverse takes it away.
    std::vector<engine::Ref<engine::PositionTween>> UpperPartPos;
    // The wheel tools. Each one's object also has a RotationTween, and its child 0 is the part it
    // fits, shown after the first pass and taken off after the second.
    std::vector<engine::Ref<engine::PositionTween>> InnerPartsPoition;
    // Where the vehicle is handed back, on the road in front; without it, where it stood.
    engine::Ref<engine::GameObject> playerPosition;

    void OnEnable() override;
    void OnDisable() override;

    void StartTyreProcess();
    engine::Routine WashingProcess();
    engine::Routine FillingImage(float duration);

    static constexpr float kProgrammeSeconds = 17;

private:
    void ToolsIn();
    void ToolsOut(bool fitted);
    void UpperParts(bool forward);

    shop::Display display_;
};

}  // namespace game
