#pragma once
// What the town's two drive-in washes share: the player parks on the station's spot (the zone
// raises TriggerObject::OnCarWashPark with the body kind), the player's vehicle is hidden and a
// display copy stands in the wash while a fixed 29-second programme of fades, water, steam, soap,
// brushes and sounds runs and the copy's dirt fades in the fixed tick; then the vehicle is handed
// back at the exit point and the station's handler goes, so a station washes once per run.
// WashStoreHandler (the car wash) and WashStoreHandlerTruck (the truck wash) differ only in the
// progress bar and the log lines; both are registered with the same fields in the same order.
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/core/SchemaFwd.h"
#include "platform/assets/Assets.h"

#include <vector>

namespace game {

class WashStation : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> secondCamera;
    std::vector<engine::Ref<engine::GameObject>> DummiesCars;  // by the selected vehicle index
    engine::Ref<engine::GameObject> WaterUpper;    // Animator; child 1 is its water
    engine::Ref<engine::GameObject> waterobject;   // Animator; child 0 its spray, child 1 a further effect
    engine::Ref<engine::GameObject> waterObject2;  // the same layout
    engine::Ref<engine::GameObject> FadeImage;     // taken from the UI when the station is enabled
    engine::Ref<engine::GameObject> playerPosition;  // where the vehicle is handed back
    engine::Ref<engine::Material> dirtMaterial;  // "_Color" alpha: how dirty the copies look
    engine::Ref<engine::Material> scopMaterial;  // "_Color" alpha: how much soap covers them
    engine::Color dirtMaterialColor{1, 1, 1, 1};
    engine::Color scopMaterialColor{1, 1, 1, 0};
    bool isStartWater = false;
    bool isStartCleanScop = false;
    bool isSeprayScop = false;
    // The machine's moving parts: any behaviour that moves its object while enabled.
    std::vector<engine::Ref<engine::Behaviour>> AllPosition;
    // The spinning brushes; entry 0 becomes the brush set of the car type being washed.
    std::vector<engine::Ref<engine::Behaviour>> AllRotation;
    engine::Ref<engine::AudioClip> waterfall;
    engine::Ref<engine::AudioClip> steam;
    engine::Ref<engine::AudioClip> bursh;
    // One brush set per car type (0 car, 1 pick-up, 2 jeep); each set's object has an Animator.
    std::vector<engine::Ref<engine::Behaviour>> DynamicRotation;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;

    void StartWash(int typeofcar);
    engine::Routine WashingProcess();
    engine::Routine FillingImage(float duration);
    void SetMaterialAphla(float alpha);
    void SetscopMaterialAphla(float alpha);
    void LowScopAlpha(float alpha);
    void SetTweenerOn(bool value);
    void WashComplete();

protected:
    template <typename T>
    static void DescribeStation(engine::Schema<T>& s);

    // The car wash shows the progress bar of the programme; the truck wash does not.
    virtual bool ShowsProgressBar() const = 0;
    // The truck wash notes its starts in the log.
    virtual void NoteStart(const char* line) const = 0;

private:
    int washedVehicle_ = -1;  // index into DummiesCars of the copy on show
};

template <typename T>
void WashStation::DescribeStation(engine::Schema<T>& s) {
    s.Field("secondCamera", &WashStation::secondCamera)
        .Field("DummiesCars", &WashStation::DummiesCars)
        .Field("WaterUpper", &WashStation::WaterUpper)
        .Field("waterobject", &WashStation::waterobject)
        .Field("waterObject2", &WashStation::waterObject2)
        .Field("FadeImage", &WashStation::FadeImage)
        .Field("playerPosition", &WashStation::playerPosition)
        .Field("dirtMaterial", &WashStation::dirtMaterial)
        .Field("scopMaterial", &WashStation::scopMaterial)
        .Field("dirtMaterialColor", &WashStation::dirtMaterialColor)
        .Field("scopMaterialColor", &WashStation::scopMaterialColor)
        .Field("isStartWater", &WashStation::isStartWater)
        .Field("isStartCleanScop", &WashStation::isStartCleanScop)
        .Field("isSeprayScop", &WashStation::isSeprayScop)
        .Field("AllPosition", &WashStation::AllPosition)
        .Field("AllRotation", &WashStation::AllRotation)
        .Field("waterfall", &WashStation::waterfall)
        .Field("steam", &WashStation::steam)
        .Field("bursh", &WashStation::bursh)
        .Field("DynamicRotation", &WashStation::DynamicRotation)
        .Method("StartWash", &WashStation::StartWash)
        .Method("WashComplete", &WashStation::WashComplete)
        .Method("SetMaterialAphla", &WashStation::SetMaterialAphla)
        .Method("SetscopMaterialAphla", &WashStation::SetscopMaterialAphla)
        .Method("LowScopAlpha", &WashStation::LowScopAlpha)
        .Method("SetTweenerOn", &WashStation::SetTweenerOn);
}

}  // namespace game
