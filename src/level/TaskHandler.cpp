/*
 * Binds the level's settings to schema names, including the nested task list, whose elements have
 * their own Describe. The spelling "conversatoin" is part of the registered name.
 */
#include "level/TaskHandler.h"

#include "platform/core/Schema.h"

namespace game {

void TaskHandler::Describe(engine::Schema<TaskHandler>& s) {
    s.Field("levelNo", &TaskHandler::levelNo)
        .Field("levelTime", &TaskHandler::levelTime)
        .Field("levelReward", &TaskHandler::levelReward)
        .Field("hasTwoOptions", &TaskHandler::hasTwoOptions)
        .Field("startingVehicleType", &TaskHandler::startingVehicleType)
        .Field("conversatoin", &TaskHandler::conversatoin)
        .Field("tasks", &TaskHandler::tasks);
}

}  // namespace game
