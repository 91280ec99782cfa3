#include "level/LevelManger.h"

#include "level/CarController.h"
#include "level/CutSceneCamera.h"
#include "level/LevelNumbering.h"
#include "level/TriggerObject.h"
#include "progress/PrefsManager.h"
#include "progress/SoundManager.h"
#include "tools/PaintProperties.h"
#include "tools/ToolsManager.h"
#include "ui/UIManagerObject.h"
#include "world/CreateAI.h"

#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/Physics.h"
#include "platform/vehicle/Vehicle.h"

#include <string>

namespace game {
namespace {

// How fully dirty a vehicle looks: the alpha of the shared dirt overlay.
constexpr float kFullyDirty = 1.0f;
// The mobile car-wash truck is authored at road scale; the wash level shows it larger.
constexpr float kWashTruckScale = 1.35f;
constexpr float kCoinRefreshSeconds = 8;

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}

engine::GameObject* ParentOf(const engine::Component* component) {
    if (!component) return nullptr;
    engine::Transform* parent = component->GetTransform().Parent();
    return parent ? &parent->GetGameObject() : nullptr;
}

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
    if (ui) {
        ui->ShowDialogAfter(first.taskDetail, 0);
        if (ui->paintProgressBar) {
            if (engine::GameObject* bar = ParentOf(ui->paintProgressBar.Get())) bar->SetActive(true);
            ui->paintProgressBar->SetFillAmount(0);
        }
    }

    const int choice = PrefsManager::GetDirtSelectedPlayerValue();
    engine::GameObject* paintable =
        Entry(PaintAbleVehicles, choice, "PaintAbleVehicles", "SELECTEDPlayerDirt " + std::to_string(choice));
    if (paintable && !first.startPos) {
        engine::Log::Error("[level] LevelManger: the first task of ", LevelName(currentLevel), " has no startPos; no vehicle to paint");
        paintable = nullptr;
    }
    if (paintable) {
        first.vehicleToDrive = *paintable;
        engine::GameObject& clone = CloneAt(GetWorld(), *paintable, *first.startPos);
        paintVehicle = clone;
        SetActive(PaintSprey, true);
        if (auto* paint = clone.GetComponent<PaintProperties>()) {
            paint->SetBodyColorNow(first.paintType);
        } else {
            engine::Log::Error("[level] LevelManger: the paintable vehicle '", clone.Path(), "' has no PaintProperties on its root");
        }
    } else {
        SetActive(PaintSprey, true);
    }
    if (paintCamera && first.startPos) {
        paintCamera->GetTransform().SetPositionAndRotation(first.startPos->Position(), first.startPos->Rotation());
    }
    if (PaintSprey) {
        if (auto* tools = PaintSprey->GetComponent<ToolsManager>()) {
            tools->SetTool(first.paintType);
        } else {
            engine::Log::Error("[level] LevelManger: PaintSprey '", PaintSprey->Path(), "' has no ToolsManager; no tool in hand");
        }
    }
    SetActive(rccCamera, false);
    SetActive(paintCamera, true);
    if (aiContoller) aiContoller->GetGameObject().SetActive(false);
    SetActive(Env, false);
    if (ui) {
        engine::Transform* mapHud = ui->miniMap ? ui->miniMap->GetTransform().Parent() : nullptr;
        if (mapHud) mapHud->GetGameObject().SetActive(false);
    }
    EnableNPC();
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

void LevelManger::ReadyCarWash(int) { engine::Log::Info("[level] ReadyCarWash not handled yet"); }
void LevelManger::StartTyreProcess() { engine::Log::Info("[level] StartTyreProcess not handled yet"); }
void LevelManger::ReadyCarWashforfuel() { engine::Log::Info("[level] ReadyCarWashforfuel not handled yet"); }
void LevelManger::ReadyForPaint() { engine::Log::Info("[level] ReadyForPaint not handled yet"); }

}  // namespace game

ENGINE_REGISTER(game::LevelManger)
