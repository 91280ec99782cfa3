// The town's walkable mesh, baked from the real content's static colliders.
#include "platform/nav/Nav.h"

#include "support/GameContentFixture.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Puts the town template into a world, bakes a navigation mesh from it, then sends one agent
// between opposite corners and expects it to arrive.
class NavTownTest : public test::GameContentFixture {
protected:
    NavTownTest() : GameContentFixture(EngineOptions{.input = false, .clicks = false, .net = false, .audio = false}) {}
};

TEST_F(NavTownTest, AnAgentCrossesTheTown) {
    GameContent().Install(world);
    world.Instantiate(*GameContent().FindTemplate("town/Town"));
    // The bake reads the world, so the town must already be instantiated.
    ASSERT_TRUE(engine.Nav()->Bake(world, NavSettings{}));
    GameObject& walker = world.CreateObject("Walker");
    walker.GetTransform().SetPosition({-200, 0, -200});
    NavAgent& agent = walker.AddComponent<NavAgent>();
    agent.speed = 12;
    agent.acceleration = 30;
    agent.SetDestination({200, 0, 200});
    // The straight diagonal is about 566 units, at least 47 seconds at speed 12, and detours add
    // to that.
    Step(120);
    EXPECT_TRUE(agent.arrived) << "stopped at " << walker.GetTransform().Position().x << ", "
                               << walker.GetTransform().Position().z;
}

}  // namespace
}  // namespace engine
