#include "level/CarController.h"

#include "level/VehicleStop.h"

#include "level/DamageManager.h"
#include "level/LevelManger.h"
#include "level/TriggerObject.h"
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

// Per frame: the dirt takes 200 frames to cover the vehicle, the soap 100.
constexpr float kDirtPerFrame = 0.005f;
constexpr float kSoapPerFrame = 0.01f;
// One step per physics tick, so the time to park does not depend on the frame rate.
constexpr float kParkStep = 0.01f;
// A hundred float steps of 0.01 make 0.9999993: the gauge counts as full within this, far less
// than one step, so it fills on its hundredth stay.
constexpr float kFullSlack = 1e-4f;
// The town fuel station's entrance zone.
constexpr const char* kFuelStationTag = "FuelStation";
constexpr int kCoinValue = 10;
constexpr float kReArmSeconds = 2;
constexpr engine::Color kNoReflection{0, 0, 0, 1};

// Raises COLOR's alpha by STEP and writes it to VEHICLE's LAYER; true while it is still rising.
// The same float drift as the gauge's: within the slack of 1 counts as full.
bool Fade(engine::Color& color, float step, engine::GameObject& vehicle, const engine::Ref<engine::Material>& layer) {
    const bool rising = color.a < 1 - kFullSlack;
    if (rising) color.a += step;
    layers::Set(&vehicle, layer, color);
    return rising;
}

}  // namespace

void CarController::Describe(engine::Schema<CarController>& s) {
    s.Field("dirtColor", &CarController::dirtColor)
        .Field("soapColor", &CarController::soapColor)
        .Field("isDirt", &CarController::isDirt)
        .Field("isSoap", &CarController::isSoap)
        .Field("TicketTrigger", &CarController::TicketTrigger)
        .Field("truckTrailer", &CarController::truckTrailer)
        .Field("truckAnimator", &CarController::truckAnimator)
        .Field("trailerStartPos", &CarController::trailerStartPos)
        .Field("trailerStartRot", &CarController::trailerStartRot)
        .Field("vehicleType", &CarController::vehicleType)
        .Field("FillparkImage", &CarController::FillparkImage)
        .Field("washingHandler", &CarController::washingHandler)
        .Field("driver", &CarController::driver)
        .Field("bodyMat", &CarController::bodyMat)
        .Field("parkingPoint", &CarController::parkingPoint)
        .Field("coinEffect", &CarController::coinEffect)
        .Field("fillSpeed", &CarController::fillSpeed)
        .Field("IsOnce", &CarController::IsOnce)
        .Field("makehit", &CarController::makehit)
        .Method("OffCamera", &CarController::OffCamera)
        .Method("OffAllSoubnds", &CarController::OffAllSoubnds)
        .Method("ChangeMakeHit", &CarController::ChangeMakeHit);
}

void CarController::Start() {
    if (vehicleType == VehicleType::Car && bodyMat) bodyMat->SetColor("_ReflectColor", kNoReflection);
    // The parking reset puts the trailer back where it hung when the vehicle started.
    if ((vehicleType == VehicleType::Quad || vehicleType == VehicleType::Truck) && truckTrailer) {
        trailerStartPos = truckTrailer->LocalPosition();
        trailerStartRot = truckTrailer->LocalRotation();
    }
    // Parked vehicles of an on-foot start run too; only the one driven may take the minimap.
    if (const auto* own = GetGameObject().GetComponent<engine::VehicleController>(); own && own == engine::VehicleRegistry::Active()) {
        MiniMap::FollowIfNone(GetGameObject());
    }
    if (LevelManger* driver = LevelManger::instance) {
        FillparkImage = driver->FillparkImage;
        if (FillparkImage) {
            FillparkImage->SetFillAmount(0);
        } else {
            engine::Log::Error("[level] CarController on '", GetGameObject().Path(),
                               "': LevelManger has no FillparkImage; its parking zones cannot fill");
        }
    }
}

void CarController::Update() {
    LevelManger* driver = LevelManger::instance;
    if (isDirt) {
        if (!Fade(dirtColor, kDirtPerFrame, GetGameObject(), driver ? driver->CarDirtMaterial : engine::Ref<engine::Material>())) isDirt = false;
    } else if (isSoap) {
        if (!Fade(soapColor, kSoapPerFrame, GetGameObject(), driver ? driver->soapMat : engine::Ref<engine::Material>())) isSoap = false;
    }
}

void CarController::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& zone = other.GetGameObject();
    if (zone.CompareTag(StaticObjects::Coin)) {
        zone.SetActive(false);
        if (coinEffect) {
            coinEffect->SetActive(true);
            if (auto* particles = coinEffect->GetComponent<engine::ParticleSystem>()) particles->Play();
            if (auto* sound = coinEffect->GetComponent<engine::AudioSource>()) sound->Play();
        }
        if (LevelManger* driver = LevelManger::instance) driver->AddCoins(kCoinValue);
    } else if (zone.CompareTag(StaticObjects::Dirt)) {
        isDirt = true;
    }
    if (zone.CompareTag("Failed") && IsOnce) Drown();
}

void CarController::OnTriggerStay(engine::Collider& other) {
    engine::GameObject& zone = other.GetGameObject();
    LevelManger* level = LevelManger::instance;
    // At a fuel station's entrance during a Fuel task the parking gauge fills as in a bay; the
    // entrance stays, it is the town's.
    const bool fuelling = zone.CompareTag(kFuelStationTag) && level && level->WaitsForFuel();
    if (!(fuelling || zone.CompareTag(StaticObjects::ParkingPoint)) || !FillparkImage) return;
    engine::Image& gauge = *FillparkImage;
    if (gauge.FillAmount() < 1 - kFullSlack) gauge.SetFillAmount(gauge.FillAmount() + kParkStep);
    if (gauge.FillAmount() < 1 - kFullSlack) return;
    gauge.SetFillAmount(0);
    if (fuelling) {
        engine::Log::Info("CarFuelled");
        level->FuelStationReached();
        return;
    }
    engine::Log::Info("CarParked");
    zone.SetActive(false);
    if (PrefsManager::IsFreeMode() && coinEffect) coinEffect->SetActive(false);
    if (level) level->VehicleParked();
}

void CarController::OnTriggerExit(engine::Collider& other) {
    // The parking gauge keeps what it has when the vehicle leaves its zone.
    if (other.GetGameObject().CompareTag(StaticObjects::Dirt)) isDirt = false;
}

void CarController::OnCollisionEnter(const engine::Collision& collision) {
    const bool harmless = collision.otherLayer == kVehicleLayer || collision.otherLayer == kHarmlessLayer;
    // A vehicle held at a pose (parked at its end pose, the car-wash truck standing by) is not
    // being driven: what runs into it costs the player nothing.
    const auto* body = GetGameObject().GetComponent<engine::Rigidbody>();
    const bool held = body && body->isKinematic;
    if (!harmless && !held && !PrefsManager::IsFreeMode() && makehit) {
        if (auto* damage = GetGameObject().GetComponent<DamageManager>()) {
            damage->ApplyDamage(TriggerObject::kDamagePerHit);
            makehit = false;
            Invoke("ChangeMakeHit", kReArmSeconds);
        }
    }
    if (collision.otherTag == "Failed" && IsOnce) Drown();
}

void CarController::Drown() {
    IsOnce = false;
    engine::Log::Info("Level failed");
    VehicleStop::SwitchOffController(GetGameObject());
    Invoke("OffCamera", VehicleStop::kCameraOffSeconds);
    Invoke("OffAllSoubnds", VehicleStop::kVehicleOffSeconds);
    if (UIManagerObject* ui = UIManagerObject::instance) {
        ui->ShowLevelFailAfter(VehicleStop::kFailAfterSeconds, VehicleStop::kDrowned, VehicleStop::kNotContinuable);
    }
}

void CarController::OffCamera() { VehicleStop::StopFollowCamera(GetWorld()); }

void CarController::OffAllSoubnds() { GetGameObject().SetActive(false); }

void CarController::ChangeMakeHit() { makehit = true; }

}  // namespace game

ENGINE_REGISTER(game::CarController)
