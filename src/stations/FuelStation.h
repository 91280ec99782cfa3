#pragma once
// The town's fuel station, on the station's root: once the player's vehicle has stood on the pump
// spot (the zone raises TriggerObject::OnCarParkForFuel and hides the vehicle), a display copy
// stands at the pump while the attendant fills it and the fuel gauge fills over 5 seconds, and the
// vehicle is handed back at the exit point. The whole scene lasts about 7 seconds: 1 before the
// gauge fills, 5 filling, 1 after. Once started it runs to its end; the station stays subscribed
// and serves every later parking at it.
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/core/SchemaFwd.h"
#include "platform/ui/Widgets.h"

#include <vector>

namespace game {

class FuelStation final : public engine::Behaviour {
public:
    static void Describe(engine::Schema<FuelStation>& s);

    engine::Ref<engine::GameObject> Character;  // the attendant; its Animator has the bool "Fill"
    std::vector<engine::Ref<engine::GameObject>> Dummies;  // display copies by the selected vehicle index
    engine::Ref<engine::Image> FillingImage;  // the fuel gauge; its object shows only while fuelling
    bool filling = false;
    engine::Ref<engine::GameObject> Camera;  // watches the pump during the scene
    engine::Ref<engine::GameObject> playerPosition;  // where the vehicle is handed back
    bool fillingComplete = false;  // kept for the content that sets it; nothing reads it

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void StartFueling();
    engine::Routine FulingProcess();
    engine::Routine FellingEnding();

    static constexpr float kFillSeconds = 5;  // the gauge from empty to full

private:
    void SetAttendantFilling(bool value);

    int fuelledVehicle_ = -1;  // index into Dummies of the copy on show
    // The gauge's own count, so the scene still ends when the content gave it no image.
    float fill_ = 0;
};

}  // namespace game
