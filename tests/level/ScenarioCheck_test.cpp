// What `washtown validate` says of a scene's objective lists and thieves' routes, on small inert
// worlds built for each case.
#include "level/ScenarioCheck.h"

#include "level/ObjectiveHandler.h"
#include "world/WaypointReached.h"

#include "platform/core/Core.h"
#include "platform/physics/Physics.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace game {
namespace {

// One way to damage the sound scene made by Build(), with the problems it must cause. An empty
// expected list means that the scene must still pass.
struct CheckCase {
    const char* name;
    std::function<void(engine::World&, ObjectiveHandler&)> spoil;
    std::vector<std::string> expected;  // each a part of one problem line, in order
};

// A scene whose every list holds one checkpoint objective and whose one route is a ring of three
// on an open floor.
void Build(engine::World& world, ObjectiveHandler*& scenario, std::vector<WaypointReached*>& ring) {
    world.SetInert(true);
    engine::GameObject& floor = world.CreateObject("Floor");
    // The box is 1 high and its object sits at -0.5, which puts the walking surface at height 0.
    // It reaches 30 units from the middle along x and z, so the ring lies well inside it.
    floor.AddComponent<engine::BoxCollider>().size = {60, 1, 60};
    floor.GetTransform().SetPosition({0, -0.5f, 0});
    engine::GameObject& root = world.CreateObject("Scenario");
    scenario = &root.AddComponent<ObjectiveHandler>();
    engine::GameObject& check = world.CreateObject("Check");
    scenario->AllObjectives.resize(26);
    // Fills indices 0 to 24, the scenario levels 1 to 25. Index 25, the free-mode map, exists but
    // stays an empty list, which the check accepts.
    for (int i = 0; i < 25; ++i) {
        Objective objective;
        objective.AsociatedObjects.push_back(AssociatedObject{true, check});
        scenario->AllObjectives[static_cast<std::size_t>(i)].All.push_back(objective);
    }
    for (int i = 0; i < 3; ++i) {
        engine::GameObject& point = world.CreateObject("W" + std::to_string(i));
        // Gives (-15, 1, 0), (0, 1, 15) and (15, 1, 0), a triangle, so no two waypoints share a
        // place.
        point.GetTransform().SetPosition({-15.0f + 15.0f * float(i), 1, float(i % 2) * 15.0f});
        ring.push_back(&point.AddComponent<WaypointReached>());
    }
    // A second loop, because a waypoint can name the next one only once that exists. The remainder
    // closes the ring: W2 leads back to W0.
    for (int i = 0; i < 3; ++i) ring[static_cast<std::size_t>(i)]->nextDestination = ring[static_cast<std::size_t>((i + 1) % 3)]->GetGameObject();
}

class ScenarioCheckTest : public testing::TestWithParam<CheckCase> {};

// The damage is done after Build() and before the check, on a world made afresh for each case.
// Problems must match in number and order, so an extra report fails the case just as a missing one
// does.
TEST_P(ScenarioCheckTest, NamesTheFileAndThePlace) {
    engine::World world;
    ObjectiveHandler* scenario = nullptr;
    std::vector<WaypointReached*> ring;
    Build(world, scenario, ring);
    GetParam().spoil(world, *scenario);
    const std::vector<std::string> problems = ScenarioCheck::Problems(world, "scenes/Town.json");
    // Has to stop the test on a mismatch, as the loop below uses the same index for both lists.
    ASSERT_EQ(problems.size(), GetParam().expected.size()) << (problems.empty() ? "" : problems[0]);
    for (std::size_t i = 0; i < problems.size(); ++i) {
        // Searching backwards from position 0 can match only at the very start, so this asks
        // whether the line begins with the file name.
        EXPECT_EQ(problems[i].rfind("scenes/Town.json: ", 0), 0u) << problems[i];
        EXPECT_NE(problems[i].find(GetParam().expected[i]), std::string::npos) << problems[i];
    }
}

// The name must be that of a waypoint in the world, W0 to W2 after Build(), since neither lookup
// is tested for null.
WaypointReached& Waypoint(engine::World& world, const char* name) {
    return *world.Find(name)->GetComponent<WaypointReached>();
}

// Cutting the lists to 24 leaves indices 0 to 23, so both index 24 and the free-mode index 25 are
// reported, in that order. A broken route is reported once, at the waypoint where it breaks, not
// at those leading to it. Moving W2 to x = 200, far beyond the floor's edge at 30, spoils the two
// legs that touch it, W1 to W2 and W2 to W0, while W0 to W1 stays good.
INSTANTIATE_TEST_SUITE_P(Scenes, ScenarioCheckTest, testing::Values(
    CheckCase{"Sound", [](engine::World&, ObjectiveHandler&) {}, {}},
    CheckCase{"FreeModeMayGoWithout", [](engine::World&, ObjectiveHandler& s) { s.AllObjectives[25].All.clear(); }, {}},
    CheckCase{"ListsMissingAtTheEnd", [](engine::World&, ObjectiveHandler& s) { s.AllObjectives.resize(24); },
              {"Scenario (ObjectiveHandler).AllObjectives: no objective list for scenario level 25 (index 24; the list holds 24)",
               "no objective list for the free-mode map (index 25"}},
    CheckCase{"AScenarioLevelWithoutObjectives", [](engine::World&, ObjectiveHandler& s) { s.AllObjectives[3].All.clear(); },
              {"Scenario (ObjectiveHandler).AllObjectives[3].All: scenario level 4 has no objectives"}},
    CheckCase{"AnAssociatedObjectGone",
              [](engine::World& w, ObjectiveHandler& s) {
                  // Build() already put a valid object at index 0, so the empty one lands at index
                  // 1, the place the message must name.
                  s.AllObjectives[7].All[0].AsociatedObjects.push_back(AssociatedObject{false, nullptr});
                  (void)w;
              },
              {"AllObjectives[7].All[0].AsociatedObjects[1].AObject: the associated object is not set"}},
    CheckCase{"ARouteThatEnds", [](engine::World& w, ObjectiveHandler&) { Waypoint(w, "W2").nextDestination = nullptr; },
              {"W2 (WaypointReached).nextDestination: the thief's route is not closed: this waypoint names no next one"}},
    CheckCase{"ARouteOntoSomethingElse",
              [](engine::World& w, ObjectiveHandler&) { Waypoint(w, "W1").nextDestination = *w.Find("Check"); },
              {"W1 (WaypointReached).nextDestination: the thief's route is not closed: 'Check' is no waypoint"}},
    CheckCase{"ATailIntoARing",
              [](engine::World& w, ObjectiveHandler&) {
                  // The ring itself stays closed, so only Tail is reported. The walk from it ends
                  // when W0 comes up a second time without Tail having been met again.
                  w.CreateObject("Tail").AddComponent<WaypointReached>().nextDestination = *w.Find("W0");
              },
              {"Tail (WaypointReached).nextDestination: the thief's route is not closed: it runs into a ring that does not "
               "come back here (Tail -> W0 -> W1 -> W2 -> W0)"}},
    CheckCase{"ALegOffTheWalkableGround",
              [](engine::World& w, ObjectiveHandler&) { w.Find("W2")->GetTransform().SetPosition({200, 1, 0}); },
              {"W1 (WaypointReached).nextDestination: the thief's route is not closed on the navigation mesh: no walk from here to 'W2'",
               "W2 (WaypointReached).nextDestination: the thief's route is not closed on the navigation mesh: no walk from here to 'W0'"}}),
    [](const testing::TestParamInfo<CheckCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game
