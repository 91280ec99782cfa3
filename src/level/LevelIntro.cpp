/*
 * Stages a timed intro. Enabling it switches on the ToEnable objects and schedules EndIt after
 * delay seconds; EndIt switches them and both cameras off, starts the scenario through
 * ObjectiveHandler and removes this component, so the intro runs once.
 */
#include "level/LevelIntro.h"

#include "level/ObjectiveHandler.h"

#include "platform/core/Schema.h"
#include "platform/core/World.h"

namespace game {
namespace {

void SetAllActive(const std::vector<engine::Ref<engine::GameObject>>& objects, bool active) {
    for (const engine::Ref<engine::GameObject>& object : objects) {
        if (object) object->SetActive(active);
    }
}

}  // namespace

void LevelIntro::Describe(engine::Schema<LevelIntro>& s) {
    s.Field("Cam", &LevelIntro::Cam)
        .Field("ToEnable", &LevelIntro::ToEnable)
        .Field("CamDummie", &LevelIntro::CamDummie)
        .Field("DontRotate", &LevelIntro::DontRotate)
        .Field("delay", &LevelIntro::delay)
        .Method("EndIt", &LevelIntro::EndIt);
}

void LevelIntro::OnEnable() {
    // With DontRotate set, Cam takes the dummy's rotation once, as the intro begins.
    if (DontRotate && Cam && CamDummie) Cam->GetTransform().SetRotation(CamDummie->GetTransform().Rotation());
    SetAllActive(ToEnable, true);
    Invoke("EndIt", delay);
}

void LevelIntro::EndIt() {
    if (CamDummie) CamDummie->SetActive(false);
    if (Cam) Cam->GetGameObject().SetActive(false);
    SetAllActive(ToEnable, false);
    // The scenario starts only after the intro's objects are off; with no ObjectiveHandler the
    // intro still ends.
    if (ObjectiveHandler* scenario = ObjectiveHandler::instance) scenario->InitObjeiveMech();
    GetWorld().Destroy(*this);
}

}  // namespace game

ENGINE_REGISTER(game::LevelIntro)
