/*
 * Binds the members of Task to schema names equal to their own. The names are the link to authored
 * data, so renaming a string here without changing that data would break the match. All fields are
 * listed whatever the taskType.
 */
#include "level/Task.h"

#include "platform/core/Schema.h"

namespace game {

void Task::Describe(engine::Schema<Task>& s) {
    s.Field("taskDetail", &Task::taskDetail)
        .Field("taskSuccessMsg", &Task::taskSuccessMsg)
        .Field("meshUtilization", &Task::meshUtilization)
        .Field("startPos", &Task::startPos)
        .Field("endPos", &Task::endPos)
        .Field("taskObj", &Task::taskObj)
        .Field("optionalTaskObj", &Task::optionalTaskObj)
        .Field("cameraPos", &Task::cameraPos)
        .Field("truckPos", &Task::truckPos)
        .Field("vehicleToDrive", &Task::vehicleToDrive)
        .Field("driverAnimator", &Task::driverAnimator)
        .Field("paintType", &Task::paintType)
        .Field("taskType", &Task::taskType)
        .Field("controlType", &Task::controlType)
        .Field("targetColor", &Task::targetColor);
}

}  // namespace game
