/*
 * Turns the physics contacts of one vehicle into game results. Entries are one-shot: a finish, a
 * failure zone, a coin or a checkpoint acts at once. Stays are gradual: OnTriggerStay passes the
 * station's gauge to FillGauge on each call and acts only when that returns true, usually by
 * raising a static event and deactivating the vehicle. The gauges are wired by a delayed
 * InitilizeImage, so stations do nothing until it has run. Ending a run goes through Stop, which
 * leaves the camera and the vehicle to delayed calls made by method name.
 */
#include "level/TriggerObject.h"

#include "level/VehicleStop.h"

#include "level/DamageManager.h"
#include "level/EnableEffect.h"
#include "level/LevelManger.h"
#include "level/ObjectiveHandler.h"
#include "level/VehicleLayers.h"
#include "progress/PrefsManager.h"
#include "progress/StaticObjects.h"
#include "ui/MiniMap.h"
#include "ui/UIManagerObject.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Schema.h"
#include "platform/core/World.h"
#include "platform/physics/Physics.h"
#include "platform/render/Render.h"
#include "platform/vehicle/Vehicle.h"

namespace game {
namespace {

// One step per physics tick, so the time a station takes does not depend on the frame rate.
constexpr float kGaugeStep = 0.01f;
// A hundred float steps of 0.01 make 0.9999993: a gauge (or the dirt) counts as full within this,
// far less than one step, so it fills on its hundredth stay.
constexpr float kGaugeSlack = 1e-4f;
constexpr float kFullDirt = 1.0f;
constexpr int kCoinValue = 10;
constexpr float kCoinVolume = 0.2f;
constexpr float kReArmSeconds = 2;

// ParkedForWash sends these numbers out as plain ints, so the listeners of OnCarWashPark depend on
// the values, not on the names.
enum CarWashKind { kCarBody = 0, kDalaBody = 1, kJeepBody = 2 };

// Only the alpha is cleared; the layer keeps its tint. The returned colour seeds the caller's
// cached copy, which SetMaterialAphla later writes back whole, so a copy that did not match the
// material would change the tint along with the dirt.
engine::Color CleanOverlay(engine::GameObject& vehicle, const engine::Ref<engine::Material>& layer) {
    engine::Color color = layers::Get(&vehicle, layer);
    color.a = 0;
    layers::Set(&vehicle, layer, color);
    return color;
}

}  // namespace

void TriggerObject::Describe(engine::Schema<TriggerObject>& s) {
    // The names given to Invoke in this class are among the methods registered here; rename both
    // together.
    s.Field("isCar", &TriggerObject::isCar)
        .Field("isDala", &TriggerObject::isDala)
        .Field("isJeep", &TriggerObject::isJeep)
        .Field("coinEffect", &TriggerObject::coinEffect)
        .Field("isStop", &TriggerObject::isStop)
        .Field("BodyMesh", &TriggerObject::BodyMesh)
        .Field("colorAlpha", &TriggerObject::colorAlpha)
        .Field("colorAlpha2", &TriggerObject::colorAlpha2)
        .Field("bodyMaterials", &TriggerObject::bodyMaterials)
        .Field("scopMaterial", &TriggerObject::scopMaterial)
        .Field("FillparkImage", &TriggerObject::FillparkImage)
        .Field("FillingStationImage", &TriggerObject::FillingStationImage)
        .Field("TyreShopImage", &TriggerObject::TyreShopImage)
        .Field("PaintShopImage", &TriggerObject::PaintShopImage)
        .Field("WorkShopImage", &TriggerObject::WorkShopImage)
        .Field("carparkImage", &TriggerObject::carparkImage)
        .Field("t", &TriggerObject::t)
        .Field("lapobject", &TriggerObject::lapobject)
        .Field("IsOnce", &TriggerObject::IsOnce)
        .Field("cartype", &TriggerObject::cartype)
        .Field("makehit", &TriggerObject::makehit)
        .Method("InitilizeImage", &TriggerObject::InitilizeImage)
        .Method("SetMaterialAphla", &TriggerObject::SetMaterialAphla)
        .Method("OffAllSoubnds", &TriggerObject::OffAllSoubnds)
        .Method("OffCamera", &TriggerObject::OffCamera)
        .Method("OffLapObject", &TriggerObject::OffLapObject)
        .Method("OffCoinEffect", &TriggerObject::OffCoinEffect)
        .Method("ParkedForWash", &TriggerObject::ParkedForWash)
        .Method("ChangeMakeHit", &TriggerObject::ChangeMakeHit);
}

void TriggerObject::Start() {
    // The level driver's gauges are wired by then, whatever order the run's set-up takes.
    Invoke("InitilizeImage", 2);
    // A vehicle leaves the garage clean and without soap.
    if (bodyMaterials) colorAlpha = CleanOverlay(GetGameObject(), bodyMaterials);
    if (scopMaterial) colorAlpha2 = CleanOverlay(GetGameObject(), scopMaterial);
    // Only the vehicle being driven may claim the map. The test of own comes first because an
    // object with no controller would otherwise match an empty registry, null against null.
    if (const auto* own = GetGameObject().GetComponent<engine::VehicleController>(); own && own == engine::VehicleRegistry::Active()) {
        MiniMap::FollowIfNone(GetGameObject());
    }
}

void TriggerObject::InitilizeImage() {
    // Outside a run (a garage display, a test yard) there are no stations to fill.
    LevelManger* driver = LevelManger::instance;
    // The gauges then stay as they were, and FillGauge answers false for one that is not set.
    if (!driver) return;
    FillparkImage = driver->FillparkImage;
    FillingStationImage = driver->FillingStationImage;
    TyreShopImage = driver->tyreShopImage;
    PaintShopImage = driver->PaintShopImage;
    WorkShopImage = driver->WorkShopImage;
    carparkImage = driver->CarParkImage;
    if (FillparkImage) FillparkImage->SetFillAmount(0);
}

// Zone entry.

void TriggerObject::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& zone = other.GetGameObject();
    // Finish and Failed share IsOnce, so whichever is touched first decides the run. The vehicle
    // stays in the scene for two seconds after Stop and could still reach the other zone.
    if (zone.CompareTag("Finish") && IsOnce) {
        IsOnce = false;
        Stop();
        if (auto* effect = zone.GetComponent<EnableEffect>()) effect->EnableFinsihEffect();
        if (LevelManger* driver = LevelManger::instance) driver->CallLevelComplete();
    }
    if (zone.CompareTag("Failed") && IsOnce) {
        IsOnce = false;
        engine::Log::Info("Level failed");
        Stop();
        if (UIManagerObject* ui = UIManagerObject::instance) {
            ui->ShowLevelFailAfter(VehicleStop::kFailAfterSeconds, VehicleStop::kDrowned, VehicleStop::kNotContinuable);
        }
    }
    if (zone.CompareTag(StaticObjects::Coin)) PickUpCoin(zone);
    if (zone.CompareTag("Progress")) {
        if (ObjectiveHandler* scenario = ObjectiveHandler::instance) scenario->Progressed();
        GetWorld().Destroy(zone);  // a checkpoint counts once
    }
}

void TriggerObject::PickUpCoin(engine::GameObject& coin) {
    coin.SetActive(false);
    // The effect is optional: a vehicle without one still earns the ten coins below.
    if (coinEffect) {
        coinEffect->SetActive(true);
        if (auto* particles = coinEffect->GetComponent<engine::ParticleSystem>()) particles->Play();
        if (auto* sound = coinEffect->GetComponent<engine::AudioSource>()) {
            sound->volume = kCoinVolume;
            sound->Play();
        }
    }
    if (LevelManger* driver = LevelManger::instance) driver->AddCoins(kCoinValue);
}

// Zone stay.

void TriggerObject::OnTriggerStay(engine::Collider& other) {
    engine::GameObject& zone = other.GetGameObject();
    engine::World& world = GetWorld();
    // The bound stops the dirt after a hundred steps from 0: the alpha is then 0.9999993, above
    // the limit of 0.9999. Compared with 1 itself, it would take one more step and pass full.
    if (zone.CompareTag(StaticObjects::Dirt) && colorAlpha.a < kFullDirt - kGaugeSlack) SetMaterialAphla(kGaugeStep);
    // A true from FillGauge also means the gauge is set, so the lines below use it without a
    // check. It is emptied because the next zone of this kind fills the same image.
    if (zone.CompareTag("Park") && FillGauge(FillparkImage.Get())) {
        world.Destroy(zone);
        FillparkImage->SetFillAmount(0);
        HideCoinEffectInFreeMode();
        ParkedForWash();
    }
    if (zone.CompareTag("FuelStation") && FillGauge(FillingStationImage.Get())) {
        HideCoinEffectInFreeMode();
        world.Destroy(zone);
        FillingStationImage->SetFillAmount(0);
        // The vehicle is already inactive when the fuel listeners run. The wash and the shops do
        // it the other way round: their listeners still find it active, and it is deactivated
        // after them.
        GetGameObject().SetActive(false);
        OnCarParkForFuel();
    }
    // The three shops differ only in tag, gauge and event, so one loop serves them. The event is
    // held by reference because the listeners are subscribed to the static one.
    struct Shop {
        const char* tag;
        engine::Image* gauge;
        engine::Event<>& arrived;
    };
    for (const Shop& shop : {Shop{"TyreShop", TyreShopImage.Get(), OnTypeShopPark}, Shop{"PaintShop", PaintShopImage.Get(), OnPaintShopPark},
                             Shop{"workshop", WorkShopImage.Get(), OnWorkShopPark}}) {
        // The tag must be tested first: FillGauge adds a step whenever it is called, so the other
        // order would fill all three gauges at any zone.
        if (!zone.CompareTag(shop.tag) || !FillGauge(shop.gauge)) continue;
        HideCoinEffectInFreeMode();
        zone.SetActive(false);
        shop.gauge->GetGameObject().SetActive(false);
        shop.arrived();
        // This comes after the event, so a listener that activates this vehicle during the call is
        // overruled here.
        GetGameObject().SetActive(false);
    }
    // A car park is a step of the scenario, not a hand-over: no event is raised and the vehicle
    // stays active to drive on.
    if (zone.CompareTag("CarPark") && FillGauge(carparkImage.Get())) {
        HideCoinEffectInFreeMode();
        world.Destroy(zone);
        carparkImage->SetFillAmount(0);
        if (ObjectiveHandler* scenario = ObjectiveHandler::instance) scenario->Progressed();
    }
}

// The gauge is read again after the step, so the call that fills it also reports it. From 0, the
// 99th call leaves about 0.99 and returns false; the 100th reaches 0.9999993, passes 0.9999 and
// returns true. A gauge that is already full returns true with no step added.
bool TriggerObject::FillGauge(engine::Image* gauge) {
    if (!gauge) return false;  // before InitilizeImage, or a scene without that gauge
    if (gauge->FillAmount() < 1 - kGaugeSlack) gauge->SetFillAmount(gauge->FillAmount() + kGaugeStep);
    return gauge->FillAmount() >= 1 - kGaugeSlack;
}

void TriggerObject::HideCoinEffectInFreeMode() {
    if (PrefsManager::IsFreeMode()) engine::SetActive(coinEffect, false);
}

// Collision.

void TriggerObject::OnCollisionEnter(const engine::Collision& collision) {
    // Damage is disarmed only once it has been applied, so a contact that is filtered out here or
    // below does not use up the two seconds. With hits at 0, 1.5 and 2.5 seconds, the first and
    // the last cost 20 points each; the middle one falls before the re-arm at 2.
    if (collision.otherLayer != kObstacleLayer || PrefsManager::IsFreeMode() || !makehit) return;
    if (const auto* body = GetGameObject().GetComponent<engine::Rigidbody>(); body && body->isKinematic) return;
    auto* damage = GetGameObject().GetComponent<DamageManager>();
    if (!damage) return;
    damage->ApplyDamage(kDamagePerHit);
    makehit = false;
    Invoke("ChangeMakeHit", kReArmSeconds);
}

// Helpers.

void TriggerObject::Stop() {
    // The order of the delays matters: the camera lets go after one second, while the vehicle it
    // follows is still there, and the vehicle goes after two.
    isStop = true;
    VehicleStop::SwitchOffController(GetGameObject());
    Invoke("OffCamera", VehicleStop::kCameraOffSeconds);
    Invoke("OffAllSoubnds", VehicleStop::kVehicleOffSeconds);
}

// Adds without a limit; the cap is in OnTriggerStay, so any other caller must keep the alpha in
// range itself.
void TriggerObject::SetMaterialAphla(float alpha) {
    colorAlpha.a += alpha;
    layers::Set(&GetGameObject(), bodyMaterials, colorAlpha);
}

void TriggerObject::OffAllSoubnds() { GetGameObject().SetActive(false); }

void TriggerObject::OffCamera() { VehicleStop::StopFollowCamera(GetWorld()); }

void TriggerObject::OffLapObject() { engine::SetActive(lapobject, false); }

void TriggerObject::OffCoinEffect() { engine::SetActive(coinEffect, false); }

void TriggerObject::ParkedForWash() {
    // The tests are not exclusive: isCar with isJeep gives 2. With none set, cartype keeps its
    // last value, which is 0 unless content changed it.
    if (isCar) cartype = kCarBody;
    if (isDala) cartype = kDalaBody;
    if (isJeep) cartype = kJeepBody;
    OnCarWashPark(cartype);
    GetGameObject().SetActive(false);
}

void TriggerObject::ChangeMakeHit() { makehit = true; }

}  // namespace game

ENGINE_REGISTER(game::TriggerObject)
