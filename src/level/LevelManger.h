#pragma once
// The level driver of the gameplay scene. At start-up it reads the game mode, the level number and
// the garage choices from the saved progress and sets the scene up for one of three kinds of run:
// the free-mode map, a scenario level played in the town (an object of the scene), or a task level
// (a template cloned for the run) which begins with the phone call or at once. Everything of a run
// reaches it through `instance`. In a task level it then runs the tasks strictly in order: a
// completion report for the current task (from the vehicle's parking zone, the car-wash truck,
// the paint tracker or its own water and polish mini-games) begins the next one or, for the last,
// asks the UI for the level-complete panel. Any run counts its coins and pedestrian hits here, and
// the service stations take the vehicle from here and hand it back.
#include "level/LevelObjectives.h"
#include "level/PlayerPositionsAll.h"
#include "level/SetRandomPosition.h"
#include "level/Task.h"

#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/core/SchemaFwd.h"
#include "platform/core/Transform.h"
#include "platform/assets/Assets.h"
#include "platform/traffic/TrafficController.h"
#include "platform/ui/Widgets.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class DrivingCamera;
}

namespace game {

class CarController;
class UIManagerObject;

class LevelManger final : public engine::Behaviour {
public:
    static void Describe(engine::Schema<LevelManger>& s);

    static inline LevelManger* instance = nullptr;

    // By level index: the scenario levels' scene objects (0-24), the free-mode map (25), the task
    // levels' templates (26-50).
    std::vector<engine::Ref<engine::GameObject>> Levels;
    std::vector<engine::Ref<engine::GameObject>> Players;  // templates, by SELECTEDPlayer
    std::vector<int> reward;                               // coins, by level index
    std::vector<engine::Ref<engine::GameObject>> selectPlayer;  // this run's vehicles; 0 starts
    std::vector<engine::Ref<engine::GameObject>> quadPrefabs;   // templates of the task levels
    std::vector<engine::Ref<engine::GameObject>> vanPrefabs;
    std::vector<engine::Ref<engine::GameObject>> trucksPrefabs;
    std::vector<engine::Ref<engine::GameObject>> PaintAbleVehicles;  // templates, by SELECTEDPlayerDirt
    engine::Ref<engine::GameObject> CurrentSelectPlayer;
    std::vector<PlayerPositionsAll> playerposition;  // spawn points, by scenario level index
    std::vector<engine::Ref<engine::GameObject>> carPositionFreeMode;  // 0 is the free-mode spawn
    engine::Ref<engine::AudioClip> ticksound;
    int currentLevel = 0;  // level index of this run
    engine::Ref<engine::GameObject> AllCoins;  // parent of every coin of the free-mode map
    engine::Ref<engine::GameObject> hitobject;
    engine::Ref<engine::GameObject> humanhitobject;
    int coinsCounter = 0;  // coins picked up in this run
    engine::Ref<engine::Text> CoinInGamePlay;
    engine::Ref<engine::Text> coinAdd;  // its parent is the free-mode coin HUD
    std::vector<int> LevelWiseCoins;
    engine::Ref<engine::Material> CarDirtMaterial;  // its colour's alpha is how dirty vehicles look
    engine::Ref<engine::Material> soapMat;
    int TotalHuman = 5;  // pedestrian hits still allowed
    std::vector<engine::Ref<engine::Material>> skybox;
    engine::Ref<engine::TrafficController> aiContoller;
    engine::Ref<engine::GameObject> rccCamera;  // the driving camera; also the traffic spawner and intro camera
    engine::Ref<engine::GameObject> RccControls;
    engine::Ref<engine::GameObject> Env;
    engine::Ref<engine::GameObject> thirdPersonControl;
    engine::Ref<engine::GameObject> thirdPersonCamera;
    engine::Ref<engine::GameObject> thirdPersonPlayer;
    int CurrentPlayer = 0;  // index into selectPlayer of the vehicle being driven
    engine::Ref<engine::Image> FillparkImage;
    engine::Ref<engine::Image> FillingStationImage;
    engine::Ref<engine::Image> tyreShopImage;
    engine::Ref<engine::Image> PaintShopImage;
    engine::Ref<engine::Image> WorkShopImage;
    engine::Ref<engine::Image> CarParkImage;
    std::vector<engine::Ref<engine::GameObject>> TpsPositions;  // on-foot spawn poses
    engine::Color colorAlpha{1, 1, 1, 1};
    engine::Ref<LevelObjectives> levelObjective;  // of the cloned task level; empty otherwise
    engine::Ref<engine::GameObject> callGirl;
    engine::Ref<SetRandomPosition> RandomPosition;
    engine::Ref<engine::GameObject> PaintSprey;  // the paint view's tool rig
    engine::Ref<engine::GameObject> paintCamera;
    bool isWaterSupplyDown = false;
    int selectedJob = 0;
    engine::Ref<engine::GameObject> polishVehicle;
    engine::Ref<engine::GameObject> paintVehicle;
    int currentTask = 0;
    bool isDraggingPolishBar = false;
    engine::Ref<engine::Material> polishMat;
    engine::Color paintMatColor{1, 1, 1, 1};
    engine::Vec3 polishHandleOffset{80, 80, 0};  // reference pixels from the pointer
    engine::Ref<engine::Transform> quadTransform;
    engine::Ref<engine::Transform> vanTransform;
    engine::Ref<engine::Transform> truckTransform;
    engine::Ref<engine::Transform> vehicleTransform;  // what is driven in a task level
    int currentQuad = 0;
    int currentVan = 0;
    int currentTruck = 0;

    // Raised when the player climbs into a vehicle.
    static inline engine::Event<> OnDisableObject;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    // The water mini-game's fill, and the debug key P of task levels.
    void Update() override;

    void StartGame();
    void ShowDirtTutorial();
    void DirtIt();
    void EnableNPC();
    void EnableRCCCamera();

    // The current task is done. Reports of Repair, Fuel and Brush tasks end the level when they
    // are its last task and are ignored otherwise.
    void TaskCompleted();
    void StartNewTask();
    // The task-level vehicle has stayed long enough in a parking zone.
    void VehicleParked();
    // A Fuel task is current and not yet served.
    bool WaitsForFuel() const;
    // The task-level vehicle has stayed long enough at a fuel station's entrance: a current Fuel
    // task is done.
    void FuelStationReached();
    // The water button: held (true) and let go (false).
    void SetWaterSupply(bool flag);
    // The polish drag area and its buttons.
    void OnBeginDragPolishBar();
    void OnDragPolishBar();
    void OnEndDragPolishBar();
    void AutoCompletePolish();
    void AutoCompletePolishDirt();
    // A scenario vehicle reached its finish: complete when the level's coin goal is met.
    void CallLevelComplete();
    void AddCoins(int coinstoAdd);
    void KillHuman();
    // The rewards of the hit videos: a further full hit allowance, five more pedestrian hits.
    void UpdateHits();
    void UpdateHumanHits();
    void MakeNocZero();

    // Station arrivals, raised by the vehicles' zones.
    void ReadyCarWash(int cartype);
    void StartTyreProcess();
    void ReadyCarWashforfuel();
    void ReadyForPaint();
    // A station's process ended: the vehicle is back, where it stood or at POSITION.
    void FinishCarWash();
    void FinishCarWash(engine::GameObject* position);

    // Driving and walking (LevelMangerModes.cpp).
    void ChangeToCarMode();
    void ChangeToTps();
    // Puts the character and its camera at TpsPositions[NUMBER], turned like TpsPositions[0], and
    // parks the vehicle just left.
    void SetTpsPosition(int number);
    // The enter-vehicle button: drive selectPlayer[CurrentPlayer].
    void ChangeIntoCar();
    // The end of a scenario level: the vehicle goes and the countdown stops TIME seconds later.
    void MakePlayerDisable(float time);
    void MakeItFalse();
    void RemoveAudioSource();

private:
    // Start-up (LevelManger.cpp).
    void StartFreeMode();
    void StartTaskLevel();
    void StartScenarioLevel();
    // The free-mode and scenario traffic: around selectPlayer[0].
    void TrafficOn();
    void SetIntroCamera(bool intro);
    // Gives the driving camera (and the vehicle registry) VEHICLE's controller.
    void FollowVehicle(engine::GameObject& vehicle);
    void RingThePhone();
    engine::Routine PhoneRoutine();
    engine::Routine CoinRefresh();

    // The start of play of a task level, by startingVehicleType (LevelMangerStart.cpp). Each
    // returns the vehicle it cloned, or null.
    engine::GameObject* StartQuad();
    engine::GameObject* StartVan();
    engine::GameObject* StartTruck();
    engine::GameObject* StartCar();
    // The paint start: the paint view is the whole of play.
    void StartOtherVehicle(Task& first);
    engine::GameObject* StartFromTemplate(const std::vector<engine::Ref<engine::GameObject>>& templates, int index,
                                          const char* listName, engine::Ref<engine::Transform>& remembered);
    // A first Wash task: the car-wash truck stands ready; returns the clone to wash, or null.
    engine::GameObject* StartAtMobileWash(Task& first);
    // The common part of both paint starts: the paintable clone, its tool and the paint camera.
    void OpenPaintView(Task& task, UIManagerObject* ui);

    // The task sequence (LevelMangerTasks.cpp).
    // The tasks of this run, or null (with an error naming FORWHAT) outside a task level.
    std::vector<Task>* Tasks(const char* forWhat);
    void BeginTask(Task& task);
    void BeginPark(Task& task);
    void BeginWash(Task& task);
    void BeginRepair(Task& task, UIManagerObject* ui);
    void BeginFuel(Task& task);
    void BeginWaterSupply(Task& task, UIManagerObject* ui);
    void BeginPolish(Task& task, UIManagerObject* ui);
    void BeginBrush(Task& task, UIManagerObject* ui);
    // The water button and its bar, emptied: what the water, repair and brush tasks are worked with.
    void ShowWorkButton(UIManagerObject* ui);
    void BeginInstantiateQuad(Task& task);
    void BeginInstantiateVan(Task& task);
    void BeginInstantiateTruck(Task& task);
    void BeginPaint(Task& task, UIManagerObject* ui);
    // The instantiate tasks: TEMPLATES[INDEX] becomes the driven vehicle and the next task begins.
    void BringVehicle(const Task& task, const std::vector<engine::Ref<engine::GameObject>>& templates, int index,
                      const char* listName);
    // "task 2 (Polish) of level 31 (index 30)", for messages.
    std::string TaskName(const Task& task) const;
    void CameraToTask(const Task& task);
    // Writes TASK's line to the UI's task plate (the Instantiate tasks have none of their own).
    void ShowTaskText(const Task& task);
    void ApplyControl(const Task& task);
    engine::GameObject* TaskObject(const Task& task) const;
    void DebugKey();
    engine::Routine ParkingRoutine();
    engine::Routine PolishRoutine();
    static void ResetTrailer(const CarController& rig);

    // The water and polish mini-games (LevelMangerMiniGames.cpp).
    void WaterFill();

    // Coins, hits and the stations (LevelMangerRun.cpp).
    void GiveBackVehicle(engine::GameObject* position);

    // Shared by the parts above (LevelManger.cpp).
    // Entry INDEX of LIST, or null with an error naming the list and what asked for the entry.
    static engine::GameObject* Entry(const std::vector<engine::Ref<engine::GameObject>>& list, int index,
                                     const char* listName, const std::string& forWhat);
    engine::GameObject& CloneAt(const engine::GameObject& original, const engine::Transform& pose);
    static void SetKinematic(engine::GameObject& object, bool kinematic);
    static void SetControl(engine::GameObject& vehicle, bool control);
    static void SetPose(engine::GameObject& object, const engine::Transform& pose);
    // The car-wash truck is authored at road scale; the wash level shows it larger.
    static void ScaleUpWashTruck(engine::GameObject& truck);
    // Every vehicle fully dirty; WRITTEN, when given, receives the colour written.
    void MakeVehiclesDirty(engine::GameObject* vehicle, engine::Color* written = nullptr);
    // The gameplay UI, or null with an error naming FORWHAT.
    static UIManagerObject* Ui(const char* forWhat);
    static std::string LevelName(int index);
    engine::GameObject* DrivenVehicle() const;
    engine::DrivingCamera* CameraFollow() const;
    // A guarded step: a failure inside it (Fail, or a missing object through Need) is reported to
    // the analytics under PLACE, and play goes on with the next step.
    static void Guarded(const char* place, const std::function<void()>& step);
    [[noreturn]] static void Fail(const std::string& failure);
    template <typename T>
    static T& Need(T* object, const std::string& what) {
        if (!object) Fail(what + " is missing");
        return *object;
    }
};

}  // namespace game
