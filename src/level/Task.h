#pragma once
// One service task of a task level, as authored in the level's template. The level driver reads
// it when the task begins and ends; which fields matter depends on `taskType`:
//   Park         taskObj (the parking zone), endPos
//   Wash         taskObj, vehicleToDrive, startPos, endPos (and the car-wash truck at truckPos
//                when the level begins with it)
//   Repair, Fuel, Brush  taskObj (Repair also cameraPos); only ever last: Repair and Brush are
//                worked with the water button, Fuel at a fuel station's entrance
//   WaterSupply  taskObj, cameraPos, driverAnimator
//   Polish       taskObj, vehicleToDrive, startPos, cameraPos
//   Instantiate* taskObj, startPos
//   Paint        taskObj, startPos, paintType
// and every task taskSuccessMsg and controlType.
#include "level/LevelEnums.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/SchemaFwd.h"
#include "platform/core/Transform.h"

#include <string>

namespace game {

struct Task {
    std::string taskDetail;      // the dialog when a paint start begins (first task only)
    std::string taskSuccessMsg;  // the dialog when this task is left for the next; empty: none
    float meshUtilization = 0;
    engine::Ref<engine::Transform> startPos;  // placement markers: their pose is what is used
    engine::Ref<engine::Transform> endPos;
    engine::Ref<engine::GameObject> taskObj;          // active while the task runs
    engine::Ref<engine::GameObject> optionalTaskObj;  // instead of taskObj when a job other than 0 is chosen
    engine::Ref<engine::Transform> cameraPos;
    engine::Ref<engine::Transform> truckPos;
    engine::Ref<engine::GameObject> vehicleToDrive;  // a template
    engine::Ref<engine::Animator> driverAnimator;
    PaintType paintType = PaintType::DirtRemove;
    TaskType taskType = TaskType::Park;
    ControlType controlType = ControlType::Vehicle;
    PaintColor targetColor = PaintColor::Red;

    static void Describe(engine::Schema<Task>& s);
};

}  // namespace game
