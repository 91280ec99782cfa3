// The start of play of a task level (LevelManger's StartGame): the starting vehicle by the level's
// startingVehicleType, the mobile car wash of a first Wash task, the paint start, and the calls
// that hand the controls between the driving camera and the task views.
#include "level/LevelManger.h"

#include "level/CarController.h"
#include "level/CutSceneCamera.h"
#include "level/LevelObjectives.h"
#include "progress/PrefsManager.h"
#include "progress/SoundManager.h"
#include "tools/PaintProperties.h"
#include "tools/ToolsManager.h"
#include "ui/UIManagerObject.h"
#include "world/CreateAI.h"

#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/vehicle/Vehicle.h"

#include <string>

namespace game {

// Sets up the first task directly, without StartNewTask. It clears the cut scene, makes the
// starting vehicle, records it, and then gives it to the camera and the UI. A level without
// objectives or tasks is left before anything changes.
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
    // Set before the vehicles are made, because the set-up below names the task by this index in
    // its messages and starts from tasks[0].
    currentTask = 0;
    Task& first = tasks[0];
    // The first task is set up here rather than begun, but the player still needs to read it.
    ShowTaskText(first);

    if (SoundManager* sound = SoundManager::Instance) sound->PlayAudio(sound->BgSound);
    engine::SetActive(callGirl, false);
    if (rccCamera) {
        // The cut-scene component sits on the same object as the driving camera, so it is disabled
        // before play begins.
        if (auto* lookAt = rccCamera->GetComponent<CutSceneCamera>()) lookAt->SetEnabled(false);
    }
    engine::SetActive(first.taskObj, true);

    engine::GameObject* starting = nullptr;
    const VehicleType kind = levelObjective->taskHandler.startingVehicleType;
    switch (kind) {
        case VehicleType::Quad: starting = StartQuad(); break;
        case VehicleType::Van: starting = StartVan(); break;
        case VehicleType::Truck: starting = StartTruck(); break;
        case VehicleType::Car: starting = StartCar(); break;
        // A paint start has no vehicle to drive and opens its own view. Returning here skips the
        // driving set-up below, which would turn the traffic and the driving camera back on.
        case VehicleType::OtherVehicle: StartOtherVehicle(first); return;
    }
    if (first.taskType == TaskType::Wash) {
        // The vehicle to wash takes over as the one to drive. If it cannot be made, the vehicle
        // from the switch, if there is one, stays.
        if (engine::GameObject* washed = StartAtMobileWash(first)) starting = washed;
    }

    if (!starting) {
        engine::Log::Error("[level] LevelManger: ", LevelName(currentLevel), " starts with startingVehicleType ",
                           kind == VehicleType::Car ? "Car" : "a vehicle that could not be cloned",
                           " and no Wash first task, so there is no vehicle to drive; play begins without one");
    } else {
        // The list may be empty in a task level, and slot 0 must exist before it is assigned.
        if (selectPlayer.empty()) selectPlayer.resize(1);
        selectPlayer[0] = *starting;
        // StartNewTask holds this vehicle still between tasks, a finished Wash removes it, and
        // DebugKey takes an empty value to mean that play has not started.
        vehicleTransform = starting->GetTransform();
    }
    if (aiContoller) aiContoller->GetGameObject().SetActive(true);
    if (rccCamera) {
        if (auto* spawner = rccCamera->GetComponent<CreateAI>()) spawner->SetEnabled(true);
    }

    if (starting) {
        // A vehicle from a template is still at the pose it was cloned with, so it goes to the
        // task's start before the camera is told to follow it.
        if (first.startPos) SetPose(*starting, *first.startPos);
        if (engine::DrivingCamera* follow = CameraFollow()) follow->followEnabled = true;
        FollowVehicle(*starting);
    }

    if (UIManagerObject* ui = Ui("the start of play")) ui->StartMobileWashGame();
}

// This and the two starts below differ in the template list, the chosen index and the member that
// remembers the clone.
engine::GameObject* LevelManger::StartQuad() { return StartFromTemplate(quadPrefabs, currentQuad, "quadPrefabs", quadTransform); }

engine::GameObject* LevelManger::StartVan() { return StartFromTemplate(vanPrefabs, currentVan, "vanPrefabs", vanTransform); }

engine::GameObject* LevelManger::StartTruck() {
    return StartFromTemplate(trucksPrefabs, currentTruck, "trucksPrefabs", truckTransform);
}

// The first task brings the car (a wash), or the level has none.
engine::GameObject* LevelManger::StartCar() { return nullptr; }

// The start for levels whose first job is painting: the details and timer are shown, the paint
// view opens, and traffic, surroundings and map are hidden since nobody drives.
void LevelManger::StartOtherVehicle(Task& first) {
    UIManagerObject* ui = Ui("the paint start");
    if (ui) {
        ui->ShowDialogAfter(first.taskDetail, 0);
        ui->ShowTimer();
    }
    OpenPaintView(first, ui);
    if (aiContoller) aiContoller->GetGameObject().SetActive(false);
    engine::SetActive(Env, false);
    if (ui) {
        // The map's parent is hidden and not just the map, so what surrounds it in the HUD goes
        // too. A map without a parent is left alone.
        engine::Transform* mapHud = ui->miniMap ? ui->miniMap->GetTransform().Parent() : nullptr;
        if (mapHud) mapHud->GetGameObject().SetActive(false);
    }
    EnableNPC();
}

// Clones the chosen template and stores its transform in the caller's member. When the entry is
// missing it returns null and that member keeps its former value.
engine::GameObject* LevelManger::StartFromTemplate(const std::vector<engine::Ref<engine::GameObject>>& templates, int index,
                                                   const char* listName, engine::Ref<engine::Transform>& remembered) {
    engine::GameObject* original = Entry(templates, index, listName, LevelName(currentLevel));
    if (!original) return nullptr;
    engine::GameObject& clone = GetWorld().Instantiate(*original);
    remembered = clone.GetTransform();
    return &clone;
}

// Two separate halves: the car-wash truck and the vehicle to be washed. A missing truck is logged
// but the vehicle is still made; the return value depends only on the second half.
engine::GameObject* LevelManger::StartAtMobileWash(Task& first) {
    engine::GameObject* truck = Entry(trucksPrefabs, currentTruck, "trucksPrefabs", "the car-wash truck of " + LevelName(currentLevel));
    if (truck && !first.truckPos) {
        engine::Log::Error("[level] LevelManger: the Wash task of ", LevelName(currentLevel), " has no truckPos; no car-wash truck");
    } else if (truck) {
        engine::GameObject& washer = CloneAt(*truck, *first.truckPos);
        // Later steps find the truck through this member: BeginWash shows its parking point and
        // VehicleParked starts its washing handler.
        truckTransform = washer.GetTransform();
        // The truck waits in place to be driven up to, so its body and its trailer's body are both
        // taken out of the physics.
        SetKinematic(washer, true);
        if (auto* rig = washer.GetComponent<CarController>()) {
            if (rig->truckAnimator) rig->truckAnimator->SetInteger("state", 1);
            if (rig->truckTrailer) SetKinematic(rig->truckTrailer->GetGameObject(), true);
        } else {
            engine::Log::Error("[level] LevelManger: the car-wash truck '", washer.Path(),
                               "' has no CarController; its animator and trailer are left as they are");
        }
        ScaleUpWashTruck(washer);
    }
    if (!first.vehicleToDrive || !first.startPos) {
        engine::Log::Error("[level] LevelManger: the Wash task of ", LevelName(currentLevel),
                           " needs vehicleToDrive and startPos; no vehicle to wash");
        return nullptr;
    }
    engine::GameObject& washed = CloneAt(*first.vehicleToDrive, *first.startPos);
    // The dirty vehicle is the one the player drives, so unlike the truck it gets its controls and
    // a body that moves.
    SetControl(washed, true);
    SetKinematic(washed, false);
    MakeVehiclesDirty(&washed);
    return &washed;
}

// Shared by a paint start and a later Paint task. The stored vehicle choice is cloned at the
// task's startPos and painted there. If no vehicle can be made, the tool and the camera still
// open. UI may be null.
void LevelManger::OpenPaintView(Task& task, UIManagerObject* ui) {
    if (ui && ui->paintProgressBar) {
        if (engine::GameObject* bar = engine::ParentOf(ui->paintProgressBar.Get())) bar->SetActive(true);
        // The bar may still show the progress of an earlier paint job.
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
        // Writes the player's choice into the level's own task entry, which is why the task is not
        // const here.
        task.vehicleToDrive = *paintable;
        engine::GameObject& clone = CloneAt(*paintable, *task.startPos);
        // Remembered so that TaskCompleted can destroy the clone when the Paint task ends.
        paintVehicle = clone;
        engine::SetActive(PaintSprey, true);
        if (auto* paint = clone.GetComponent<PaintProperties>()) {
            paint->SetBodyColorNow(task.paintType);
        } else {
            engine::Log::Error("[level] LevelManger: the paintable vehicle '", clone.Path(), "' has no PaintProperties on its root");
        }
    } else {
        engine::SetActive(PaintSprey, true);
    }
    // The camera object takes the same pose as the clone, so one startPos places both.
    if (paintCamera && task.startPos) SetPose(*paintCamera, *task.startPos);
    if (PaintSprey) {
        if (auto* tools = PaintSprey->GetComponent<ToolsManager>()) {
            // The tool must match the task's paint type, the same value the vehicle was given
            // above.
            tools->SetTool(task.paintType);
        } else {
            engine::Log::Error("[level] LevelManger: PaintSprey '", PaintSprey->Path(), "' has no ToolsManager; no tool in hand");
        }
    }
    // The driving camera goes off before the paint camera comes on, so the two are not active
    // together.
    engine::SetActive(rccCamera, false);
    engine::SetActive(paintCamera, true);
}

void LevelManger::ShowDirtTutorial() {
    if (UIManagerObject* ui = Ui("the dirt tutorial")) engine::SetActive(ui->DirtTutorial, true);
    // The tutorial hands the rig back when it closes.
    engine::SetActive(PaintSprey, false);
}

// The first call passes no vehicle, just the alpha; after it the chosen vehicles are handled one
// by one, skipping empty entries.
void LevelManger::DirtIt() {
    MakeVehiclesDirty(nullptr, &colorAlpha);
    for (const auto& vehicle : selectPlayer) {
        if (vehicle) MakeVehiclesDirty(vehicle.Get());
    }
}

// Takes the inner driving controls away and stops the camera from following. The camera object
// itself stays active, so a task can still place it.
void LevelManger::EnableNPC() {
    if (UIManagerObject* ui = Ui("EnableNPC")) engine::SetActive(ui->RccInnerControl, false);
    if (engine::DrivingCamera* follow = CameraFollow()) follow->followEnabled = false;
}

// Undoes EnableNPC: the camera gets its target, then the view and the controls come back, and
// following is enabled last.
void LevelManger::EnableRCCCamera() {
    engine::DrivingCamera* follow = CameraFollow();
    if (follow) {
        engine::GameObject* driven = DrivenVehicle();
        // The target is set anew because the driven vehicle may have changed since the last task;
        // with no vehicle the target is cleared.
        follow->SetTarget(driven ? driven->GetComponent<engine::VehicleController>() : nullptr);
    }
    engine::SetActive(rccCamera, true);
    UIManagerObject* ui = Ui("EnableRCCCamera");
    if (ui) {
        engine::SetActive(ui->RccInnerControl, true);
        ui->ShowGamePlay();
    }
    if (follow) follow->followEnabled = true;
}

}  // namespace game
