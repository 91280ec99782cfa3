/*
 * Runs the truck rig's wash as one timed routine that starts on enabling and ends by completing
 * the level's task. The car and its dirt material come from the level driver, which is looked up
 * again for each dirt step, while dirtColor carries the material's colour between steps. Without a
 * driver the programme still plays, but no dirt changes and the end is logged as an error.
 */
#include "stations/WashingHandler.h"

#include "level/LevelManger.h"
#include "level/VehicleLayers.h"
#include "ui/UIManagerObject.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Core.h"
#include "platform/core/Clock.h"
#include "platform/core/Schema.h"

namespace game {
namespace {

// The rig washes the car brought to the truck: the vehicle the task level has in hand.
engine::GameObject* WashedVehicle(const LevelManger& driver) {
    return driver.vehicleTransform ? &driver.vehicleTransform->GetGameObject() : nullptr;
}

}  // namespace

void WashingHandler::Describe(engine::Schema<WashingHandler>& s) {
    s.Field("animator", &WashingHandler::animator)
        .Field("WaterUpper", &WashingHandler::WaterUpper)
        .Field("bursh", &WashingHandler::bursh)
        .Field("waterfall", &WashingHandler::waterfall)
        .Field("dirtColor", &WashingHandler::dirtColor);
}

void WashingHandler::Start() {
    animator = GetGameObject().GetComponent<engine::Animator>();
    if (animator) animator->SetEnabled(true);
}

// While animator is still unset the component is looked up directly, so the pose is reset even if
// Start has not run. The dirt colour is read here, well before the routine's first dirt step at
// 8.5 seconds.
void WashingHandler::OnEnable() {
    // Back to the idle pose: a rig enabled a second time starts from the beginning.
    if (auto* rig = animator ? animator.Get() : GetGameObject().GetComponent<engine::Animator>()) rig->SetInteger("state", 0);
    StartRoutine(WashingProcess());
    if (LevelManger* driver = LevelManger::instance; driver && driver->CarDirtMaterial) {
        dirtColor = layers::Get(WashedVehicle(*driver), driver->CarDirtMaterial);
    }
}

engine::Routine WashingHandler::WashingProcess() {
    auto* audio = GetGameObject().GetComponent<engine::AudioSource>();
    co_await engine::WaitSeconds{1};

    if (WaterUpper) {
        if (auto* spray = WaterUpper->GetComponent<engine::Animator>()) spray->SetEnabled(true);
        const auto& children = WaterUpper->GetTransform().Children();
        if (!children.empty()) children[0]->GetGameObject().SetActive(true);
    }
    if (audio) {
        // The spray runs longer than the water clip, until the sound is stopped below.
        audio->clip = waterfall;
        audio->loop = true;
        audio->Play();
    }
    co_await engine::WaitSeconds{6.5f};

    if (WaterUpper) {
        const auto& children = WaterUpper->GetTransform().Children();
        if (!children.empty()) children[0]->GetGameObject().SetActive(false);
        if (auto* spray = WaterUpper->GetComponent<engine::Animator>()) spray->SetEnabled(false);
    }
    if (audio) audio->Stop();
    if (animator) animator->SetInteger("state", 1);
    co_await engine::WaitSeconds{1};

    // Six one-second steps take the dirt from 0.85 to 0.15, from 8.5 to 14.5 seconds into the
    // programme; the call after the loop removes the rest.
    for (float alpha : {0.85f, 0.75f, 0.6f, 0.45f, 0.3f, 0.15f}) {
        SetDirtAlpha(alpha);
        co_await engine::WaitSeconds{1};
    }

    SetDirtAlpha(0);
    if (animator) animator->SetInteger("state", 2);
    co_await engine::WaitSeconds{1};

    for (int i = 0; i < 6; ++i) co_await engine::WaitSeconds{1};

    // Being switched off lets a later enabling run OnEnable, and so the whole wash, again. No wait
    // follows, so the return to the game UI and the task's completion come in the same step.
    SetEnabled(false);
    if (bursh) {
        if (auto* brushSound = bursh->GetComponent<engine::AudioSource>()) brushSound->SetEnabled(false);
    }
    if (UIManagerObject* ui = UIManagerObject::instance) ui->ShowGamePlay();
    if (LevelManger* driver = LevelManger::instance) {
        driver->TaskCompleted();
    } else {
        engine::Log::Error("[stations] WashingHandler on '", GetGameObject().Path(), "': the wash ended without a level driver");
    }
}

// Only alpha changes; red, green and blue stay as OnEnable read them from the material.
void WashingHandler::SetDirtAlpha(float alpha) {
    dirtColor.a = alpha;
    if (LevelManger* driver = LevelManger::instance) layers::Set(WashedVehicle(*driver), driver->CarDirtMaterial, dirtColor);
}

}  // namespace game

ENGINE_REGISTER(game::WashingHandler)
