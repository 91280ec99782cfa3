/*
 * Washes a display copy in timed stages: water, steam and soap, rinse, then brushes. StartWash
 * picks the moving parts for the car type and reads the starting colours, and WashingProcess
 * switches objects, sounds and three stage flags. FixedUpdate turns those flags into gradual
 * changes of the dirt and soap alpha, kept in `dirtMaterialColor` and `scopMaterialColor` and
 * written to the materials. WashComplete stops the fading, puts the copy away and hands the
 * vehicle back.
 */
#include "stations/WashStation.h"

#include "level/TriggerObject.h"
#include "progress/PrefsManager.h"
#include "stations/FillingImage.h"
#include "stations/ShopStation.h"
#include "ui/UIManagerObject.h"

#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Core.h"

#include <cstddef>

namespace game {
namespace {

constexpr const char* kColor = "_Color";

// Gives nullptr for a missing parent or an index past its children, so a bay with fewer effect
// objects can still run the programme.
engine::GameObject* Child(const engine::Ref<engine::GameObject>& parent, std::size_t index) {
    if (!parent) return nullptr;
    const auto& children = parent->GetTransform().Children();
    return index < children.size() ? &children[index]->GetGameObject() : nullptr;
}

void SetAnimator(engine::GameObject* object, bool enabled) {
    if (!object) return;
    if (auto* animator = object->GetComponent<engine::Animator>()) animator->SetEnabled(enabled);
}

void SetAnimator(const engine::Ref<engine::GameObject>& object, bool enabled) { SetAnimator(object.Get(), enabled); }

engine::GameObject* ObjectOf(const std::vector<engine::Ref<engine::Behaviour>>& list, std::size_t index) {
    return index < list.size() && list[index] ? &list[index]->GetGameObject() : nullptr;
}

}  // namespace

void WashStation::Start() {
    engine::SetActive(ObjectOf(DynamicRotation, 0), true);
}

void WashStation::OnEnable() {
    if (UIManagerObject* ui = UIManagerObject::instance) FadeImage = ui->faddingImage;
    TriggerObject::OnCarWashPark.Subscribe(this, &WashStation::StartWash);
}

void WashStation::OnDisable() { TriggerObject::OnCarWashPark.Unsubscribe(this, &WashStation::StartWash); }

void WashStation::StartWash(int typeofcar) {
    // Every bay of the town hears the same parking event.
    if (!shop::ParkedHere(*this)) return;
    // In the gameplay scene the town is built before the UI, so at the station's first enable
    // there may be no UI yet to take the overlay from.
    if (UIManagerObject* ui = UIManagerObject::instance; ui && !FadeImage) FadeImage = ui->faddingImage;
    // A negative type wraps to a huge value here, which then fails the bounds checks in ObjectOf
    // and below.
    const auto type = static_cast<std::size_t>(typeofcar);
    // Off first, then on: for type 0 both lines address the same object, and the other order would
    // leave it hidden.
    engine::SetActive(ObjectOf(DynamicRotation, 0), false);
    engine::SetActive(ObjectOf(DynamicRotation, type), true);
    if (type < DynamicRotation.size()) {
        // SetTweenerOn drives whatever AllRotation holds, so entry 0 must exist and be the one for
        // this car type before the brushes start.
        if (AllRotation.empty()) AllRotation.resize(1);
        AllRotation[0] = DynamicRotation[type];
    }

    isStartWater = false;
    isStartCleanScop = false;
    isSeprayScop = false;

    engine::SetActive(secondCamera, true);
    washedVehicle_ = PrefsManager::GetSelectedPlayerValue();
    shop::ShowCopy(DummiesCars, washedVehicle_);

    // Read after ShowCopy, which has the shared materials take the served vehicle's own looks
    // first; read earlier, the fade would start from the dirt of another wash.
    if (dirtMaterial) dirtMaterialColor = dirtMaterial->GetColor(kColor);
    if (scopMaterial) scopMaterialColor = scopMaterial->GetColor(kColor);
    // The soap starts invisible whatever alpha the material held, and builds up once
    // `isSeprayScop` is set.
    scopMaterialColor.a = 0;
    if (scopMaterial) scopMaterial->SetColor(kColor, scopMaterialColor);

    StartRoutine(WashingProcess());
    NoteStart("start wash ");
}

engine::Routine WashStation::WashingProcess() {
    auto* audio = GetGameObject().GetComponent<engine::AudioSource>();
    // Each sound lasts until the next one replaces it or the source goes off at the end, and the
    // steam and brush stages outlast their clips: they loop.
    const auto play = [audio](const engine::Ref<engine::AudioClip>& clip) {
        if (!audio) return;
        audio->clip = clip;
        audio->loop = true;
        audio->Play();
    };

    engine::SetActive(FadeImage, true);
    co_await engine::WaitSeconds{1};

    NoteStart("start wash courtine ");
    // The stages last 29 seconds in all and the first has already passed, so a bar of 28 fills
    // just as the wash ends.
    if (ShowsProgressBar()) StartRoutine(FillingImage(28));
    SetAnimator(WaterUpper, true);
    engine::SetActive(Child(WaterUpper, 1), true);
    play(waterfall);
    isStartWater = true;
    co_await engine::WaitSeconds{5};

    engine::SetActive(FadeImage, true);
    co_await engine::WaitSeconds{1.5f};

    // Dirt has been fading for 6.5 seconds by now, the 5 of the water stage and the 1.5 of the
    // overlay. It pauses until the rinse.
    isStartWater = false;
    SetAnimator(waterobject, true);
    SetAnimator(waterObject2, true);
    engine::SetActive(Child(waterobject, 0), true);
    engine::SetActive(Child(waterObject2, 0), true);
    engine::SetActive(Child(WaterUpper, 1), false);
    play(steam);
    SetAnimator(WaterUpper, false);
    co_await engine::WaitSeconds{2};

    // Steam runs alone for two seconds before soap starts to build up, and for two more after it
    // stops.
    isSeprayScop = true;
    co_await engine::WaitSeconds{4};

    isSeprayScop = false;
    co_await engine::WaitSeconds{2};

    engine::SetActive(FadeImage, true);
    co_await engine::WaitSeconds{1};

    // Stays set through the rinse and the brushes until WashComplete, so soap and dirt fade
    // together for 12.5 seconds.
    isStartCleanScop = true;
    SetAnimator(WaterUpper, true);
    engine::SetActive(Child(WaterUpper, 1), true);
    engine::SetActive(Child(waterobject, 0), false);
    engine::SetActive(Child(waterObject2, 0), false);
    SetAnimator(waterobject, false);
    play(waterfall);
    SetAnimator(waterObject2, false);
    co_await engine::WaitSeconds{5};

    SetTweenerOn(true);
    play(bursh);
    engine::SetActive(Child(WaterUpper, 1), false);
    SetAnimator(WaterUpper, false);
    co_await engine::WaitSeconds{5};

    engine::SetActive(FadeImage, true);
    co_await engine::WaitSeconds{1};

    SetTweenerOn(false);
    SetAnimator(waterobject, false);
    SetAnimator(waterObject2, false);
    engine::SetActive(Child(waterobject, 1), false);
    engine::SetActive(Child(waterObject2, 1), false);
    co_await engine::WaitSeconds{1.5f};

    // Needed because the clips loop and would otherwise play on after the wash.
    if (audio) audio->SetEnabled(false);
    WashComplete();
}

engine::Routine WashStation::FillingImage(float duration) { return game::FillingImage::Run(*this, duration); }

// At 50 steps a second, for example, the water stage takes about 325 × 0.001 = 0.325 off the dirt.
// Soap reaches 0.8 after about 160 steps, within its four seconds, and the rinse removes it in
// about 229 steps, or 4.6 seconds.
void WashStation::FixedUpdate() {
    // Fixed amounts per physics step, so a wash looks the same at any frame rate.
    if (isStartWater) SetMaterialAphla(0.001f);
    if (isSeprayScop) SetscopMaterialAphla(0.005f);
    if (isStartCleanScop) {
        LowScopAlpha(0.0035f);
        SetMaterialAphla(0.0035f);
    }
}

void WashStation::SetMaterialAphla(float alpha) {
    // No floor: the clean-up keeps lowering it until the wash ends, and a negative alpha draws as clean.
    dirtMaterialColor.a -= alpha;
    if (dirtMaterial) dirtMaterial->SetColor(kColor, dirtMaterialColor);
}

void WashStation::SetscopMaterialAphla(float alpha) {
    // Tested before adding, so the alpha can end up to one step above 0.8 before it holds there.
    // The colour is also forced to white, which replaces the material's own tint.
    if (scopMaterialColor.a >= 0.8f) return;
    scopMaterialColor = {1, 1, 1, scopMaterialColor.a + alpha};
    if (scopMaterial) scopMaterial->SetColor(kColor, scopMaterialColor);
}

void WashStation::LowScopAlpha(float alpha) {
    // The last step may carry the alpha slightly below zero, after which the soap is left alone.
    if (scopMaterialColor.a <= 0) return;
    scopMaterialColor = {1, 1, 1, scopMaterialColor.a - alpha};
    if (scopMaterial) scopMaterial->SetColor(kColor, scopMaterialColor);
}

void WashStation::SetTweenerOn(bool value) {
    for (const auto& tween : AllPosition) {
        if (tween) tween->SetEnabled(value);
    }
    // Entry 0 may move by an Animator as well as by its own behaviour, so both are switched.
    SetAnimator(ObjectOf(AllRotation, 0), value);
    for (const auto& tween : AllRotation) {
        if (tween) tween->SetEnabled(value);
    }
}

void WashStation::WashComplete() {
    // Cleared first, so FixedUpdate no longer changes the shared materials once PutAwayCopy has
    // given their looks back to the vehicle.
    isStartCleanScop = false;
    engine::SetActive(secondCamera, false);
    shop::PutAwayCopy(DummiesCars, washedVehicle_);
    shop::HandBack(*this, playerPosition.Get(), "a wash", shop::MissingExit::Reported);
    // Requested after the hand-back, with a delay of 4, so the vehicle is already returned when
    // the destruction takes effect.
    GetWorld().Destroy(*this, 4);
}

}  // namespace game
