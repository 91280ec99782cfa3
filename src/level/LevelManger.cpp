#include "level/LevelManger.h"

#include "level/CarController.h"
#include "level/CutSceneCamera.h"
#include "level/DamageManager.h"
#include "level/LevelNumbering.h"
#include "level/TriggerObject.h"
#include "progress/Data.h"
#include "progress/PrefsManager.h"
#include "progress/SoundManager.h"
#include "stations/PolishVehicleInfo.h"
#include "tools/PaintProperties.h"
#include "tools/ToolsManager.h"
#include "ui/UIManagerObject.h"
#include "world/CreateAI.h"

#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/core/Schema.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/render/Render.h"
#include "platform/ui/Layout.h"
#include "platform/vehicle/Vehicle.h"

#include <stdexcept>
#include <string>

namespace game {
namespace {

// How fully dirty a vehicle looks: the alpha of the shared dirt overlay.
constexpr float kFullyDirty = 1.0f;
// The mobile car-wash truck is authored at road scale; the wash level shows it larger.
constexpr float kWashTruckScale = 1.35f;
constexpr float kCoinRefreshSeconds = 8;
// Task views are close up; the town beyond this is not needed while a task runs.
constexpr float kTaskFarClip = 110;
// A full water bar takes ten seconds of holding.
constexpr float kWaterFillPerSecond = 0.1f;
// Each drag event of the polish bar: 180 of them make the 0.9 that completes it.
constexpr float kPolishPerDrag = 0.005f;
constexpr float kPolishOfferAt = 0.5f;
constexpr float kPolishDoneAt = 0.9f;
constexpr int kHumanHitsPerVideo = 5;
// Float sums of these small steps fall a hair short of the round marks (180 steps of 0.005 make
// 0.8999993); the marks count as reached within this, far less than one step.
constexpr float kFillSlack = 1e-4f;

// Entry INDEX of LIST, or null with an error naming the list and what asked for the entry. Indexes
// come from the saved progress, so a garage choice or a level number can point past the scene.
template <typename T>
T* Entry(const std::vector<engine::Ref<T>>& list, int index, const char* listName, const std::string& forWhat) {
    if (index < 0 || index >= static_cast<int>(list.size())) {
        engine::Log::Error("[level] LevelManger: ", listName, " has no entry ", index, " for ", forWhat, " (it holds ",
                           list.size(), ")");
        return nullptr;
    }
    T* entry = list[static_cast<std::size_t>(index)].Get();
    if (!entry) engine::Log::Error("[level] LevelManger: ", listName, "[", index, "] is empty (wanted for ", forWhat, ")");
    return entry;
}

engine::GameObject& CloneAt(engine::World& world, const engine::GameObject& original, const engine::Transform& pose) {
    return world.Instantiate(original, pose.Position(), pose.Rotation());
}

void SetKinematic(engine::GameObject& object, bool kinematic) {
    if (auto* body = object.GetComponent<engine::Rigidbody>()) body->isKinematic = kinematic;
}

void SetDirtAlpha(const engine::Ref<engine::Material>& material, float alpha, engine::Color* written = nullptr) {
    if (!material) return;
    engine::Color color = material->GetColor("_Color");
    color.a = alpha;
    material->SetColor("_Color", color);
    if (written) *written = color;
}

UIManagerObject* Ui(const char* forWhat) {
    if (!UIManagerObject::instance) {
        engine::Log::Error("[level] LevelManger: no UIManagerObject in the scene for ", forWhat, "; that UI step is skipped");
    }
    return UIManagerObject::instance;
}

std::string LevelName(int index) { return "level " + std::to_string(index + 1) + " (index " + std::to_string(index) + ")"; }

// The guarded steps of the task sequence and of the polish bar report a missing object to the
// analytics ("Excaption", with the step's place) and go on with the next step: one broken task
// object must not stop the level.
class MissingObject : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

template <typename T>
T& Need(T* object, const std::string& what) {
    if (!object) throw MissingObject(what + " is missing");
    return *object;
}

template <typename Step>
void Guarded(const char* place, Step step) {
    try {
        step();
    } catch (const std::exception& failure) {
        engine::Log::Warning("[level] LevelManger: ", place, ": ", failure.what(), "; reported, and play goes on");
        Data::SendExcaptionName(place, failure.what());
    }
}

void SetPose(engine::GameObject& object, const engine::Transform& pose) {
    object.GetTransform().SetPositionAndRotation(pose.Position(), pose.Rotation());
}

void SetControl(engine::GameObject& vehicle, bool control) {
    if (auto* controller = vehicle.GetComponent<engine::VehicleController>()) controller->canControl = control;
}

// The trailer back where it hung when the vehicle started, held still.
void ResetTrailer(const CarController& rig) {
    engine::Transform* trailer = rig.truckTrailer.Get();
    if (!trailer) return;
    trailer->SetLocalPosition(rig.trailerStartPos);
    trailer->SetLocalRotation(rig.trailerStartRot);
    SetKinematic(trailer->GetGameObject(), true);
}

template <typename E>
std::string EnumName(E value) {
    const auto* member = engine::ValueTypeOf<E>().FindMember(static_cast<int>(value));
    return member ? member->first : std::to_string(static_cast<int>(value));
}

const char* TaskText(TaskType type) {
    switch (type) {
        case TaskType::Park: return "Park Vehicle at Parking Point";
        case TaskType::Wash: return "Wash Your Vehicle";
        case TaskType::Repair: return "Repair Vehicle";
        case TaskType::Fuel: return "Fuel";
        case TaskType::WaterSupply: return "Fill Water Tank";
        case TaskType::Polish: return "Polish Vehicle";
        case TaskType::Brush: return "Brush Vehicle";
        case TaskType::Paint: return "Paint Vehicle";
        case TaskType::InstantiateQuad:
        case TaskType::InstantiateVan:
        case TaskType::InstantiateTruck: return nullptr;  // the next task writes its own
    }
    return nullptr;
}

// Where the finger is, or the mouse when no finger is down: the polish handle follows it.
engine::Vec2 PointerOnScreen() {
    const engine::Input* input = engine::Input::Current();
    if (!input) throw MissingObject("the input (engine::Input::Current())");
    return input->TouchCount() > 0 ? input->GetTouch(0).position : input->PointerPosition();
}

// Moves a UI object so that its pivot sits at POINT (reference pixels).
void PlaceOnScreen(engine::Transform& widget, engine::Vec2 point) {
    engine::GameObject& object = widget.GetGameObject();
    auto* rect = object.GetComponent<engine::RectTransform>();
    if (!rect) {
        widget.SetPosition({point.x, point.y, widget.Position().z});
        return;
    }
    const engine::UiRect now = engine::ScreenRect(object);
    const engine::Vec2 pivot = now.min + rect->pivot * now.Size();
    rect->anchoredPosition += point - pivot;
}

// COLOR moved the fraction T of the way to opaque white.
engine::Color TowardsWhite(const engine::Color& color, float t) {
    const auto lerp = [t](float from) { return from + (1 - from) * t; };
    return {lerp(color.r), lerp(color.g), lerp(color.b), lerp(color.a)};
}

engine::GameObject* FirstChild(const engine::GameObject& object) {
    const engine::Transform& t = object.GetTransform();
    return t.ChildCount() > 0 ? &t.GetChild(0).GetGameObject() : nullptr;
}

}  // namespace

void LevelManger::Describe(engine::Schema<LevelManger>& s) {
    s.Field("Levels", &LevelManger::Levels)
        .Field("Players", &LevelManger::Players)
        .Field("reward", &LevelManger::reward)
        .Field("selectPlayer", &LevelManger::selectPlayer)
        .Field("quadPrefabs", &LevelManger::quadPrefabs)
        .Field("vanPrefabs", &LevelManger::vanPrefabs)
        .Field("trucksPrefabs", &LevelManger::trucksPrefabs)
        .Field("PaintAbleVehicles", &LevelManger::PaintAbleVehicles)
        .Field("CurrentSelectPlayer", &LevelManger::CurrentSelectPlayer)
        .Field("playerposition", &LevelManger::playerposition)
        .Field("carPositionFreeMode", &LevelManger::carPositionFreeMode)
        .Field("ticksound", &LevelManger::ticksound)
        .Field("currentLevel", &LevelManger::currentLevel)
        .Field("AllCoins", &LevelManger::AllCoins)
        .Field("hitobject", &LevelManger::hitobject)
        .Field("humanhitobject", &LevelManger::humanhitobject)
        .Field("coinsCounter", &LevelManger::coinsCounter)
        .Field("CoinInGamePlay", &LevelManger::CoinInGamePlay)
        .Field("coinAdd", &LevelManger::coinAdd)
        .Field("LevelWiseCoins", &LevelManger::LevelWiseCoins)
        .Field("CarDirtMaterial", &LevelManger::CarDirtMaterial)
        .Field("soapMat", &LevelManger::soapMat)
        .Field("TotalHuman", &LevelManger::TotalHuman)
        .Field("skybox", &LevelManger::skybox)
        .Field("aiContoller", &LevelManger::aiContoller)
        .Field("rccCamera", &LevelManger::rccCamera)
        .Field("RccControls", &LevelManger::RccControls)
        .Field("Env", &LevelManger::Env)
        .Field("thirdPersonControl", &LevelManger::thirdPersonControl)
        .Field("thirdPersonCamera", &LevelManger::thirdPersonCamera)
        .Field("thirdPersonPlayer", &LevelManger::thirdPersonPlayer)
        .Field("CurrentPlayer", &LevelManger::CurrentPlayer)
        .Field("FillparkImage", &LevelManger::FillparkImage)
        .Field("FillingStationImage", &LevelManger::FillingStationImage)
        .Field("tyreShopImage", &LevelManger::tyreShopImage)
        .Field("PaintShopImage", &LevelManger::PaintShopImage)
        .Field("WorkShopImage", &LevelManger::WorkShopImage)
        .Field("CarParkImage", &LevelManger::CarParkImage)
        .Field("TpsPositions", &LevelManger::TpsPositions)
        .Field("colorAlpha", &LevelManger::colorAlpha)
        .Field("levelObjective", &LevelManger::levelObjective)
        .Field("callGirl", &LevelManger::callGirl)
        .Field("RandomPosition", &LevelManger::RandomPosition)
        .Field("PaintSprey", &LevelManger::PaintSprey)
        .Field("paintCamera", &LevelManger::paintCamera)
        .Field("isWaterSupplyDown", &LevelManger::isWaterSupplyDown)
        .Field("selectedJob", &LevelManger::selectedJob)
        .Field("polishVehicle", &LevelManger::polishVehicle)
        .Field("paintVehicle", &LevelManger::paintVehicle)
        .Field("currentTask", &LevelManger::currentTask)
        .Field("isDraggingPolishBar", &LevelManger::isDraggingPolishBar)
        .Field("polishMat", &LevelManger::polishMat)
        .Field("paintMatColor", &LevelManger::paintMatColor)
        .Field("polishHandleOffset", &LevelManger::polishHandleOffset)
        .Field("quadTransform", &LevelManger::quadTransform)
        .Field("vanTransform", &LevelManger::vanTransform)
        .Field("truckTransform", &LevelManger::truckTransform)
        .Field("vehicleTransform", &LevelManger::vehicleTransform)
        .Field("currentQuad", &LevelManger::currentQuad)
        .Field("currentVan", &LevelManger::currentVan)
        .Field("currentTruck", &LevelManger::currentTruck)
        .Method("StartGame", &LevelManger::StartGame)
        .Method("ShowDirtTutorial", &LevelManger::ShowDirtTutorial)
        .Method("DirtIt", &LevelManger::DirtIt)
        .Method("EnableNPC", &LevelManger::EnableNPC)
        .Method("EnableRCCCamera", &LevelManger::EnableRCCCamera)
        .Method("ReadyCarWash", &LevelManger::ReadyCarWash)
        .Method("StartTyreProcess", &LevelManger::StartTyreProcess)
        .Method("ReadyCarWashforfuel", &LevelManger::ReadyCarWashforfuel)
        .Method("ReadyForPaint", &LevelManger::ReadyForPaint)
        .Method("TaskCompleted", &LevelManger::TaskCompleted)
        .Method("StartNewTask", &LevelManger::StartNewTask)
        .Method("VehicleParked", &LevelManger::VehicleParked)
        .Method("SetWaterSupply", &LevelManger::SetWaterSupply)
        .Method("OnBeginDragPolishBar", &LevelManger::OnBeginDragPolishBar)
        .Method("OnDragPolishBar", &LevelManger::OnDragPolishBar)
        .Method("OnEndDragPolishBar", &LevelManger::OnEndDragPolishBar)
        .Method("AutoCompletePolish", &LevelManger::AutoCompletePolish)
        .Method("AutoCompletePolishDirt", &LevelManger::AutoCompletePolishDirt)
        .Method("CallLevelComplete", &LevelManger::CallLevelComplete)
        .Method("AddCoins", &LevelManger::AddCoins)
        .Method("KillHuman", &LevelManger::KillHuman)
        .Method("UpdateHits", &LevelManger::UpdateHits)
        .Method("UpdateHumanHits", &LevelManger::UpdateHumanHits)
        .Method("MakeNocZero", &LevelManger::MakeNocZero)
        // A name holds one method: content and scripts reach the form without a position, the
        // stations call the other from code.
        .Method("FinishCarWash", static_cast<void (LevelManger::*)()>(&LevelManger::FinishCarWash))
        .Singleton(&LevelManger::instance);
}

void LevelManger::OnEnable() {
    TriggerObject::OnCarWashPark.Subscribe(this, &LevelManger::ReadyCarWash);
    TriggerObject::OnTypeShopPark.Subscribe(this, &LevelManger::StartTyreProcess);
    TriggerObject::OnCarParkForFuel.Subscribe(this, &LevelManger::ReadyCarWashforfuel);
    TriggerObject::OnPaintShopPark.Subscribe(this, &LevelManger::ReadyForPaint);
    TriggerObject::OnWorkShopPark.Subscribe(this, &LevelManger::ReadyForPaint);
}

void LevelManger::OnDisable() {
    TriggerObject::OnCarWashPark.Unsubscribe(this, &LevelManger::ReadyCarWash);
    TriggerObject::OnTypeShopPark.Unsubscribe(this, &LevelManger::StartTyreProcess);
    TriggerObject::OnCarParkForFuel.Unsubscribe(this, &LevelManger::ReadyCarWashforfuel);
    TriggerObject::OnPaintShopPark.Unsubscribe(this, &LevelManger::ReadyForPaint);
    TriggerObject::OnWorkShopPark.Unsubscribe(this, &LevelManger::ReadyForPaint);
}

void LevelManger::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void LevelManger::Start() {
    coinsCounter = 0;
    CurrentPlayer = 0;
    instance = this;
    SetActive(Env, true);

    if (PrefsManager::IsFreeMode()) {
        StartFreeMode();
        return;
    }
    if (engine::GameObject* coinHud = ParentOf(coinAdd.Get())) coinHud->SetActive(false);
    SetActive(AllCoins, false);
    const int level = PrefsManager::GetCurrentLevel();
    currentLevel = LevelNumbering::IndexOf(level);
    if (level < 1) engine::Log::Warning("[level] LevelManger: stored LEVEL ", level, " is below 1; playing level 1");

    if (LevelNumbering::IsTaskLevel(currentLevel)) {
        StartTaskLevel();
    } else {
        StartScenarioLevel();
    }
}

void LevelManger::StartFreeMode() {
    currentLevel = LevelNumbering::kFreeModeIndex;
    SetActive(AllCoins, true);
    if (engine::GameObject* map = Entry(Levels, LevelNumbering::kFreeModeIndex, "Levels", "the free-mode map")) {
        map->SetActive(true);
    }
    if (engine::GameObject* coinHud = ParentOf(coinAdd.Get())) coinHud->SetActive(true);
    SetActive(hitobject, false);
    SetActive(humanhitobject, false);

    const int choice = PrefsManager::GetSelectedPlayerValue();
    engine::GameObject* vehicle = Entry(Players, choice, "Players", "SELECTEDPlayer " + std::to_string(choice));
    engine::GameObject* spawn = Entry(carPositionFreeMode, 0, "carPositionFreeMode", "the free-mode spawn");
    if (vehicle && spawn) {
        if (selectPlayer.empty()) selectPlayer.resize(1);
        engine::GameObject& clone = CloneAt(GetWorld(), *vehicle, spawn->GetTransform());
        selectPlayer[0] = clone;
        FollowVehicle(clone);
    } else {
        engine::Log::Error("[level] LevelManger: the free-mode run starts without a vehicle");
    }

    StartRoutine(CoinRefresh());
    TrafficOn();
    SetActive(callGirl, false);
    SetIntroCamera(false);
}

engine::Routine LevelManger::CoinRefresh() {
    for (;;) {
        co_await engine::WaitSeconds{kCoinRefreshSeconds};
        if (!AllCoins) continue;
        // Picked-up coins were only deactivated, so bringing every child back refills the map.
        for (engine::Transform* coin : AllCoins->GetTransform().Children()) coin->GetGameObject().SetActive(true);
    }
}

void LevelManger::TrafficOn() {
    if (aiContoller) {
        aiContoller->player = selectPlayer.empty() ? engine::Ref<engine::GameObject>() : selectPlayer[0];
        aiContoller->GetGameObject().SetActive(true);
    }
    if (rccCamera) {
        if (auto* spawner = rccCamera->GetComponent<CreateAI>()) spawner->SetEnabled(true);
    }
}

void LevelManger::SetIntroCamera(bool intro) {
    if (!rccCamera) return;
    if (auto* follow = rccCamera->GetComponent<engine::DrivingCamera>()) follow->followEnabled = !intro;
    if (auto* lookAt = rccCamera->GetComponent<CutSceneCamera>()) lookAt->SetEnabled(intro);
}

void LevelManger::FollowVehicle(engine::GameObject& vehicle) {
    auto* controller = vehicle.GetComponent<engine::VehicleController>();
    if (!controller) {
        engine::Log::Error("[level] LevelManger: the vehicle '", vehicle.Path(), "' has no VehicleController to drive");
        return;
    }
    engine::VehicleRegistry::SetActive(controller);
    if (!rccCamera) return;
    if (auto* follow = rccCamera->GetComponent<engine::DrivingCamera>()) {
        follow->SetTarget(controller);
        follow->SnapToTarget();
    }
}

void LevelManger::StartTaskLevel() {
    engine::GameObject* level = Entry(Levels, currentLevel, "Levels", LevelName(currentLevel));
    if (!level) {
        engine::Log::Error("[level] LevelManger: ", LevelName(currentLevel), " has no template; nothing is set up");
        return;
    }
    engine::GameObject& clone = GetWorld().Instantiate(*level);
    clone.SetActive(true);
    levelObjective = clone.GetComponent<LevelObjectives>();
    if (!levelObjective) {
        engine::Log::Error("[level] LevelManger: the template of ", LevelName(currentLevel), " ('", level->Name(),
                           "') has no LevelObjectives on its root; nothing is set up");
        return;
    }
    SetIntroCamera(true);

    if (PrefsManager::GetLevelMode() == 2) {
        if (currentLevel == LevelNumbering::kFirstManualWashIndex) Invoke("ShowDirtTutorial", 1);
        StartGame();
        return;
    }

    // The phone-call intro of the mobile car wash.
    if (UIManagerObject* ui = Ui("the phone call")) {
        SetActive(ui->conversationPanel, true);
        ui->HideGamePlay();
    }
    if (RandomPosition) {
        RandomPosition->GetGameObject().SetActive(true);
        if (callGirl && rccCamera) RandomPosition->SetPostionNow(callGirl->GetTransform(), rccCamera->GetTransform());
    }
    StartRoutine(PhoneRoutine());
}

void LevelManger::RingThePhone() {
    engine::Log::Info("[level] the phone rings");
    if (SoundManager* sound = SoundManager::Instance) sound->PlayOneShotSounds(sound->phoneRingClip);
}

engine::Routine LevelManger::PhoneRoutine() {
    co_await engine::WaitSeconds{1};
    RingThePhone();
    co_await engine::WaitSeconds{1};
    RingThePhone();
    co_await engine::WaitSeconds{1};
    if (UIManagerObject* ui = Ui("the conversation")) {
        SetActive(ui->nextConversationButton, true);
        ui->NextInConversation();
    }
}

void LevelManger::StartScenarioLevel() {
    SetActive(callGirl, false);
    SetIntroCamera(false);
    if (engine::GameObject* level = Entry(Levels, currentLevel, "Levels", LevelName(currentLevel))) level->SetActive(true);

    const int choice = PrefsManager::GetSelectedPlayerValue();
    engine::GameObject* vehicle = Entry(Players, choice, "Players", "SELECTEDPlayer " + std::to_string(choice));
    const PlayerPositionsAll* spawns = nullptr;
    if (currentLevel < static_cast<int>(playerposition.size())) {
        spawns = &playerposition[static_cast<std::size_t>(currentLevel)];
    } else {
        engine::Log::Error("[level] LevelManger: playerposition has no spawn points for ", LevelName(currentLevel),
                           " (it holds ", playerposition.size(), ")");
    }
    if (vehicle && spawns) {
        const std::size_t count = spawns->AllPosition.size();
        if (selectPlayer.size() < count) selectPlayer.resize(count);
        for (std::size_t i = 0; i < count; ++i) {
            const engine::Transform* point = spawns->AllPosition[i].Get();
            if (!point) {
                engine::Log::Error("[level] LevelManger: spawn point ", i, " of ", LevelName(currentLevel), " is empty");
                continue;
            }
            selectPlayer[i] = CloneAt(GetWorld(), *vehicle, *point);
        }
        if (count > 0 && selectPlayer[0]) FollowVehicle(*selectPlayer[0]);
    }
    if (!vehicle || !spawns) engine::Log::Error("[level] LevelManger: ", LevelName(currentLevel), " starts without a vehicle");
    TrafficOn();

    // Levels 7 and 8 begin on foot, beside vehicles that wait parked.
    if (currentLevel != 6 && currentLevel != 7) return;
    for (std::size_t i = 0; i < selectPlayer.size(); ++i) {
        engine::GameObject* parked = selectPlayer[i].Get();
        if (!parked) continue;
        if (auto* controller = parked->GetComponent<engine::VehicleController>()) controller->SetEnabled(false);
        SetKinematic(*parked, true);
        if (currentLevel == 7 && i > 0) parked->SetActive(false);
    }
    SetActive(thirdPersonCamera, true);
    SetActive(thirdPersonPlayer, true);
    SetActive(thirdPersonControl, true);
    SetActive(rccCamera, false);
    SetActive(RccControls, false);
    const int tpsIndex = currentLevel == 6 ? 0 : 3;
    engine::GameObject* onFoot = Entry(TpsPositions, tpsIndex, "TpsPositions", "the on-foot start of " + LevelName(currentLevel));
    if (onFoot) {
        const engine::Transform& pose = onFoot->GetTransform();
        for (engine::GameObject* walker : {thirdPersonPlayer.Get(), thirdPersonCamera.Get()}) {
            if (!walker) continue;
            if (currentLevel == 6) {
                walker->GetTransform().SetPositionAndRotation(pose.Position(), pose.Rotation());
            } else {
                walker->GetTransform().SetPosition(pose.Position());
            }
        }
    }
    if (currentLevel == 6) Invoke("DirtIt", 0.1f);
}

void LevelManger::StartGame() {
    if (!levelObjective) {
        engine::Log::Error("[level] LevelManger: StartGame without a task level (", LevelName(currentLevel),
                           " has no LevelObjectives); nothing starts");
        return;
    }
    std::vector<Task>& tasks = levelObjective->taskHandler.tasks;
    if (tasks.empty()) {
        engine::Log::Error("[level] LevelManger: ", LevelName(currentLevel), " has no tasks; nothing starts");
        return;
    }
    currentTask = 0;
    Task& first = tasks[0];

    if (SoundManager* sound = SoundManager::Instance) sound->PlayAudio(sound->BgSound);
    SetActive(callGirl, false);
    if (rccCamera) {
        if (auto* lookAt = rccCamera->GetComponent<CutSceneCamera>()) lookAt->SetEnabled(false);
    }
    SetActive(first.taskObj, true);

    engine::World& world = GetWorld();
    engine::GameObject* starting = nullptr;
    const VehicleType kind = levelObjective->taskHandler.startingVehicleType;
    switch (kind) {
        case VehicleType::Quad:
            if (engine::GameObject* quad = Entry(quadPrefabs, currentQuad, "quadPrefabs", LevelName(currentLevel))) {
                starting = &world.Instantiate(*quad);
                quadTransform = starting->GetTransform();
            }
            break;
        case VehicleType::Van:
            if (engine::GameObject* van = Entry(vanPrefabs, currentVan, "vanPrefabs", LevelName(currentLevel))) {
                starting = &world.Instantiate(*van);
                vanTransform = starting->GetTransform();
            }
            break;
        case VehicleType::Truck:
            if (engine::GameObject* truck = Entry(trucksPrefabs, currentTruck, "trucksPrefabs", LevelName(currentLevel))) {
                starting = &world.Instantiate(*truck);
                truckTransform = starting->GetTransform();
            }
            break;
        case VehicleType::Car:
            break;  // the first task brings the car (a wash), or the level has none
        case VehicleType::OtherVehicle:
            PaintStart(first);
            return;
    }

    if (first.taskType == TaskType::Wash) {
        // The level begins at a mobile car wash: the truck stands ready, the car to wash is driven.
        engine::GameObject* truck = Entry(trucksPrefabs, currentTruck, "trucksPrefabs", "the car-wash truck of " + LevelName(currentLevel));
        if (truck && !first.truckPos) {
            engine::Log::Error("[level] LevelManger: the Wash task of ", LevelName(currentLevel), " has no truckPos; no car-wash truck");
        } else if (truck) {
            engine::GameObject& washer = CloneAt(world, *truck, *first.truckPos);
            truckTransform = washer.GetTransform();
            SetKinematic(washer, true);
            if (auto* rig = washer.GetComponent<CarController>()) {
                if (rig->truckAnimator) rig->truckAnimator->SetInteger("state", 1);
                if (rig->truckTrailer) SetKinematic(rig->truckTrailer->GetGameObject(), true);
            } else {
                engine::Log::Error("[level] LevelManger: the car-wash truck '", washer.Path(),
                                   "' has no CarController; its animator and trailer are left as they are");
            }
            const float scale = washer.GetTransform().LocalScale().x * kWashTruckScale;
            washer.GetTransform().SetLocalScale({scale, scale, scale});
        }
        if (!first.vehicleToDrive || !first.startPos) {
            engine::Log::Error("[level] LevelManger: the Wash task of ", LevelName(currentLevel),
                               " needs vehicleToDrive and startPos; no vehicle to wash");
        } else {
            engine::GameObject& washed = CloneAt(world, *first.vehicleToDrive, *first.startPos);
            if (auto* controller = washed.GetComponent<engine::VehicleController>()) controller->canControl = true;
            SetKinematic(washed, false);
            SetDirtAlpha(CarDirtMaterial, kFullyDirty);
            starting = &washed;
        }
    }

    if (!starting) {
        engine::Log::Error("[level] LevelManger: ", LevelName(currentLevel), " starts with startingVehicleType ",
                           kind == VehicleType::Car ? "Car" : "a vehicle that could not be cloned",
                           " and no Wash first task, so there is no vehicle to drive; play begins without one");
    } else {
        if (selectPlayer.empty()) selectPlayer.resize(1);
        selectPlayer[0] = *starting;
        vehicleTransform = starting->GetTransform();
    }
    if (aiContoller) aiContoller->GetGameObject().SetActive(true);
    if (rccCamera) {
        if (auto* spawner = rccCamera->GetComponent<CreateAI>()) spawner->SetEnabled(true);
    }

    if (starting) {
        if (first.startPos) starting->GetTransform().SetPositionAndRotation(first.startPos->Position(), first.startPos->Rotation());
        if (rccCamera) {
            if (auto* follow = rccCamera->GetComponent<engine::DrivingCamera>()) follow->followEnabled = true;
        }
        FollowVehicle(*starting);
    }

    if (UIManagerObject* ui = Ui("the start of play")) ui->StartMobileWashGame();
}

void LevelManger::PaintStart(Task& first) {
    UIManagerObject* ui = Ui("the paint start");
    if (ui) ui->ShowDialogAfter(first.taskDetail, 0);
    OpenPaintView(first, ui);
    if (aiContoller) aiContoller->GetGameObject().SetActive(false);
    SetActive(Env, false);
    if (ui) {
        engine::Transform* mapHud = ui->miniMap ? ui->miniMap->GetTransform().Parent() : nullptr;
        if (mapHud) mapHud->GetGameObject().SetActive(false);
    }
    EnableNPC();
}

void LevelManger::OpenPaintView(Task& task, UIManagerObject* ui) {
    if (ui && ui->paintProgressBar) {
        if (engine::GameObject* bar = ParentOf(ui->paintProgressBar.Get())) bar->SetActive(true);
        ui->paintProgressBar->SetFillAmount(0);
    }

    const int choice = PrefsManager::GetDirtSelectedPlayerValue();
    engine::GameObject* paintable =
        Entry(PaintAbleVehicles, choice, "PaintAbleVehicles", "SELECTEDPlayerDirt " + std::to_string(choice));
    if (paintable && !task.startPos) {
        engine::Log::Error("[level] LevelManger: the Paint task ", currentTask, " of ", LevelName(currentLevel),
                           " has no startPos; no vehicle to paint");
        paintable = nullptr;
    }
    if (paintable) {
        task.vehicleToDrive = *paintable;
        engine::GameObject& clone = CloneAt(GetWorld(), *paintable, *task.startPos);
        paintVehicle = clone;
        SetActive(PaintSprey, true);
        if (auto* paint = clone.GetComponent<PaintProperties>()) {
            paint->SetBodyColorNow(task.paintType);
        } else {
            engine::Log::Error("[level] LevelManger: the paintable vehicle '", clone.Path(), "' has no PaintProperties on its root");
        }
    } else {
        SetActive(PaintSprey, true);
    }
    if (paintCamera && task.startPos) SetPose(*paintCamera, *task.startPos);
    if (PaintSprey) {
        if (auto* tools = PaintSprey->GetComponent<ToolsManager>()) {
            tools->SetTool(task.paintType);
        } else {
            engine::Log::Error("[level] LevelManger: PaintSprey '", PaintSprey->Path(), "' has no ToolsManager; no tool in hand");
        }
    }
    SetActive(rccCamera, false);
    SetActive(paintCamera, true);
}

void LevelManger::ShowDirtTutorial() {
    if (UIManagerObject* ui = Ui("the dirt tutorial")) SetActive(ui->DirtTutorial, true);
    // The tutorial hands the rig back when it closes.
    SetActive(PaintSprey, false);
}

void LevelManger::DirtIt() { SetDirtAlpha(CarDirtMaterial, kFullyDirty, &colorAlpha); }

void LevelManger::EnableNPC() {
    if (UIManagerObject* ui = Ui("EnableNPC")) SetActive(ui->RccInnerControl, false);
    if (rccCamera) {
        if (auto* follow = rccCamera->GetComponent<engine::DrivingCamera>()) follow->followEnabled = false;
    }
}

void LevelManger::EnableRCCCamera() {
    engine::DrivingCamera* follow = rccCamera ? rccCamera->GetComponent<engine::DrivingCamera>() : nullptr;
    if (follow) {
        follow->SetTarget(vehicleTransform ? vehicleTransform->GetGameObject().GetComponent<engine::VehicleController>() : nullptr);
    }
    SetActive(rccCamera, true);
    UIManagerObject* ui = Ui("EnableRCCCamera");
    if (ui) {
        SetActive(ui->RccInnerControl, true);
        ui->ShowGamePlay();
    }
    if (follow) follow->followEnabled = true;
}

void LevelManger::Update() {
    if (isWaterSupplyDown) WaterFill();
    DebugKey();
}

std::vector<Task>* LevelManger::Tasks(const char* forWhat) {
    if (!levelObjective) {
        engine::Log::Error("[level] LevelManger: ", forWhat, " outside a task level (", LevelName(currentLevel),
                           " has no LevelObjectives); ignored");
        return nullptr;
    }
    return &levelObjective->taskHandler.tasks;
}

engine::GameObject* LevelManger::TaskObject(const Task& task) const {
    return selectedJob != 0 ? task.optionalTaskObj.Get() : task.taskObj.Get();
}

void LevelManger::TaskCompleted() {
    std::vector<Task>* tasks = Tasks("TaskCompleted");
    if (!tasks) return;
    const int n = static_cast<int>(tasks->size());
    if (currentTask < 0 || currentTask >= n) {
        engine::Log::Error("[level] LevelManger: TaskCompleted with currentTask ", currentTask, " of ", n, " tasks; ignored");
        return;
    }
    UIManagerObject* ui = UIManagerObject::instance;
    if (currentTask == n - 1) {
        if (UIManagerObject* panel = Ui("the level-complete panel")) panel->ShowLevelCompleteAfter(2);
        if (vanTransform) vanTransform->GetGameObject().SetActive(false);
        return;
    }
    switch ((*tasks)[static_cast<std::size_t>(currentTask)].taskType) {
        case TaskType::Park:
            StartRoutine(ParkingRoutine());
            break;
        case TaskType::Wash:
            if (vehicleTransform) GetWorld().Destroy(vehicleTransform->GetGameObject());
            StartNewTask();
            break;
        case TaskType::WaterSupply:
            if (ui) {
                if (engine::GameObject* bar = ParentOf(ui->waterFillBar.Get())) bar->SetActive(false);
            }
            StartNewTask();
            break;
        case TaskType::Polish:
            isDraggingPolishBar = false;
            if (ui) {
                SetActive(ui->completePolishButton, false);
                if (engine::GameObject* bar = ParentOf(ui->polishBarImage.Get())) bar->SetActive(false);
                SetActive(ui->polishDragArea, false);
                if (ui->polishHandle) ui->polishHandle->GetGameObject().SetActive(false);
                SetActive(ui->resetButton, true);
                ui->ShowGamePlay();
            }
            StartRoutine(PolishRoutine());
            break;
        case TaskType::Paint:
            if (ui) {
                if (engine::GameObject* bar = ParentOf(ui->paintProgressBar.Get())) bar->SetActive(false);
                SetActive(ui->resetButton, true);
            }
            if (paintVehicle) GetWorld().Destroy(*paintVehicle);
            StartNewTask();
            break;
        case TaskType::Repair:
        case TaskType::Fuel:
        case TaskType::Brush:
        case TaskType::InstantiateQuad:
        case TaskType::InstantiateVan:
        case TaskType::InstantiateTruck:
            break;  // these end by other means; the report changes nothing
    }
}

engine::Routine LevelManger::ParkingRoutine() {
    std::vector<Task>& tasks = levelObjective->taskHandler.tasks;
    const Task& task = tasks[static_cast<std::size_t>(currentTask)];
    if (engine::GameObject* vehicle = vehicleTransform ? &vehicleTransform->GetGameObject() : nullptr) {
        SetKinematic(*vehicle, true);
        if (task.endPos) {
            SetPose(*vehicle, *task.endPos);
        } else {
            engine::Log::Error("[level] LevelManger: the Park task ", currentTask, " of ", LevelName(currentLevel),
                               " has no endPos; the vehicle stays where it parked");
        }
        if (const auto* rig = vehicle->GetComponent<CarController>()) {
            if (rig->vehicleType == VehicleType::Quad) {
                SetKinematic(*vehicle, true);
                ResetTrailer(*rig);
            } else if (rig->vehicleType == VehicleType::Truck) {
                SetKinematic(*vehicle, true);
                if (rig->truckAnimator) rig->truckAnimator->SetInteger("state", 1);
                ResetTrailer(*rig);
                const float scale = vehicle->GetTransform().LocalScale().x * kWashTruckScale;
                vehicle->GetTransform().SetLocalScale({scale, scale, scale});
            }
        }
    }
    co_await engine::WaitSeconds{1};
    StartNewTask();
}

engine::Routine LevelManger::PolishRoutine() {
    co_await engine::WaitSeconds{1};
    if (polishVehicle) GetWorld().Destroy(*polishVehicle);
    StartNewTask();
}

void LevelManger::StartNewTask() {
    if (rccCamera) {
        if (auto* follow = rccCamera->GetComponent<engine::DrivingCamera>()) follow->farClip = kTaskFarClip;
        if (auto* camera = rccCamera->GetComponentInChildren<engine::Camera>(true)) camera->farClip = kTaskFarClip;
    }
    std::vector<Task>* tasks = Tasks("StartNewTask");
    if (!tasks) return;
    const int n = static_cast<int>(tasks->size());
    if (currentTask >= n) return;

    Guarded("LevelManager-StartNewTask-currentTask", [&] {
        if (currentTask < 0) throw MissingObject("task " + std::to_string(currentTask));
        const Task& leaving = (*tasks)[static_cast<std::size_t>(currentTask)];
        if (!leaving.taskSuccessMsg.empty()) {
            Need(UIManagerObject::instance, "UIManagerObject.instance").ShowDialogAfter(leaving.taskSuccessMsg, 0);
        }
    });
    if (vehicleTransform) SetKinematic(vehicleTransform->GetGameObject(), true);
    Guarded("LevelManager-StartNewTask-taskObj", [&] {
        if (currentTask < 0) throw MissingObject("task " + std::to_string(currentTask));
        const char* field = selectedJob != 0 ? "optionalTaskObj" : "taskObj";
        Need(TaskObject((*tasks)[static_cast<std::size_t>(currentTask)]),
             std::string(field) + " of task " + std::to_string(currentTask)).SetActive(false);
    });
    ++currentTask;
    if (currentTask >= n) return;

    Task& task = (*tasks)[static_cast<std::size_t>(currentTask)];
    engine::Log::Info("Starting Task: ", EnumName(task.paintType), " ", currentTask);
    Guarded("LevelManager-StartNewTask-CurrentTasktaskObj", [&] {
        const char* field = selectedJob != 0 ? "optionalTaskObj" : "taskObj";
        Need(TaskObject(task), std::string(field) + " of task " + std::to_string(currentTask)).SetActive(true);
    });
    BeginTask(task);
}

void LevelManger::BeginTask(Task& task) {
    UIManagerObject* ui = Ui("the task widgets");
    engine::World& world = GetWorld();
    engine::GameObject* driven = vehicleTransform ? &vehicleTransform->GetGameObject() : nullptr;
    const std::string which = "task " + std::to_string(currentTask) + " (" + EnumName(task.taskType) + ") of " + LevelName(currentLevel);
    const auto cameraToTask = [&] {
        if (!rccCamera) return;
        if (task.cameraPos) {
            SetPose(*rccCamera, *task.cameraPos);
        } else {
            engine::Log::Error("[level] LevelManger: ", which, " has no cameraPos; the camera stays where it is");
        }
    };

    switch (task.taskType) {
        case TaskType::Park:
            if (driven) {
                SetKinematic(*driven, false);
                if (const auto* rig = driven->GetComponent<CarController>()) {
                    const bool pulls = rig->vehicleType == VehicleType::Quad || rig->vehicleType == VehicleType::Truck;
                    if (pulls && rig->truckTrailer) SetKinematic(rig->truckTrailer->GetGameObject(), false);
                }
            }
            break;
        case TaskType::Wash: {
            if (truckTransform) {
                if (const auto* rig = truckTransform->GetGameObject().GetComponent<CarController>()) SetActive(rig->parkingPoint, true);
            }
            if (driven) SetControl(*driven, false);
            if (!task.vehicleToDrive || !task.startPos) {
                engine::Log::Error("[level] LevelManger: ", which, " needs vehicleToDrive and startPos; no vehicle to wash");
                break;
            }
            engine::GameObject& washed = CloneAt(world, *task.vehicleToDrive, *task.startPos);
            vehicleTransform = washed.GetTransform();
            if (aiContoller) aiContoller->player = washed;
            SetControl(washed, true);
            SetKinematic(washed, false);
            // Off and on again, so its own enable hooks see it as the vehicle now driven.
            washed.SetActive(false);
            washed.SetActive(true);
            SetDirtAlpha(CarDirtMaterial, kFullyDirty);
            break;
        }
        case TaskType::Repair:
            if (rccCamera) {
                if (auto* follow = rccCamera->GetComponent<engine::DrivingCamera>()) follow->followEnabled = false;
            }
            cameraToTask();
            break;
        case TaskType::Fuel:
        case TaskType::Brush:
            break;
        case TaskType::WaterSupply:
            if (rccCamera) {
                if (auto* follow = rccCamera->GetComponent<engine::DrivingCamera>()) follow->followEnabled = false;
            }
            cameraToTask();
            if (ui) {
                SetActive(ui->waterSupplyButton, true);
                SetActive(ui->resetButton, false);
                if (ui->waterFillBar) {
                    ui->waterFillBar->SetFillAmount(0);
                    if (engine::GameObject* bar = ParentOf(ui->waterFillBar.Get())) bar->SetActive(true);
                }
            }
            break;
        case TaskType::Polish: {
            if (!task.vehicleToDrive || !task.startPos) {
                engine::Log::Error("[level] LevelManger: ", which, " needs vehicleToDrive and startPos; nothing to polish");
            } else {
                polishVehicle = CloneAt(world, *task.vehicleToDrive, *task.startPos);
            }
            cameraToTask();
            if (ui) {
                SetActive(ui->polishDragArea, true);
                if (ui->polishBarImage) {
                    ui->polishBarImage->SetFillAmount(0);
                    if (engine::GameObject* bar = ParentOf(ui->polishBarImage.Get())) bar->SetActive(true);
                }
                if (ui->polishHandle) ui->polishHandle->GetGameObject().SetActive(true);
            }
            const PolishVehicleInfo* info = polishVehicle ? polishVehicle->GetComponent<PolishVehicleInfo>() : nullptr;
            polishMat = info ? info->bodyMat : engine::Ref<engine::Material>();
            if (polishVehicle && !polishMat) {
                engine::Log::Error("[level] LevelManger: the polish vehicle '", polishVehicle->Path(),
                                   "' has no PolishVehicleInfo with a bodyMat; its shine will not show");
            }
            paintMatColor = {0, 0, 0, 1};
            if (polishMat) polishMat->SetColor("_ReflectColor", paintMatColor);
            if (ui) SetActive(ui->resetButton, false);
            break;
        }
        case TaskType::InstantiateQuad:
        case TaskType::InstantiateVan:
        case TaskType::InstantiateTruck: {
            if (driven) SetControl(*driven, false);
            engine::GameObject* original =
                task.taskType == TaskType::InstantiateQuad  ? Entry(quadPrefabs, currentQuad, "quadPrefabs", which)
                : task.taskType == TaskType::InstantiateVan ? Entry(vanPrefabs, currentVan, "vanPrefabs", which)
                                                            : Entry(trucksPrefabs, currentTruck, "trucksPrefabs", which);
            if (original && !task.startPos) {
                engine::Log::Error("[level] LevelManger: ", which, " has no startPos; no vehicle is brought");
                original = nullptr;
            }
            if (original) {
                engine::GameObject& brought = CloneAt(world, *original, *task.startPos);
                vehicleTransform = brought.GetTransform();
                if (aiContoller) aiContoller->player = brought;
            }
            // The vehicle is here: the task is over at once, and the next one takes the controls.
            StartNewTask();
            if (std::vector<Task>* tasks = Tasks("StartNewTask"); tasks && currentTask < static_cast<int>(tasks->size())) {
                ApplyControl((*tasks)[static_cast<std::size_t>(currentTask)]);
            }
            return;
        }
        case TaskType::Paint:
            OpenPaintView(task, ui);
            if (ui) SetActive(ui->rcc_canvas, true);
            EnableNPC();
            break;
    }

    if (ui && ui->currentTaskText) {
        if (const char* text = TaskText(task.taskType)) ui->currentTaskText->text = text;
    }
    ApplyControl(task);
}

void LevelManger::ApplyControl(const Task& task) {
    switch (task.controlType) {
        case ControlType::Vehicle: EnableRCCCamera(); break;
        case ControlType::NPC: EnableNPC(); break;
        case ControlType::Charatcer: break;
    }
}

void LevelManger::VehicleParked() {
    std::vector<Task>* tasks = Tasks("VehicleParked");
    if (!tasks || currentTask < 0 || currentTask >= static_cast<int>(tasks->size())) return;
    const Task& task = (*tasks)[static_cast<std::size_t>(currentTask)];
    switch (task.taskType) {
        case TaskType::Wash: {
            if (vehicleTransform) {
                engine::GameObject& vehicle = vehicleTransform->GetGameObject();
                SetControl(vehicle, false);
                SetKinematic(vehicle, true);
                if (task.endPos) SetPose(vehicle, *task.endPos);
            }
            const CarController* rig = truckTransform ? truckTransform->GetGameObject().GetComponent<CarController>() : nullptr;
            if (!rig) {
                engine::Log::Error("[level] LevelManger: a Wash parking without a car-wash truck (CarController); nothing washes");
                break;
            }
            if (rig->washingHandler) {
                rig->washingHandler->SetEnabled(true);
            } else {
                engine::Log::Error("[level] LevelManger: the car-wash truck '", truckTransform->GetGameObject().Path(),
                                   "' has no washingHandler; nothing washes");
            }
            SetActive(rig->parkingPoint, false);
            break;
        }
        case TaskType::Park:
            TaskCompleted();
            break;
        default:
            break;
    }
}

void LevelManger::SetWaterSupply(bool flag) {
    UIManagerObject* ui = UIManagerObject::instance;
    if (flag && ui && ui->waterSupplyButton) {
        if (engine::GameObject* hint = FirstChild(*ui->waterSupplyButton)) hint->SetActive(false);
    }
    isWaterSupplyDown = flag;
    engine::Log::Info("flag si ", flag ? "True" : "False");
    if (std::vector<Task>* tasks = Tasks("SetWaterSupply"); tasks && currentTask >= 0 && currentTask < static_cast<int>(tasks->size())) {
        if (engine::Animator* driver = (*tasks)[static_cast<std::size_t>(currentTask)].driverAnimator.Get()) driver->SetBool("Fill", flag);
    }
}

void LevelManger::WaterFill() {
    UIManagerObject* ui = UIManagerObject::instance;
    if (!ui || !ui->waterFillBar) {
        engine::Log::Error("[level] LevelManger: the water button is held but there is no waterFillBar to fill; let go");
        isWaterSupplyDown = false;
        return;
    }
    engine::Image& bar = *ui->waterFillBar;
    bar.SetFillAmount(bar.FillAmount() + kWaterFillPerSecond * Time().Delta());
    if (bar.FillAmount() < 1 - kFillSlack) return;
    bar.SetFillAmount(0);
    SetActive(ui->waterSupplyButton, false);
    if (levelObjective && currentTask >= 0 && currentTask < static_cast<int>(levelObjective->taskHandler.tasks.size())) {
        if (engine::Animator* driver = levelObjective->taskHandler.tasks[static_cast<std::size_t>(currentTask)].driverAnimator.Get()) {
            driver->SetBool("Fill", false);
        }
    }
    Invoke("TaskCompleted", 2);
    isWaterSupplyDown = false;
}

void LevelManger::DebugKey() {
    const engine::Input* input = engine::Input::Current();
    if (!input || !levelObjective || !input->GetKeyDown("P")) return;
    if (!vehicleTransform) {
        StartGame();
        return;
    }
    const std::vector<Task>& tasks = levelObjective->taskHandler.tasks;
    if (currentTask < 0 || currentTask >= static_cast<int>(tasks.size())) return;
    if (const engine::Transform* end = tasks[static_cast<std::size_t>(currentTask)].endPos.Get()) {
        SetPose(vehicleTransform->GetGameObject(), *end);
    }
}

void LevelManger::OnBeginDragPolishBar() {
    UIManagerObject* ui = UIManagerObject::instance;
    if (ui && ui->polishDragArea) {
        if (engine::GameObject* hint = FirstChild(*ui->polishDragArea)) hint->SetActive(false);
    }
    isDraggingPolishBar = true;
}

void LevelManger::OnDragPolishBar() {
    if (!isDraggingPolishBar) return;
    float fill = 0;
    Guarded("LevelManager-OnDragPolishBar-polishBarImage", [&] {
        UIManagerObject& ui = Need(UIManagerObject::instance, "UIManagerObject.instance");
        engine::Image& bar = Need(ui.polishBarImage.Get(), "UIManagerObject.polishBarImage");
        bar.SetFillAmount(bar.FillAmount() + kPolishPerDrag);
        fill = bar.FillAmount();
        const engine::Vec2 at = PointerOnScreen() + engine::Vec2(polishHandleOffset.x, polishHandleOffset.y);
        PlaceOnScreen(Need(ui.polishHandle.Get(), "UIManagerObject.polishHandle"), at);
        paintMatColor = TowardsWhite(paintMatColor, kPolishPerDrag);
        Need(polishMat.Get(), "polishMat").SetColor("_ReflectColor", paintMatColor);
    });
    Guarded("LevelManager-OnDragPolishBar-completePolishButton", [&] {
        if (fill >= kPolishOfferAt - kFillSlack) {
            Need(Need(UIManagerObject::instance, "UIManagerObject.instance").completePolishButton.Get(),
                 "UIManagerObject.completePolishButton").SetActive(true);
        }
    });
    Guarded("LevelManager-OnDragPolishBar-camObject", [&] {
        if (fill < kPolishDoneAt - kFillSlack) return;
        const auto& info = Need(GetWorld().FindObjectOfType<PolishVehicleInfo>(), "the scene's PolishVehicleInfo");
        Need(info.camObject.Get(), "PolishVehicleInfo.camObject").SetActive(true);
        Need(UIManagerObject::instance, "UIManagerObject.instance").HideGamePlay();
        Invoke("TaskCompleted", 4);
        isDraggingPolishBar = false;
    });
    Guarded("LevelManager-OnDragPolishBar-SoundManager", [&] {
        SoundManager& sound = Need(SoundManager::Instance, "SoundManager.Instance");
        const engine::AudioSource& effects =
            Need(sound.resource ? sound.resource->GetComponent<engine::AudioSource>() : nullptr, "SoundManager's effect source");
        if (!effects.IsPlaying()) sound.PlayOneShotSounds(sound.sprayClip);
    });
}

void LevelManger::OnEndDragPolishBar() {
    isDraggingPolishBar = false;
    if (SoundManager* sound = SoundManager::Instance) sound->StopOneShotClip();
}

void LevelManger::AutoCompletePolish() {
    isDraggingPolishBar = false;
    if (UIManagerObject* ui = Ui("the polish complete button")) {
        if (ui->polishBarImage) ui->polishBarImage->SetFillAmount(1);
        SetActive(ui->completePolishButton, false);
    }
    if (const auto* info = GetWorld().FindObjectOfType<PolishVehicleInfo>()) {
        SetActive(info->camObject, true);
    } else {
        engine::Log::Error("[level] LevelManger: AutoCompletePolish finds no PolishVehicleInfo to show the polished vehicle");
    }
    Invoke("TaskCompleted", 4);
}

void LevelManger::AutoCompletePolishDirt() {
    if (auto* paint = GetWorld().FindObjectOfType<PaintProperties>()) {
        paint->AutoCompletePolish();
    } else {
        engine::Log::Error("[level] LevelManger: AutoCompletePolishDirt finds no PaintProperties in the scene");
    }
    if (UIManagerObject* ui = Ui("the auto-complete button")) SetActive(ui->autoCompletePolish, false);
}

void LevelManger::CallLevelComplete() {
    UIManagerObject* ui = Ui("the coin goal");
    if (!ui) return;
    const int goal = currentLevel >= 0 && currentLevel < static_cast<int>(LevelWiseCoins.size())
                         ? LevelWiseCoins[static_cast<std::size_t>(currentLevel)]
                         : 0;
    if (currentLevel >= static_cast<int>(LevelWiseCoins.size())) {
        engine::Log::Warning("[level] LevelManger: LevelWiseCoins has no goal for ", LevelName(currentLevel), "; none is asked");
    }
    if (coinsCounter < goal) {
        ui->ShowLevelFailAfter(1, "Collect Required Coins in given time.", 4);
    } else {
        ui->ShowLevelCompleteAfter(5);
    }
}

void LevelManger::AddCoins(int coinstoAdd) {
    coinsCounter += coinstoAdd;
    if (coinAdd) coinAdd->text = std::to_string(coinsCounter);
    if (PrefsManager::IsFreeMode()) PrefsManager::SetCoinsValue(PrefsManager::GetCoinsValue() + coinstoAdd);
}

void LevelManger::KillHuman() {
    TotalHuman -= 1;
    UIManagerObject* ui = Ui("the pedestrian counter");
    if (ui) ui->UpdateHumanHitText(TotalHuman, true);
    engine::Log::Info("Kill ho gya ha ");
    if (TotalHuman <= 0 && ui) ui->ShowLevelFailAfter(2, "Beware ! you killed Civillian People.", 3);
}

void LevelManger::UpdateHits() {
    engine::GameObject* vehicle = CurrentPlayer >= 0 && CurrentPlayer < static_cast<int>(selectPlayer.size())
                                      ? selectPlayer[static_cast<std::size_t>(CurrentPlayer)].Get()
                                      : nullptr;
    if (auto* damage = vehicle ? vehicle->GetComponent<DamageManager>() : nullptr) {
        damage->UpdateHealthBar();
    } else {
        engine::Log::Error("[level] LevelManger: UpdateHits finds no DamageManager on selectPlayer[", CurrentPlayer,
                           "]; no hits are added");
    }
    if (SoundManager* sound = SoundManager::Instance) sound->OffPlayTimmerSound();
}

void LevelManger::UpdateHumanHits() {
    if (SoundManager* sound = SoundManager::Instance) sound->OffPlayTimmerSound();
    TotalHuman += kHumanHitsPerVideo;
    if (UIManagerObject* ui = Ui("the pedestrian counter")) ui->UpdateHumanHitText(TotalHuman, false);
}

void LevelManger::MakeNocZero() {
    if (engine::VehicleController* vehicle = engine::VehicleRegistry::Active()) vehicle->nitrous = 0;
}

void LevelManger::ReadyCarWash(int) {
    // The station shows its own process; the body kind is its business.
    SetActive(rccCamera, false);
    SetActive(RccControls, false);
}

void LevelManger::StartTyreProcess() {
    SetActive(rccCamera, false);
    SetActive(RccControls, false);
}

void LevelManger::ReadyCarWashforfuel() {
    SetActive(rccCamera, false);
    SetActive(RccControls, false);
}

void LevelManger::ReadyForPaint() {
    SetActive(rccCamera, false);
    SetActive(RccControls, false);
}

void LevelManger::FinishCarWash() { GiveBackVehicle(nullptr); }

void LevelManger::FinishCarWash(engine::GameObject* position) {
    if (!position) engine::Log::Error("[level] LevelManger: FinishCarWash without a position; the vehicle stays where it was");
    GiveBackVehicle(position);
}

void LevelManger::GiveBackVehicle(engine::GameObject* position) {
    SetActive(rccCamera, true);
    SetActive(RccControls, true);
    engine::GameObject* vehicle = CurrentPlayer >= 0 && CurrentPlayer < static_cast<int>(selectPlayer.size())
                                      ? selectPlayer[static_cast<std::size_t>(CurrentPlayer)].Get()
                                      : nullptr;
    if (!vehicle) {
        engine::Log::Error("[level] LevelManger: a station hands back selectPlayer[", CurrentPlayer, "], which is not there");
        return;
    }
    if (const auto* zones = vehicle->GetComponent<TriggerObject>()) SetActive(zones->coinEffect, false);
    vehicle->SetActive(true);
    if (position) SetPose(*vehicle, position->GetTransform());
    // TODO(objective scenario): ObjectiveHandler.instance->Progressed() moves the scenario on once
    // the objective scenario exists.
}

}  // namespace game

ENGINE_REGISTER(game::LevelManger)
