// Task levels are authored as templates whose records point at their own markers; every run
// clones the template, so a run's writes stay in that run.
#include "level/LevelNumbering.h"
#include "level/LevelObjectives.h"
#include "level/Objective.h"
#include "level/PlayerPositionsAll.h"

#include "platform/content/Content.h"
#include "platform/core/Core.h"
#include "platform/core/Schema.h"

#include <gtest/gtest.h>

namespace game {

// Stands in for the behaviours that hold scenario records in the gameplay scene.
class ScenarioRecordsHolder final : public engine::Behaviour {
public:
    std::vector<Level> levels;
    std::vector<PlayerPositionsAll> spawns;
    // Each string is the key read from a component's JSON in the scene file, so it must match
    // "levels" and "spawns" in Town.json letter for letter.
    static void Describe(engine::Schema<ScenarioRecordsHolder>& s) {
        s.Field("levels", &ScenarioRecordsHolder::levels).Field("spawns", &ScenarioRecordsHolder::spawns);
    }
};

}  // namespace game

// The scene text names this component by its type string, "ScenarioRecordsHolder", so the type has
// to be registered before Town can be read into one. The macro sits outside the namespace and
// takes the qualified name.
ENGINE_REGISTER(game::ScenarioRecordsHolder)

namespace game {
namespace {

using engine::GameObject;

struct NumberCase {
    int levelNumber;
    int index;
    bool task;
};

TEST(LevelNumberingTest, LevelNumbersFindTheirIndex) {
    // The rows sit on the edges of the ranges. Numbers 1 to 51 map to number minus one, so 27
    // gives 26, the first task index. Anything outside, such as 52, 0 or -4, falls back to index
    // 0.
    const NumberCase cases[] = {
        {1, 0, false},  {25, 24, false}, {26, 25, false}, {27, 26, true}, {36, 35, true}, {37, 36, true},
        {46, 45, true}, {51, 50, true},  {52, 0, false},  {60, 0, false}, {0, 0, false},  {-4, 0, false},
    };
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(c.levelNumber);
        EXPECT_EQ(LevelNumbering::IndexOf(c.levelNumber), c.index);
        // IsTaskLevel takes an index, not a level number. An out-of-range number has already
        // become index 0 by then, which is no task level, so 52 expects false although 51 expects
        // true.
        EXPECT_EQ(LevelNumbering::IsTaskLevel(LevelNumbering::IndexOf(c.levelNumber)), c.task);
    }
    // The second argument picks how much is subtracted: 27 - 26 = 1 for 1, 46 - 36 = 10 for 2, and
    // nothing for 0.
    EXPECT_EQ(LevelNumbering::LocalLevelNumber(27, 1), 1);
    EXPECT_EQ(LevelNumbering::LocalLevelNumber(46, 2), 10);
    EXPECT_EQ(LevelNumbering::LocalLevelNumber(8, 0), 8);
}

// Builds a whole project in memory, keyed by the paths the loader would see on disk. In these
// texts "#Name" refers to an object by its id and "template:" to another template by its path
// below templates.
engine::content::ContentFiles LevelFiles() {
    engine::content::ContentFiles files;
    files.root = "fixture";
    files.texts["project.json"] = R"({ "buildList": ["Town"] })";
    // The records refer to objects listed after them, so references can't be resolved while the
    // first object is being read. The second thief leaves out DisableOnNext to show the default.
    files.texts["scenes/Town.json"] = R"({ "objects": [
        { "id": "Scenario", "components": [ { "type": "ScenarioRecordsHolder",
            "levels": [ { "All": [ { "type": "Kill", "AsociatedObjects": [
                { "DisableOnNext": true, "AObject": "#Thief1" }, { "AObject": "#Thief2" } ] },
                                   { "type": "Rescue" } ] } ],
            "spawns": [ { "AllPosition": ["#P1", "#P2", "#P3"] } ] } ] },
        { "id": "Thief1" }, { "id": "Thief2" }, { "id": "P1" }, { "id": "P2" }, { "id": "P3" } ] })";
    // The children are placed relative to a root that is itself off the origin, so a marker's
    // world position differs from its authored one. The second task gives its type as the number
    // 10, the others as names.
    files.texts["templates/levels/Level27.json"] = R"({
      "id": "Root", "position": [50, 0, 50],
      "components": [ { "type": "LevelObjectives", "taskHandler": {
        "levelNo": 27, "levelTime": 90, "startingVehicleType": "Quad",
        "conversatoin": ["Hello?", "Bring the car round."],
        "tasks": [
          { "taskType": "Wash", "startPos": "#Start", "endPos": "#End", "taskObj": "#Zone",
            "truckPos": "#Truck", "vehicleToDrive": "template:vehicles/car", "taskSuccessMsg": "Clean!" },
          { "taskType": 10, "paintType": "SprayPaint", "controlType": "NPC", "startPos": "#Start" } ] } } ],
      "children": [ { "id": "Start", "position": [0, 0, -10] }, { "id": "End", "position": [0, 0, 10] },
                    { "id": "Zone", "active": false }, { "id": "Truck", "position": [8, 0, 0] } ] })";
    files.texts["templates/vehicles/car.json"] = R"({ "name": "Car" })";
    // No record refers to the van; it is there as a different value for the test to write over a
    // clone's vehicle.
    files.texts["templates/vehicles/van.json"] = R"({ "name": "Van" })";
    return files;
}

TEST(LevelRecordsTest, ATaskLevelTemplateLoadsAndEachCloneOwnsItsTasks) {
    std::vector<std::string> errors;
    const auto content = engine::content::Content::LoadFiles(LevelFiles(), errors);
    ASSERT_NE(content, nullptr) << ::testing::PrintToString(errors);
    GameObject* level = content->FindTemplate("levels/Level27");
    ASSERT_NE(level, nullptr);

    engine::World world;
    content->Install(world);
    GameObject& first = world.Instantiate(*level);
    // A reference into the first clone, not a copy, so the overwrite further down reaches the same
    // tasks that are read here.
    const TaskHandler& handler = first.GetComponent<LevelObjectives>()->taskHandler;
    EXPECT_EQ(handler.levelTime, 90);
    EXPECT_EQ(handler.startingVehicleType, VehicleType::Quad);
    ASSERT_EQ(handler.conversatoin.size(), 2u);
    ASSERT_EQ(handler.tasks.size(), 2u);
    const Task& wash = handler.tasks[0];
    EXPECT_EQ(wash.taskType, TaskType::Wash);
    EXPECT_EQ(wash.taskSuccessMsg, "Clean!");
    EXPECT_EQ(handler.tasks[1].taskType, TaskType::Paint) << "an enumeration may be written by value";
    EXPECT_EQ(handler.tasks[1].paintType, PaintType::SprayPaint);
    EXPECT_EQ(handler.tasks[1].controlType, ControlType::NPC);
    ASSERT_TRUE(wash.startPos);
    // Compares addresses: the clone and the template have equal values, so just the identity of
    // the marker's parent tells which of the two it belongs to.
    EXPECT_EQ(&wash.startPos->GetGameObject().GetTransform().Parent()->GetGameObject(), &first)
        << "markers point into the clone, not the template";
    // Root (50, 0, 50) plus the child's (0, 0, -10) gives (50, 0, 40).
    EXPECT_EQ(wash.startPos->Position(), engine::Vec3(50, 0, 40));
    EXPECT_FALSE(wash.taskObj->ActiveSelf());
    // Unlike a marker, a template reference is not redirected by cloning: it still points to the
    // one shared template.
    EXPECT_EQ(wash.vehicleToDrive.Get(), content->FindTemplate("vehicles/car"));

    // A run overwrites the vehicle of its own copy only.
    first.GetComponent<LevelObjectives>()->taskHandler.tasks[0].vehicleToDrive = content->FindTemplate("vehicles/van");
    // Cloned after the overwrite on purpose. Had that write reached the template, this copy would
    // start with the van.
    GameObject& second = world.Instantiate(*level);
    EXPECT_EQ(second.GetComponent<LevelObjectives>()->taskHandler.tasks[0].vehicleToDrive.Get(),
              content->FindTemplate("vehicles/car"));
    EXPECT_EQ(level->GetComponent<LevelObjectives>()->taskHandler.tasks[0].vehicleToDrive.Get(),
              content->FindTemplate("vehicles/car"));
}

TEST(LevelRecordsTest, ScenarioRecordsReadFromTheScene) {
    std::vector<std::string> errors;
    const auto content = engine::content::Content::LoadFiles(LevelFiles(), errors);
    ASSERT_NE(content, nullptr) << ::testing::PrintToString(errors);
    engine::World world;
    content->Install(world);
    ASSERT_TRUE(world.LoadScene("Town"));
    world.RunFrame(1.0 / 60);
    const auto* holder = world.FindObjectOfType<ScenarioRecordsHolder>();
    ASSERT_NE(holder, nullptr);
    ASSERT_EQ(holder->levels.size(), 1u);
    const Objective& kill = holder->levels[0].All[0];
    EXPECT_EQ(kill.type, ObjectiveTypes::Kill);
    ASSERT_EQ(kill.AsociatedObjects.size(), 2u);
    EXPECT_TRUE(kill.AsociatedObjects[0].DisableOnNext);
    EXPECT_FALSE(kill.AsociatedObjects[1].DisableOnNext);
    EXPECT_EQ(kill.AsociatedObjects[1].AObject.Get(), world.Find("Thief2"));
    EXPECT_EQ(holder->levels[0].All[1].type, ObjectiveTypes::Rescue);
    ASSERT_EQ(holder->spawns[0].AllPosition.size(), 3u);
    // The records hold a component of the marker rather than the object itself, so the owning
    // object is compared. Index 2 being P3 also shows that the authored order is kept.
    EXPECT_EQ(&holder->spawns[0].AllPosition[2]->GetGameObject(), world.Find("P3"));
}

}  // namespace
}  // namespace game
