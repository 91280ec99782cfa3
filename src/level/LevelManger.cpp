/*
 * Sets up a run from the saved progress and holds the helpers shared with the driver's other
 * parts. Start publishes the instance, then branches: free mode and scenario levels clone the
 * chosen vehicle into selectPlayer and give it to the driving camera and the traffic, while a task
 * level clones its template and keeps the clone's LevelObjectives for the task sequence. Scene
 * lists indexed by saved values are read through Entry, which logs a bad index or empty slot and
 * returns null, so callers must test what they get. Station arrivals come in through
 * TriggerObject's events.
 */
#include "level/LevelManger.h"

#include "level/CutSceneCamera.h"
#include "level/LevelNumbering.h"
#include "level/TriggerObject.h"
#include "level/VehicleLayers.h"
#include "progress/Data.h"
#include "progress/PrefsManager.h"
#include "progress/SoundManager.h"
#include "ui/MiniMap.h"
#include "ui/UIManagerObject.h"
#include "world/CreateAI.h"

#include "platform/core/Log.h"
#include "platform/core/Schema.h"
#include "platform/core/World.h"
#include "platform/physics/Physics.h"
#include "platform/vehicle/Vehicle.h"

#include <stdexcept>
#include <string>

// The level driver's fields, hooks and start-up, and the steps its other parts share. The start of
// play is in LevelMangerStart.cpp, the task sequence in LevelMangerTasks.cpp, the water and polish
// mini-games in LevelMangerMiniGames.cpp, coins, hits and the stations in LevelMangerRun.cpp.

namespace game {
namespace {

// The pause before each refill of the free-mode coins, the first one included.
constexpr float kCoinRefreshSeconds = 8;
// The car-wash truck is authored at road scale; the wash level shows it larger.
constexpr float kWashTruckScale = 1.35f;
// How fully dirty a vehicle looks: the alpha of the shared dirt overlay.
constexpr float kFullyDirty = 1.0f;

// What a guarded step throws when an object it needs is not there.
class MissingObject : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace

// Start-up also calls ShowDirtTutorial and DirtIt by their text through Invoke, so renaming either
// method means changing the string here and at that call together.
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
        // Both forms under the one name: a call with a position picks the second.
        .Method("FinishCarWash", static_cast<void (LevelManger::*)()>(&LevelManger::FinishCarWash))
        .Method("FinishCarWash", static_cast<void (LevelManger::*)(engine::GameObject*)>(&LevelManger::FinishCarWash))
        .Method("ChangeToCarMode", &LevelManger::ChangeToCarMode)
        .Method("ChangeToTps", &LevelManger::ChangeToTps)
        .Method("SetTpsPosition", &LevelManger::SetTpsPosition)
        .Method("ChangeIntoCar", &LevelManger::ChangeIntoCar)
        .Method("MakePlayerDisable", &LevelManger::MakePlayerDisable)
        .Method("MakeItFalse", &LevelManger::MakeItFalse)
        .Method("RemoveAudioSource", &LevelManger::RemoveAudioSource)
        .Singleton(&LevelManger::instance);
}

// The events are static members of TriggerObject and outlive any one driver, so each subscription
// made here needs its match in OnDisable. Paint shop and workshop arrivals share ReadyForPaint,
// which takes no argument and so cannot tell from the call which of the two was raised.
void LevelManger::OnEnable() {
    TriggerObject::OnCarWashPark.Subscribe(this, &LevelManger::ReadyCarWash);
    TriggerObject::OnTypeShopPark.Subscribe(this, &LevelManger::StartTyreProcess);
    TriggerObject::OnCarParkForFuel.Subscribe(this, &LevelManger::ReadyCarWashforfuel);
    TriggerObject::OnPaintShopPark.Subscribe(this, &LevelManger::ReadyForPaint);
    TriggerObject::OnWorkShopPark.Subscribe(this, &LevelManger::ReadyForPaint);
}

// Has to mirror OnEnable entry by entry: a subscription left behind would still call this driver
// while it is disabled or after it is gone.
void LevelManger::OnDisable() {
    TriggerObject::OnCarWashPark.Unsubscribe(this, &LevelManger::ReadyCarWash);
    TriggerObject::OnTypeShopPark.Unsubscribe(this, &LevelManger::StartTyreProcess);
    TriggerObject::OnCarParkForFuel.Unsubscribe(this, &LevelManger::ReadyCarWashforfuel);
    TriggerObject::OnPaintShopPark.Unsubscribe(this, &LevelManger::ReadyForPaint);
    TriggerObject::OnWorkShopPark.Unsubscribe(this, &LevelManger::ReadyForPaint);
}

void LevelManger::OnDestroy() {
    // Another driver may have put itself in instance by the time this one is destroyed, and
    // clearing the pointer without the test would cut the run off from it.
    if (instance == this) instance = nullptr;
}

void LevelManger::Update() {
    // The fill advances once per frame for as long as the flag is set; the debug key is polled on
    // every frame regardless.
    if (isWaterSupplyDown) WaterFill();
    DebugKey();
}

void LevelManger::Start() {
    coinsCounter = 0;
    CurrentPlayer = 0;
    // Published before any level object is activated or cloned, because those objects reach the
    // driver through this pointer.
    instance = this;
    engine::SetActive(Env, true);

    // Decided before the stored level number is read: free mode uses its own fixed index, so the
    // stored level has no influence on it.
    if (PrefsManager::IsFreeMode()) {
        StartFreeMode();
        return;
    }
    // The parent is switched rather than the text, which takes the whole counter off the screen;
    // StartFreeMode switches the same parent on.
    if (engine::GameObject* coinHud = engine::ParentOf(coinAdd.Get())) coinHud->SetActive(false);
    engine::SetActive(AllCoins, false);
    const int level = PrefsManager::GetCurrentLevel();
    // The stored level counts from 1 and the index from 0, as LevelName shows when it turns index
    // 30 back into level 31. The set-up below and the other parts look things up by this index, so
    // it has to be set before either branch starts.
    currentLevel = LevelNumbering::IndexOf(level);
    if (level < 1) engine::Log::Warning("[level] LevelManger: stored LEVEL ", level, " is below 1; playing level 1");

    if (LevelNumbering::IsTaskLevel(currentLevel)) {
        StartTaskLevel();
    } else {
        StartScenarioLevel();
    }
}

// A missing vehicle template or spawn does not stop the set-up: it is logged, and the map, coins,
// traffic and clock still start.
void LevelManger::StartFreeMode() {
    currentLevel = LevelNumbering::kFreeModeIndex;
    engine::SetActive(AllCoins, true);
    if (engine::GameObject* map = Entry(Levels, LevelNumbering::kFreeModeIndex, "Levels", "the free-mode map")) {
        map->SetActive(true);
    }
    if (engine::GameObject* coinHud = engine::ParentOf(coinAdd.Get())) coinHud->SetActive(true);
    engine::SetActive(hitobject, false);
    engine::SetActive(humanhitobject, false);

    const int choice = PrefsManager::GetSelectedPlayerValue();
    engine::GameObject* vehicle = Entry(Players, choice, "Players", "SELECTEDPlayer " + std::to_string(choice));
    engine::GameObject* spawn = Entry(carPositionFreeMode, 0, "carPositionFreeMode", "the free-mode spawn");
    if (vehicle && spawn) {
        // The list is only grown, so that slot 0 exists before it is written; entries already in
        // later slots stay.
        if (selectPlayer.empty()) selectPlayer.resize(1);
        engine::GameObject& clone = CloneAt(*vehicle, spawn->GetTransform());
        selectPlayer[0] = clone;
        FollowVehicle(clone);
    } else {
        engine::Log::Error("[level] LevelManger: the free-mode run starts without a vehicle");
    }

    StartRoutine(CoinRefresh());
    // Comes after the clone is stored, because TrafficOn takes the traffic's player from
    // selectPlayer[0].
    TrafficOn();
    engine::SetActive(callGirl, false);
    SetIntroCamera(false);
    if (UIManagerObject* ui = Ui("the clock")) ui->ShowTimer();
}

// Refills run on a fixed beat and not per coin: one picked up at second 7 is back at second 8, one
// picked up at second 9 only at second 16. The loop has no exit of its own.
engine::Routine LevelManger::CoinRefresh() {
    for (;;) {
        co_await engine::WaitSeconds{kCoinRefreshSeconds};
        // Continuing leads back through the wait, so an empty AllCoins does not make this a loop
        // without a pause, and the refills resume if it is set later.
        if (!AllCoins) continue;
        // Picked-up coins were only deactivated, so bringing every child back refills the map.
        for (engine::Transform* coin : AllCoins->GetTransform().Children()) coin->GetGameObject().SetActive(true);
    }
}

void LevelManger::TrafficOn() {
    if (aiContoller) {
        // The player is assigned before the object is activated, so the controller already has its
        // vehicle when it starts. If selectPlayer is empty, an empty ref replaces whatever player
        // was set before.
        aiContoller->player = selectPlayer.empty() ? engine::Ref<engine::GameObject>() : selectPlayer[0];
        aiContoller->GetGameObject().SetActive(true);
    }
    if (rccCamera) {
        if (auto* spawner = rccCamera->GetComponent<CreateAI>()) spawner->SetEnabled(true);
    }
}

// Both components sit on the one rccCamera object, so they get opposite values and do not steer it
// at the same time. Following is switched by its own flag, the intro camera by enabling the
// component.
void LevelManger::SetIntroCamera(bool intro) {
    if (!rccCamera) return;
    if (auto* follow = rccCamera->GetComponent<engine::DrivingCamera>()) follow->followEnabled = !intro;
    if (auto* lookAt = rccCamera->GetComponent<CutSceneCamera>()) lookAt->SetEnabled(intro);
}

// Makes one vehicle the target of the registry, the mini-map and the driving camera together.
// Without a VehicleController it returns before the first of them, so all three keep their
// previous target; without a camera the first two are still updated.
void LevelManger::FollowVehicle(engine::GameObject& vehicle) {
    auto* controller = vehicle.GetComponent<engine::VehicleController>();
    if (!controller) {
        engine::Log::Error("[level] LevelManger: the vehicle '", vehicle.Path(), "' has no VehicleController to drive");
        return;
    }
    engine::VehicleRegistry::SetActive(controller);
    MiniMap::Follow(vehicle);
    if (!rccCamera) return;
    if (auto* follow = rccCamera->GetComponent<engine::DrivingCamera>()) {
        follow->SetTarget(controller);
        // Places the camera at the new target at once, so that it does not travel there from
        // wherever it stood.
        follow->SnapToTarget();
    }
}

// Ends in one of two ways: level mode 2 goes straight into StartGame, any other mode opens the
// phone call and leaves the rest to PhoneRoutine. A missing template or LevelObjectives returns
// before both, so play does not begin.
void LevelManger::StartTaskLevel() {
    engine::GameObject* level = Entry(Levels, currentLevel, "Levels", LevelName(currentLevel));
    if (!level) {
        engine::Log::Error("[level] LevelManger: ", LevelName(currentLevel), " has no template; nothing is set up");
        return;
    }
    engine::GameObject& clone = GetWorld().Instantiate(*level);
    clone.SetActive(true);
    // Read from the clone and not from the template, so the tasks worked through belong to this
    // run alone. The component has to be on the root object.
    levelObjective = clone.GetComponent<LevelObjectives>();
    if (!levelObjective) {
        engine::Log::Error("[level] LevelManger: the template of ", LevelName(currentLevel), " ('", level->Name(),
                           "') has no LevelObjectives on its root; nothing is set up");
        return;
    }
    SetIntroCamera(true);

    if (PrefsManager::GetLevelMode() == 2) {
        // Queued before StartGame but due a second later, so the tutorial appears once play has
        // been set up.
        if (currentLevel == LevelNumbering::kFirstManualWashIndex) Invoke("ShowDirtTutorial", 1);
        StartGame();
        return;
    }

    // The phone-call intro of the mobile car wash.
    if (UIManagerObject* ui = Ui("the phone call")) {
        engine::SetActive(ui->conversationPanel, true);
        ui->HideGamePlay();
    }
    // The object is activated in any case; only the placement needs both the caller and the
    // camera.
    if (RandomPosition) {
        RandomPosition->GetGameObject().SetActive(true);
        if (callGirl && rccCamera) RandomPosition->SetPostionNow(callGirl->GetTransform(), rccCamera->GetTransform());
    }
    StartRoutine(PhoneRoutine());
}

// The log line comes first, so a ring can be traced even when there is no SoundManager to play it.
void LevelManger::RingThePhone() {
    engine::Log::Info("[level] the phone rings");
    if (SoundManager* sound = SoundManager::Instance) sound->PlayOneShotSounds(sound->phoneRingClip);
}

// Counted from its start, the phone rings at 1 and 2 seconds and the conversation opens at 3.
// Without the UI the routine ends there and the conversation does not open.
engine::Routine LevelManger::PhoneRoutine() {
    co_await engine::WaitSeconds{1};
    RingThePhone();
    co_await engine::WaitSeconds{1};
    RingThePhone();
    co_await engine::WaitSeconds{1};
    if (UIManagerObject* ui = Ui("the conversation")) {
        engine::SetActive(ui->nextConversationButton, true);
        ui->NextInConversation();
    }
}

// Clones the chosen vehicle once for each spawn point, all from the same template, and gives the
// one in slot 0 to the camera and the traffic. Indexes 6 and 7 go through the same set-up and are
// then switched to walking, so the parking steps at the end undo part of what came before.
void LevelManger::StartScenarioLevel() {
    engine::SetActive(callGirl, false);
    SetIntroCamera(false);
    if (engine::GameObject* level = Entry(Levels, currentLevel, "Levels", LevelName(currentLevel))) level->SetActive(true);

    const int choice = PrefsManager::GetSelectedPlayerValue();
    engine::GameObject* vehicle = Entry(Players, choice, "Players", "SELECTEDPlayer " + std::to_string(choice));
    const PlayerPositionsAll* spawns = nullptr;
    // Indexed by level index, so level 9 (index 8) needs a list of at least 9 entries. Otherwise
    // spawns stays null and no vehicle is cloned.
    if (currentLevel < static_cast<int>(playerposition.size())) {
        spawns = &playerposition[static_cast<std::size_t>(currentLevel)];
    } else {
        engine::Log::Error("[level] LevelManger: playerposition has no spawn points for ", LevelName(currentLevel),
                           " (it holds ", playerposition.size(), ")");
    }
    if (vehicle && spawns) {
        const std::size_t count = spawns->AllPosition.size();
        // Grown but not shrunk: with 2 spawn points and a list of 3, slot 2 keeps what it held,
        // and the parking loop below visits it too. An empty spawn point likewise leaves its slot
        // as it was.
        if (selectPlayer.size() < count) selectPlayer.resize(count);
        for (std::size_t i = 0; i < count; ++i) {
            const engine::Transform* point = spawns->AllPosition[i].Get();
            if (!point) {
                engine::Log::Error("[level] LevelManger: spawn point ", i, " of ", LevelName(currentLevel), " is empty");
                continue;
            }
            selectPlayer[i] = CloneAt(*vehicle, *point);
        }
        // If the first spawn point is empty, slot 0 can still be null, and then no vehicle is
        // given to the camera.
        if (count > 0 && selectPlayer[0]) FollowVehicle(*selectPlayer[0]);
    }
    if (!vehicle || !spawns) engine::Log::Error("[level] LevelManger: ", LevelName(currentLevel), " starts without a vehicle");
    TrafficOn();
    if (UIManagerObject* ui = Ui("the clock")) ui->ShowTimer();

    // Levels 7 and 8 begin on foot, beside vehicles that wait parked.
    if (currentLevel != 6 && currentLevel != 7) return;
    for (std::size_t i = 0; i < selectPlayer.size(); ++i) {
        engine::GameObject* parked = selectPlayer[i].Get();
        if (!parked) continue;
        if (auto* controller = parked->GetComponent<engine::VehicleController>()) controller->SetEnabled(false);
        // With the controller disabled and the body kinematic, neither driving input nor physics
        // forces move the parked vehicle.
        SetKinematic(*parked, true);
        // Level 8 shows only the vehicle in slot 0 at first; with three vehicles, those in slots 1
        // and 2 are switched off here.
        if (currentLevel == 7 && i > 0) parked->SetActive(false);
    }
    // Walking mode is entered before the poses are written, so the start position set below comes
    // last.
    ChangeToTps();
    // Level 7 starts at TpsPositions[0] and level 8 at TpsPositions[3], so the list needs at least
    // 4 entries for level 8.
    const int tpsIndex = currentLevel == 6 ? 0 : 3;
    engine::GameObject* onFoot = Entry(TpsPositions, tpsIndex, "TpsPositions", "the on-foot start of " + LevelName(currentLevel));
    if (onFoot) {
        const engine::Transform& pose = onFoot->GetTransform();
        // The character and its camera go to the same point. Level 7 also turns both to the pose's
        // rotation, while level 8 sets the position only and leaves them facing as they were.
        for (engine::GameObject* walker : {thirdPersonPlayer.Get(), thirdPersonCamera.Get()}) {
            if (!walker) continue;
            if (currentLevel == 6) {
                SetPose(*walker, pose);
            } else {
                walker->GetTransform().SetPosition(pose.Position());
            }
        }
    }
    // The short delay lets Start return first, so DirtIt runs once the vehicles are cloned and
    // parked and the character is placed.
    if (currentLevel == 6) Invoke("DirtIt", 0.1f);
}

// Indexes come from the saved progress, so a garage choice or a level number can point past the
// scene's lists.
engine::GameObject* LevelManger::Entry(const std::vector<engine::Ref<engine::GameObject>>& list, int index,
                                       const char* listName, const std::string& forWhat) {
    // With 3 entries, indexes 0 to 2 pass, while -1 and 3 are logged and give null. A slot within
    // range can still hold an empty ref, which gets its own message below, so the log tells a bad
    // saved index from a gap in the scene.
    if (index < 0 || index >= static_cast<int>(list.size())) {
        engine::Log::Error("[level] LevelManger: ", listName, " has no entry ", index, " for ", forWhat, " (it holds ",
                           list.size(), ")");
        return nullptr;
    }
    engine::GameObject* entry = list[static_cast<std::size_t>(index)].Get();
    if (!entry) engine::Log::Error("[level] LevelManger: ", listName, "[", index, "] is empty (wanted for ", forWhat, ")");
    return entry;
}

// Only position and rotation are taken from the pose; its scale is not passed on.
engine::GameObject& LevelManger::CloneAt(const engine::GameObject& original, const engine::Transform& pose) {
    return GetWorld().Instantiate(original, pose.Position(), pose.Rotation());
}

// An object without a Rigidbody is left alone, so callers need not test for one.
void LevelManger::SetKinematic(engine::GameObject& object, bool kinematic) {
    if (auto* body = object.GetComponent<engine::Rigidbody>()) body->isKinematic = kinematic;
}

// Changes only the control flag; the controller stays enabled or disabled as it was, unlike in the
// scenario start, where parking disables the component itself.
void LevelManger::SetControl(engine::GameObject& vehicle, bool control) {
    if (auto* controller = vehicle.GetComponent<engine::VehicleController>()) controller->canControl = control;
}

void LevelManger::SetPose(engine::GameObject& object, const engine::Transform& pose) {
    object.GetTransform().SetPositionAndRotation(pose.Position(), pose.Rotation());
}

// The new scale is uniform and comes from x alone: a truck at x = 2 ends at 2.7 on all three axes,
// whatever y and z were. It multiplies the current scale, so a second call on the same truck would
// bring it to about 1.82 times its first size; call it once per clone.
void LevelManger::ScaleUpWashTruck(engine::GameObject& truck) {
    const float scale = truck.GetTransform().LocalScale().x * kWashTruckScale;
    truck.GetTransform().SetLocalScale({scale, scale, scale});
}

// Only the alpha is replaced; red, green and blue stay as the material has them. Without
// CarDirtMaterial it returns early and leaves the written colour untouched, so a caller that
// passes one must give it a usable value beforehand.
void LevelManger::MakeVehiclesDirty(engine::GameObject* vehicle, engine::Color* written) {
    if (!CarDirtMaterial) return;
    engine::Color color = CarDirtMaterial->GetColor("_Color");
    color.a = kFullyDirty;
    layers::Set(vehicle, CarDirtMaterial, color);
    if (written) *written = color;
}

// The error is logged here but null is still returned, so each caller has to test the result and
// skip its UI step.
UIManagerObject* LevelManger::Ui(const char* forWhat) {
    if (!UIManagerObject::instance) {
        engine::Log::Error("[level] LevelManger: no UIManagerObject in the scene for ", forWhat, "; that UI step is skipped");
    }
    return UIManagerObject::instance;
}

// Gives both countings, so index 30 reads "level 31 (index 30)" and a message can be matched to
// the saved level as well as to the list slot.
std::string LevelManger::LevelName(int index) {
    return "level " + std::to_string(index + 1) + " (index " + std::to_string(index) + ")";
}

// Goes by vehicleTransform alone and does not look into selectPlayer, so the vehicles cloned for
// free mode and scenario levels are not found through it.
engine::GameObject* LevelManger::DrivenVehicle() const {
    return vehicleTransform ? &vehicleTransform->GetGameObject() : nullptr;
}

// Null stands for a missing camera object as well as for one without the component; callers cannot
// tell the two apart.
engine::DrivingCamera* LevelManger::CameraFollow() const {
    return rccCamera ? rccCamera->GetComponent<engine::DrivingCamera>() : nullptr;
}

// The guarded steps of the task sequence and of the polish bar report a missing object to the
// analytics ("Excaption", with the step's place) and go on with the next step: one broken task
// object must not stop the level.
void LevelManger::Guarded(const char* place, const std::function<void()>& step) {
    // Whatever the step did before it threw stays done, and the rest of that step is skipped.
    // MissingObject is caught here as a std::exception; a thrown type not derived from that would
    // pass through.
    try {
        step();
    } catch (const std::exception& failure) {
        engine::Log::Warning("[level] LevelManger: ", place, ": ", failure.what(), "; reported, and play goes on");
        Data::SendExcaptionName(place, failure.what());
    }
}

// MissingObject is local to this source file, so the other parts raise it through Fail or Need.
// Call them only inside a step run by Guarded, since no other code here catches the exception.
void LevelManger::Fail(const std::string& failure) { throw MissingObject(failure); }

}  // namespace game

ENGINE_REGISTER(game::LevelManger)
