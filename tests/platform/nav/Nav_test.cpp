#include "platform/nav/Nav.h"

#include "platform/physics/Physics.h"
#include "support/SceneFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

// A 60 x 60 m floor with a 30 m wall across its middle, open at both ends.
class NavFloorTest : public test::SceneFixture {
protected:
    NavFloorTest() : SceneFixture(test::kPhysicsOnly) {
        GameObject& floor = world.CreateObject("Floor");
        floor.AddComponent<BoxCollider>().size = {60, 1, 60};
        floor.GetTransform().SetPosition({0, -0.5f, 0});
        GameObject& wall = world.CreateObject("Wall");
        wall.AddComponent<BoxCollider>().size = {30, 3, 1};
        wall.GetTransform().SetPosition({0, 1.5f, 0});
        world.CreateObject("Surface").AddComponent<NavMeshSurface>();
        Frame();  // the surface bakes at its Start
    }
    const NavMesh& Mesh() { return *engine.Nav()->Mesh(); }
    NavAgent& Walker(Vec3 at) {
        GameObject& walker = world.CreateObject("Walker");
        walker.GetTransform().SetPosition(at);
        return walker.AddComponent<NavAgent>();
    }
};

TEST_F(NavFloorTest, ThePathGoesRoundTheWall) {
    std::vector<Vec3> corners;
    bool complete = false;
    ASSERT_TRUE(Mesh().FindPath({0, 0, -10}, {0, 0, 10}, corners, &complete));
    EXPECT_TRUE(complete);
    ASSERT_GE(corners.size(), 3u);
    for (const Vec3& corner : corners) {
        if (std::abs(corner.z) < 1) {
            EXPECT_GT(std::abs(corner.x), 15) << "a corner at the wall is past its end";
        }
    }
}

TEST_F(NavFloorTest, AnAgentArrivesAndStops) {
    NavAgent& agent = Walker({-10, 0, -10});
    agent.speed = 4;
    agent.SetDestination({-10, 0, 10});
    Step(15);
    EXPECT_TRUE(agent.arrived);
    const Vec3 at = agent.GetGameObject().GetTransform().Position();
    EXPECT_NEAR(at.x, -10, agent.stoppingDistance + 0.2f);
    EXPECT_NEAR(at.z, 10, agent.stoppingDistance + 0.2f);
}

TEST_F(NavFloorTest, ADisabledAgentStandsStill) {
    NavAgent& agent = Walker({-10, 0, -10});
    agent.SetDestination({-10, 0, 10});
    Step(0.5);
    agent.SetEnabled(false);
    const Vec3 stopped = agent.GetGameObject().GetTransform().Position();
    Step(2);
    const Vec3 after = agent.GetGameObject().GetTransform().Position();
    EXPECT_FLOAT_EQ(after.z, stopped.z);
}

TEST_F(NavFloorTest, ACrowdPassesThroughOneAnotherWithoutOverlapping) {
    std::vector<NavAgent*> agents;
    for (int i = 0; i < 10; ++i) {
        agents.push_back(&Walker({-20, 0, -4.0f + float(i)}));
        agents.back()->SetDestination({-20 + 16, 0, 4.0f - float(i)});
    }
    float closest = 100;
    for (int frame = 0; frame < 1200; ++frame) {
        Frame();
        for (std::size_t a = 0; a < agents.size(); ++a) {
            for (std::size_t b = a + 1; b < agents.size(); ++b) {
                const Vec3 d = agents[a]->GetGameObject().GetTransform().Position() - agents[b]->GetGameObject().GetTransform().Position();
                closest = std::min(closest, std::sqrt(d.x * d.x + d.z * d.z));
            }
        }
    }
    EXPECT_GT(closest, 0.4f) << "two agents walked into each other";
    for (NavAgent* agent : agents) {
        const Vec3 d = agent->GetGameObject().GetTransform().Position() - agent->destination;
        EXPECT_LT(std::sqrt(d.x * d.x + d.z * d.z), 1.5f) << "an agent was held up on its way";
    }
}

TEST(NavMeshBuild, NothingToWalkOnIsAnError) {
    std::string error;
    EXPECT_EQ(NavMesh::Build({}, {}, NavSettings{}, &error), nullptr);
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace engine
