// The task sequence of a task level (LevelManger): a completion report ends the current task and
// begins the next, one set-up per task type, until the last report asks for the level-complete
// panel. The parking reports of the task-level vehicle come in here too.
#include "level/LevelManger.h"

#include "level/CarController.h"
#include "level/LevelObjectives.h"
#include "stations/PolishVehicleInfo.h"
#include "ui/UIManagerObject.h"

#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/Schema.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/Render.h"
#include "platform/store/Store.h"
#include "platform/vehicle/Vehicle.h"

#include <string>

namespace game {
namespace {

// Task views are close up; the town beyond this is not needed while a task runs.
constexpr float kTaskFarClip = 110;

// Looks the value up in the enum's registered members for log messages. A value without a name
// gives its number, so 42 becomes "42".
template <typename E>
std::string EnumName(E value) {
    const auto* member = engine::ValueTypeOf<E>().FindMember(static_cast<int>(value));
    return member ? member->first : std::to_string(static_cast<int>(value));
}

// The caption for the task plate. Null means that the caption already on screen should stay.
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

// The water button's hint (its first child) and label (its second), and the caption under its
// bar, for the work they do now.
void LabelWorkButton(UIManagerObject* ui, const char* hint, const char* label, const char* caption) {
    if (!ui) return;
    if (ui->waterSupplyButton) {
        const engine::Transform& button = ui->waterSupplyButton->GetTransform();
        const char* texts[] = {hint, label};
        // The loop stops at the number of children the button has, so a button without a label
        // child gets only its hint.
        for (int child = 0; child < 2 && child < button.ChildCount(); ++child) {
            if (auto* text = button.GetChild(child).GetGameObject().GetComponent<engine::Text>()) text->text = texts[child];
        }
    }
    if (engine::GameObject* bar = engine::ParentOf(ui->waterFillBar.Get())) {
        if (auto* text = bar->GetComponentInChildren<engine::Text>(true)) text->text = caption;
    }
}

}  // namespace

// The end of a task. It clears away what that task type put on the screen or into the scene, then
// begins the next task, directly or through a routine that waits first. The last task asks for the
// level-complete panel instead.
void LevelManger::TaskCompleted() {
    std::vector<Task>* tasks = Tasks("TaskCompleted");
    if (!tasks) return;
    const int n = static_cast<int>(tasks->size());
    // Delayed reports arrive through Invoke, so the index is tested again here and not trusted
    // from the time of scheduling.
    if (currentTask < 0 || currentTask >= n) {
        engine::Log::Error("[level] LevelManger: TaskCompleted with currentTask ", currentTask, " of ", n, " tasks; ignored");
        return;
    }
    UIManagerObject* ui = UIManagerObject::instance;
    // With 3 tasks this is index 2. The return comes before the switch, so the clearing by task
    // type is not done for the last task, and currentTask stays on it.
    if (currentTask == n - 1) {
        if (UIManagerObject* panel = Ui("the level-complete panel")) panel->ShowLevelCompleteAfter(2);
        if (vanTransform) vanTransform->GetGameObject().SetActive(false);
        return;
    }
    switch ((*tasks)[static_cast<std::size_t>(currentTask)].taskType) {
        case TaskType::Park:
            // The vehicle is settled on its mark first; the routine begins the next task a second
            // later.
            StartRoutine(ParkingRoutine());
            break;
        case TaskType::Wash:
            // The washed vehicle was a clone made for this task, so it goes before the next task
            // brings or uses another.
            if (vehicleTransform) GetWorld().Destroy(vehicleTransform->GetGameObject());
            StartNewTask();
            break;
        case TaskType::WaterSupply:
            if (ui) {
                if (engine::GameObject* bar = engine::ParentOf(ui->waterFillBar.Get())) bar->SetActive(false);
            }
            StartNewTask();
            break;
        case TaskType::Polish:
            // A drag can still be under way when the delayed report arrives.
            isDraggingPolishBar = false;
            if (ui) {
                engine::SetActive(ui->completePolishButton, false);
                if (engine::GameObject* bar = engine::ParentOf(ui->polishBarImage.Get())) bar->SetActive(false);
                engine::SetActive(ui->polishDragArea, false);
                if (ui->polishHandle) ui->polishHandle->GetGameObject().SetActive(false);
                // BeginPolish hid the reset button; it comes back together with the game-play
                // view.
                engine::SetActive(ui->resetButton, true);
                ui->ShowGamePlay();
            }
            StartRoutine(PolishRoutine());
            break;
        case TaskType::Paint:
            if (ui) {
                if (engine::GameObject* bar = engine::ParentOf(ui->paintProgressBar.Get())) bar->SetActive(false);
                engine::SetActive(ui->resetButton, true);
            }
            // This is the clone that OpenPaintView made; the template in PaintAbleVehicles is not
            // touched.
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

// Holds the vehicle at the exact end pose, puts a trailer back in place, and moves on after a
// pause. It uses levelObjective and currentTask without tests, so it may be started only after
// TaskCompleted has checked both.
engine::Routine LevelManger::ParkingRoutine() {
    std::vector<Task>& tasks = levelObjective->taskHandler.tasks;
    const Task& task = tasks[static_cast<std::size_t>(currentTask)];
    if (engine::GameObject* vehicle = DrivenVehicle()) {
        // The body is held before it is moved, so that leftover speed does not carry it off the
        // mark.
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
                // Done after SetPose: the trailer's stored pose is local, so it must be applied
                // once its vehicle stands at the end position.
                ResetTrailer(*rig);
            } else if (rig->vehicleType == VehicleType::Truck) {
                SetKinematic(*vehicle, true);
                if (rig->truckAnimator) rig->truckAnimator->SetInteger("state", 1);
                ResetTrailer(*rig);
                ScaleUpWashTruck(*vehicle);
            }
        }
    }
    // The pause lets the player see the parked vehicle before the task changes.
    co_await engine::WaitSeconds{1};
    StartNewTask();
}

// The polished clone stays in view for a second and is then destroyed, before the next task sets
// up its own scene.
engine::Routine LevelManger::PolishRoutine() {
    co_await engine::WaitSeconds{1};
    if (polishVehicle) GetWorld().Destroy(*polishVehicle);
    StartNewTask();
}

// Leaves the current task and enters the next. The order matters: message and marker belong to the
// old index, then the index moves, then marker and set-up belong to the new one. Going from 1 to 2
// hides task 1's object and shows task 2's.
void LevelManger::StartNewTask() {
    if (rccCamera) {
        // The follow component and the camera below it each hold a far distance, so both are set
        // to the same value.
        if (auto* follow = rccCamera->GetComponent<engine::DrivingCamera>()) follow->farClip = kTaskFarClip;
        if (auto* camera = rccCamera->GetComponentInChildren<engine::Camera>(true)) camera->farClip = kTaskFarClip;
    }
    std::vector<Task>* tasks = Tasks("StartNewTask");
    if (!tasks) return;
    const int n = static_cast<int>(tasks->size());
    // The sequence has already run out, so there is no task to leave.
    if (currentTask >= n) return;

    Guarded("LevelManager-StartNewTask-currentTask", [&] {
        // An index of -1 means that no task is running: there is no message to show and no object
        // to hide, and the increment below leads to task 0.
        if (currentTask < 0) Fail("task " + std::to_string(currentTask));
        const Task& leaving = (*tasks)[static_cast<std::size_t>(currentTask)];
        if (!leaving.taskSuccessMsg.empty()) {
            Need(UIManagerObject::instance, "UIManagerObject.instance").ShowDialogAfter(leaving.taskSuccessMsg, 0);
        }
    });
    // The vehicle is held still between tasks. BeginPark, also used for Fuel, is what releases it
    // again.
    if (vehicleTransform) SetKinematic(vehicleTransform->GetGameObject(), true);
    Guarded("LevelManager-StartNewTask-taskObj", [&] {
        if (currentTask < 0) Fail("task " + std::to_string(currentTask));
        // The message names the field that TaskObject reads: a selectedJob other than 0 uses the
        // optional object.
        const char* field = selectedJob != 0 ? "optionalTaskObj" : "taskObj";
        Need(TaskObject((*tasks)[static_cast<std::size_t>(currentTask)]),
             std::string(field) + " of task " + std::to_string(currentTask)).SetActive(false);
    });
    ++currentTask;
    // The task just left was the last one. currentTask now equals the number of tasks, which is
    // why other methods test the upper bound.
    if (currentTask >= n) return;

    Task& task = (*tasks)[static_cast<std::size_t>(currentTask)];
    engine::Log::Info("Starting Task: ", EnumName(task.paintType), " ", currentTask);
    Guarded("LevelManager-StartNewTask-CurrentTasktaskObj", [&] {
        const char* field = selectedJob != 0 ? "optionalTaskObj" : "taskObj";
        Need(TaskObject(task), std::string(field) + " of task " + std::to_string(currentTask)).SetActive(true);
    });
    // Must stay the last step. An Instantiate task calls StartNewTask again from inside BeginTask,
    // so on return currentTask may be further on than the task held here.
    BeginTask(task);
}

// Runs the set-up for the task's type, then writes its caption and hands over the controls. The
// widgets may be missing, so the set-ups that take UI must accept null.
void LevelManger::BeginTask(Task& task) {
    UIManagerObject* ui = Ui("the task widgets");
    switch (task.taskType) {
        case TaskType::Park: BeginPark(task); break;
        case TaskType::Wash: BeginWash(task); break;
        case TaskType::Repair: BeginRepair(task, ui); break;
        case TaskType::Fuel: BeginFuel(task); break;
        case TaskType::WaterSupply: BeginWaterSupply(task, ui); break;
        case TaskType::Polish: BeginPolish(task, ui); break;
        case TaskType::Brush: BeginBrush(task, ui); break;
        // These are over as soon as the vehicle is here: the task after them has begun instead,
        // with its own text and controls.
        case TaskType::InstantiateQuad: BeginInstantiateQuad(task); return;
        case TaskType::InstantiateVan: BeginInstantiateVan(task); return;
        case TaskType::InstantiateTruck: BeginInstantiateTruck(task); return;
        case TaskType::Paint: BeginPaint(task, ui); break;
    }

    ShowTaskText(task);
    ApplyControl(task);
}

// Releases the vehicle that StartNewTask or an earlier parking held. It is also the set-up for
// Fuel, where the vehicle has to be driven as well.
void LevelManger::BeginPark(Task&) {
    engine::GameObject* driven = DrivenVehicle();
    if (!driven) return;
    SetKinematic(*driven, false);
    if (const auto* rig = driven->GetComponent<CarController>()) {
        const bool pulls = rig->vehicleType == VehicleType::Quad || rig->vehicleType == VehicleType::Truck;
        // ResetTrailer leaves the trailer kinematic. Freed together with its vehicle, it can be
        // pulled again.
        if (pulls && rig->truckTrailer) SetKinematic(rig->truckTrailer->GetGameObject(), false);
    }
}

// Unlike StartAtMobileWash this makes no truck: it uses the one in truckTransform, if there is
// one, and shows its parking point as the place to drive to.
void LevelManger::BeginWash(Task& task) {
    if (truckTransform) {
        if (const auto* rig = truckTransform->GetGameObject().GetComponent<CarController>()) engine::SetActive(rig->parkingPoint, true);
    }
    // The former vehicle gives up its controls first, so the player does not steer two at once.
    if (engine::GameObject* driven = DrivenVehicle()) SetControl(*driven, false);
    if (!task.vehicleToDrive || !task.startPos) {
        engine::Log::Error("[level] LevelManger: ", TaskName(task), " needs vehicleToDrive and startPos; no vehicle to wash");
        return;
    }
    engine::GameObject& washed = CloneAt(*task.vehicleToDrive, *task.startPos);
    // Must be set before parking: VehicleParked places this vehicle at the truck, and
    // TaskCompleted destroys it.
    vehicleTransform = washed.GetTransform();
    // The traffic controller keeps its own reference to the player's vehicle and has to be pointed
    // at the new clone.
    if (aiContoller) aiContoller->player = washed;
    SetControl(washed, true);
    SetKinematic(washed, false);
    // Off and on again, so its own enable hooks see it as the vehicle now driven.
    washed.SetActive(false);
    washed.SetActive(true);
    MakeVehiclesDirty(&washed);
}

void LevelManger::BeginRepair(Task& task, UIManagerObject* ui) {
    // Following is stopped before the camera is placed, or the follow component could pull it back
    // to the vehicle.
    if (engine::DrivingCamera* follow = CameraFollow()) follow->followEnabled = false;
    CameraToTask(task);
    ShowWorkButton(ui);
    LabelWorkButton(ui, "Hold to repair the vehicle", "REPAIR", "Repair");
}

// Driven to a fuel station's entrance (FuelStationReached): the vehicle, held since the last
// task, rolls again as for a parking.
void LevelManger::BeginFuel(Task& task) { BeginPark(task); }

void LevelManger::BeginWaterSupply(Task& task, UIManagerObject* ui) {
    // As for a repair, following stops first so that the camera keeps the task's pose.
    if (engine::DrivingCamera* follow = CameraFollow()) follow->followEnabled = false;
    CameraToTask(task);
    ShowWorkButton(ui);
}

// Repair and brush work have no gesture of their own: they are done by holding the same button as
// the water tank, whose bar reports the task when full. Without it nothing could end them.
void LevelManger::ShowWorkButton(UIManagerObject* ui) {
    if (!ui) return;
    engine::SetActive(ui->waterSupplyButton, true);
    // Resetting is not offered while work is in progress.
    engine::SetActive(ui->resetButton, false);
    if (ui->waterFillBar) {
        // WaterFill adds to whatever the bar shows, so it has to begin at 0.
        ui->waterFillBar->SetFillAmount(0);
        if (engine::GameObject* bar = engine::ParentOf(ui->waterFillBar.Get())) bar->SetActive(true);
    }
}

// Puts a clone of the vehicle on show, opens the polish widgets with an empty bar, and prepares
// the material that dragging brightens. A missing vehicle is logged and the widgets open all the
// same.
void LevelManger::BeginPolish(Task& task, UIManagerObject* ui) {
    if (!task.vehicleToDrive || !task.startPos) {
        engine::Log::Error("[level] LevelManger: ", TaskName(task), " needs vehicleToDrive and startPos; nothing to polish");
    } else {
        // Kept so that PolishRoutine can destroy the clone after the task.
        polishVehicle = CloneAt(*task.vehicleToDrive, *task.startPos);
    }
    CameraToTask(task);
    if (ui) {
        engine::SetActive(ui->polishDragArea, true);
        if (ui->polishBarImage) {
            // OnDragPolishBar adds to the present fill, so a leftover amount would shorten the
            // work.
            ui->polishBarImage->SetFillAmount(0);
            if (engine::GameObject* bar = engine::ParentOf(ui->polishBarImage.Get())) bar->SetActive(true);
        }
        if (ui->polishHandle) ui->polishHandle->GetGameObject().SetActive(true);
    }
    const PolishVehicleInfo* info = polishVehicle ? polishVehicle->GetComponent<PolishVehicleInfo>() : nullptr;
    // Cleared when there is no info, so that dragging cannot go on changing the material of an
    // earlier polish task.
    polishMat = info ? info->bodyMat : engine::Ref<engine::Material>();
    if (polishVehicle && !polishMat) {
        engine::Log::Error("[level] LevelManger: the polish vehicle '", polishVehicle->Path(),
                           "' has no PolishVehicleInfo with a bodyMat; its shine will not show");
    }
    // Opaque black is the start of the shine: the first drag event turns 0 into 0.005, and alpha
    // stays at 1. The material gets the same colour below, so that it and the stored value agree.
    paintMatColor = {0, 0, 0, 1};
    if (polishMat) polishMat->SetColor("_ReflectColor", paintMatColor);
    if (ui) engine::SetActive(ui->resetButton, false);
}

// The vehicle and the camera stay as the last task left them; just the button, the bar and their
// texts change.
void LevelManger::BeginBrush(Task&, UIManagerObject* ui) {
    ShowWorkButton(ui);
    LabelWorkButton(ui, "Hold to brush the vehicle", "BRUSH", "Brush");
}

// This and the two set-ups below choose the template list and index; BringVehicle does the work.
void LevelManger::BeginInstantiateQuad(Task& task) { BringVehicle(task, quadPrefabs, currentQuad, "quadPrefabs"); }

void LevelManger::BeginInstantiateVan(Task& task) { BringVehicle(task, vanPrefabs, currentVan, "vanPrefabs"); }

void LevelManger::BeginInstantiateTruck(Task& task) { BringVehicle(task, trucksPrefabs, currentTruck, "trucksPrefabs"); }

// Puts the chosen vehicle into the scene and goes straight on to the next task. If the template or
// startPos is missing, the sequence still moves on, with the former vehicle in vehicleTransform.
void LevelManger::BringVehicle(const Task& task, const std::vector<engine::Ref<engine::GameObject>>& templates, int index,
                               const char* listName) {
    // The name contains currentTask, so it is built before StartNewTask changes that index.
    const std::string which = TaskName(task);
    if (engine::GameObject* driven = DrivenVehicle()) SetControl(*driven, false);
    engine::GameObject* original = Entry(templates, index, listName, which);
    if (original && !task.startPos) {
        engine::Log::Error("[level] LevelManger: ", which, " has no startPos; no vehicle is brought");
        original = nullptr;
    }
    if (original) {
        engine::GameObject& brought = CloneAt(*original, *task.startPos);
        // Set before StartNewTask, which holds the vehicle in this member still; a Park task that
        // follows can then release the new one.
        vehicleTransform = brought.GetTransform();
        if (aiContoller) aiContoller->player = brought;
    }
    // The vehicle is here: the task is over at once, and the next one takes the controls.
    StartNewTask();
    // currentTask now belongs to the following task, or equals the task count if this one was the
    // last, hence the test before it is used as an index.
    if (std::vector<Task>* tasks = Tasks("StartNewTask"); tasks && currentTask < static_cast<int>(tasks->size())) {
        ApplyControl((*tasks)[static_cast<std::size_t>(currentTask)]);
    }
}

// The view is opened first; EnableNPC then takes away the inner driving controls, which may lie on
// the canvas just shown.
void LevelManger::BeginPaint(Task& task, UIManagerObject* ui) {
    OpenPaintView(task, ui);
    if (ui) engine::SetActive(ui->rcc_canvas, true);
    EnableNPC();
}

// Used by StartGame for the first task and by BeginTask for later ones. A type without a caption
// leaves both the text and its plate as they were.
void LevelManger::ShowTaskText(const Task& task) {
    UIManagerObject* ui = UIManagerObject::instance;
    if (!ui || !ui->currentTaskText) return;
    const char* text = TaskText(task.taskType);
    if (!text) return;
    ui->currentTaskText->text = text;
    // Its plate stays hidden in runs without tasks, where nothing would fill it.
    engine::SetActive(engine::ParentOf(ui->currentTaskText.Get()), true);
}

// Vehicle gives the player the driving view, NPC takes steering and following away, and the third
// type leaves the controls as they are.
void LevelManger::ApplyControl(const Task& task) {
    switch (task.controlType) {
        case ControlType::Vehicle: EnableRCCCamera(); break;
        case ControlType::NPC: EnableNPC(); break;
        case ControlType::Charatcer: break;
    }
}

// What a parking report means depends on the current task: a Park task is complete, while a Wash
// task has only reached the truck and now starts washing. Other types ignore the report.
void LevelManger::VehicleParked() {
    std::vector<Task>* tasks = Tasks("VehicleParked");
    if (!tasks || currentTask < 0 || currentTask >= static_cast<int>(tasks->size())) return;
    const Task& task = (*tasks)[static_cast<std::size_t>(currentTask)];
    switch (task.taskType) {
        case TaskType::Wash: {
            if (vehicleTransform) {
                engine::GameObject& vehicle = vehicleTransform->GetGameObject();
                // Controls go off and the body is held before the vehicle is moved to endPos, so
                // neither the player nor the physics shifts it during the wash.
                SetControl(vehicle, false);
                SetKinematic(vehicle, true);
                if (task.endPos) SetPose(vehicle, *task.endPos);
            }
            // The washing handler belongs to the truck and not to the washed vehicle, so without a
            // truck the wash cannot start.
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
            // The vehicle has arrived, so the marker that led the player to the truck is no longer
            // needed.
            engine::SetActive(rig->parkingPoint, false);
            break;
        }
        case TaskType::Park:
            TaskCompleted();
            break;
        default:
            break;
    }
}

// True while the current task is Fuel and its marker object is still showing. FuelStationReached
// hides that object, so a second arrival is not accepted. A task without a marker counts as
// waiting for as long as it is current.
bool LevelManger::WaitsForFuel() const {
    if (!levelObjective) return false;
    const std::vector<Task>& tasks = levelObjective->taskHandler.tasks;
    if (currentTask < 0 || currentTask >= static_cast<int>(tasks.size())) return false;
    const Task& task = tasks[static_cast<std::size_t>(currentTask)];
    const engine::GameObject* shown = TaskObject(task);
    return task.taskType == TaskType::Fuel && (!shown || shown->ActiveSelf());
}

// The fuel station serves the town's own vehicles only; a task level's vehicle is filled where
// it stands at the entrance, and that ends the task (its arrow goes, so it is reported once).
void LevelManger::FuelStationReached() {
    if (!WaitsForFuel()) return;
    // Controls and body are both stopped, so the vehicle stays at the entrance where it arrived.
    if (engine::GameObject* vehicle = DrivenVehicle()) {
        SetControl(*vehicle, false);
        SetKinematic(*vehicle, true);
    }
    // WaitsForFuel has already tested levelObjective and the range of currentTask, which is why
    // neither is tested again here.
    const std::vector<Task>& tasks = levelObjective->taskHandler.tasks;
    if (engine::GameObject* shown = TaskObject(tasks[static_cast<std::size_t>(currentTask)])) shown->SetActive(false);
    TaskCompleted();
}

// A tester's shortcut through a task. P is the player's pause key, so the shortcut is F8, and only
// where the stored "DebugKeys" is 1: a player who hits F8 by chance skips nothing.
void LevelManger::DebugKey() {
    const engine::Input* input = engine::Input::Current();
    if (!input || !levelObjective || !input->GetKeyDown("F8")) return;
    const engine::Store* store = engine::Store::Current();
    if (!store || store->GetInt("DebugKeys", 0) != 1) return;
    // StartGame is what first records a vehicle, so an empty member means that the key should
    // start play and not skip ahead.
    if (!vehicleTransform) {
        StartGame();
        return;
    }
    const std::vector<Task>& tasks = levelObjective->taskHandler.tasks;
    if (currentTask < 0 || currentTask >= static_cast<int>(tasks.size())) return;
    // Just the vehicle's pose changes. The task index is not moved here, and a task without endPos
    // is left as it is.
    if (const engine::Transform* end = tasks[static_cast<std::size_t>(currentTask)].endPos.Get()) {
        SetPose(vehicleTransform->GetGameObject(), *end);
    }
}

// Gives the level's own list, so changes made through the pointer stay in the level. The list may
// be empty, and callers must still test currentTask against its size.
std::vector<Task>* LevelManger::Tasks(const char* forWhat) {
    if (!levelObjective) {
        engine::Log::Error("[level] LevelManger: ", forWhat, " outside a task level (", LevelName(currentLevel),
                           " has no LevelObjectives); ignored");
        return nullptr;
    }
    return &levelObjective->taskHandler.tasks;
}

// The marker object of a task for the job the player chose: 0 takes taskObj, other values take
// optionalTaskObj. It may be null.
engine::GameObject* LevelManger::TaskObject(const Task& task) const {
    return selectedJob != 0 ? task.optionalTaskObj.Get() : task.taskObj.Get();
}

// Uses currentTask for the number, so the name is right only for the task that is current.
std::string LevelManger::TaskName(const Task& task) const {
    return "task " + std::to_string(currentTask) + " (" + EnumName(task.taskType) + ") of " + LevelName(currentLevel);
}

// Places the driving camera's object. The caller must have stopped the following beforehand if the
// pose is to last.
void LevelManger::CameraToTask(const Task& task) {
    if (!rccCamera) return;
    if (task.cameraPos) {
        SetPose(*rccCamera, *task.cameraPos);
    } else {
        engine::Log::Error("[level] LevelManger: ", TaskName(task), " has no cameraPos; the camera stays where it is");
    }
}

// The trailer back where it hung when the vehicle started, held still.
void LevelManger::ResetTrailer(const CarController& rig) {
    engine::Transform* trailer = rig.truckTrailer.Get();
    if (!trailer) return;
    // The stored pose is relative to the trailer's parent, so it is right wherever that parent
    // stands now.
    trailer->SetLocalPosition(rig.trailerStartPos);
    trailer->SetLocalRotation(rig.trailerStartRot);
    SetKinematic(trailer->GetGameObject(), true);
}

}  // namespace game
