#pragma once
// A task level as authored: its start, its phone conversation and its tasks in playing order.
// Each run clones the level's template, so a write to a task at run time touches only that run.
#include "level/LevelEnums.h"
#include "level/Task.h"
#include "platform/core/SchemaFwd.h"

#include <string>
#include <vector>

namespace game {

struct TaskHandler {
    int levelNo = 0;
    int levelTime = 0;  // seconds the HUD's clock starts from
    int levelReward = 0;
    bool hasTwoOptions = false;
    VehicleType startingVehicleType = VehicleType::Quad;
    std::vector<std::string> conversatoin;  // one line a tap before a "Mobile Car Wash" level; may be empty
    std::vector<Task> tasks;                // at least one

    static void Describe(engine::Schema<TaskHandler>& s);
};

}  // namespace game
