/*
 * Checks navigation from baking to walking. One fixture builds a floor and wall from box
 * colliders, runs a frame so the surface bakes, and then tests ask the mesh for paths or put
 * agents on it and advance the scene. The stored-form tests skip the scene and build from a
 * triangle soup, comparing paths and hashes before and after a trip through bytes. The last
 * fixture writes such bytes to a temporary folder and tells from the log and the source hash
 * whether a surface read the file or baked instead.
 */
#include "platform/nav/Nav.h"

#include "platform/physics/Physics.h"
#include "support/QuietStderr.h"
#include "support/SceneFixture.h"
#include "support/TempStore.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace engine {
namespace {

// A 60 x 60 m floor with a 30 m wall across its middle, open at both ends.
class NavFloorTest : public test::SceneFixture {
protected:
    // Each box is centred on its position, so the floor's top lies at y = 0 and the wall stands on
    // it from 0 to 3. The wall spans x from -15 to 15 on a floor from -30 to 30, which leaves a 15
    // m gap at either end.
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
    // Dereferences without a check, so it relies on the bake in the constructor's frame having
    // produced a mesh.
    const NavMesh& Mesh() { return *engine.Nav()->Mesh(); }
    // The transform is placed before the agent is added, so the component never exists at another
    // spot.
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
    // Start and goal alone would make two points; the detour needs at least one more.
    ASSERT_GE(corners.size(), 3u);
    for (const Vec3& corner : corners) {
        // The wall is 1 m thick, from z = -0.5 to 0.5, so this picks out the corners beside it.
        // Such a corner must lie beyond x = 15 or -15, where the wall ends.
        if (std::abs(corner.z) < 1) {
            EXPECT_GT(std::abs(corner.x), 15) << "a corner at the wall is past its end";
        }
    }
}

TEST_F(NavFloorTest, AnAgentArrivesAndStops) {
    NavAgent& agent = Walker({-10, 0, -10});
    agent.speed = 4;
    agent.SetDestination({-10, 0, 10});
    // The shortest way round the end at x = -15 is about 22.4 m, or 5.6 at speed 4, so 15 leaves
    // ample room for a wider turn and for slowing down.
    Step(15);
    EXPECT_TRUE(agent.arrived);
    const Vec3 at = agent.GetGameObject().GetTransform().Position();
    // An agent may halt up to its stopping distance short of the goal, so that distance is part of
    // the tolerance.
    EXPECT_NEAR(at.x, -10, agent.stoppingDistance + 0.2f);
    EXPECT_NEAR(at.z, 10, agent.stoppingDistance + 0.2f);
}

TEST_F(NavFloorTest, ADisabledAgentStandsStill) {
    NavAgent& agent = Walker({-10, 0, -10});
    agent.SetDestination({-10, 0, 10});
    // Lets the agent get under way first, so that disabling has a walk to interrupt.
    Step(0.5);
    agent.SetEnabled(false);
    const Vec3 stopped = agent.GetGameObject().GetTransform().Position();
    Step(2);
    const Vec3 after = agent.GetGameObject().GetTransform().Position();
    // The way to the wall's end runs mainly along z, so an agent still walking would show here.
    EXPECT_FLOAT_EQ(after.z, stopped.z);
}

// However carefully the agents steer round each other, the crowd keeps them apart and lets them by.
struct Steering {
    // Becomes the suffix of the test's name, where GoogleTest accepts only letters, digits and
    // underscores.
    const char* name;
    bool avoidance;
    bool optimizePath;
};

class NavCrowdTest : public NavFloorTest, public ::testing::WithParamInterface<Steering> {};

TEST_P(NavCrowdTest, ACrowdPassesThroughOneAnotherWithoutOverlapping) {
    std::vector<NavAgent*> agents;
    for (int i = 0; i < 10; ++i) {
        // Ten agents start in a row 1 m apart and their goals are in reverse order: the first goes
        // from z = -4 to 4, the last from 5 to -5. Their ways therefore cross, beyond the wall's
        // end at x = -15.
        agents.push_back(&Walker({-20, 0, -4.0f + float(i)}));
        agents.back()->avoidance = GetParam().avoidance;
        agents.back()->optimizePath = GetParam().optimizePath;
        agents.back()->SetDestination({-20 + 16, 0, 4.0f - float(i)});
    }
    // More than the floor's diagonal of about 85 m, so the first pair measured replaces it.
    float closest = 100;
    // The distances are taken after every frame, because two agents could overlap for a moment and
    // be apart again at the end.
    for (int frame = 0; frame < 1200; ++frame) {
        Frame();
        for (std::size_t a = 0; a < agents.size(); ++a) {
            // Starting at a + 1 visits each of the 45 pairs once and never measures an agent
            // against itself.
            for (std::size_t b = a + 1; b < agents.size(); ++b) {
                const Vec3 d = agents[a]->GetGameObject().GetTransform().Position() - agents[b]->GetGameObject().GetTransform().Position();
                closest = std::min(closest, std::sqrt(d.x * d.x + d.z * d.z));
            }
        }
    }
    EXPECT_GT(closest, 0.4f) << "two agents walked into each other";
    for (NavAgent* agent : agents) {
        const Vec3 d = agent->GetGameObject().GetTransform().Position() - agent->destination;
        // The slack matters for the fifth agent, whose goal at z = 0 lies inside the wall, at
        // least 0.5 m from any open floor.
        EXPECT_LT(std::sqrt(d.x * d.x + d.z * d.z), 1.5f) << "an agent was held up on its way";
    }
}

INSTANTIATE_TEST_SUITE_P(Steerings, NavCrowdTest,
                         ::testing::Values(Steering{"AvoidingWithShortcuts", true, true},
                                           Steering{"PushedApartWithoutShortcuts", false, false}),
                         [](const ::testing::TestParamInfo<Steering>& info) { return std::string(info.param.name); });

// The floor and wall above as a triangle soup, for the stored form.
struct FloorSoup {
    std::vector<Vec3> vertices;
    std::vector<int> indices;
    // Moving wallX shifts the wall alone, which gives a soup of the same size with different
    // geometry.
    explicit FloorSoup(float wallX = 0) {
        Add({-30, -1, -30}, {30, 0, 30});
        Add({wallX - 15, 0, -0.5f}, {wallX + 15, 3, 0.5f});
    }
    void Add(Vec3 lo, Vec3 hi) {
        // Indices count from the box's own first vertex: the second box starts at 8, so its corner
        // 3 becomes index 11.
        const int base = static_cast<int>(vertices.size());
        // The bits of i choose the side on each axis: bit 0 for x, bit 1 for y, bit 2 for z.
        // Corner 5 is binary 101, so it takes hi.x, lo.y and hi.z.
        for (int i = 0; i < 8; ++i) vertices.push_back({(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z});
        // Two triangles for each of the six faces, wound so that their normals point outwards. For
        // the top, 2, 6, 7 gives a normal along +y; reversing the order would turn it downwards.
        for (int index : {0, 1, 5, 0, 5, 4, 2, 6, 7, 2, 7, 3, 0, 4, 6, 0, 6, 2, 1, 3, 7, 1, 7, 5, 0, 2, 3, 0, 3, 1, 4, 5, 7, 4, 7, 6}) {
            indices.push_back(base + index);
        }
    }
};

TEST(NavMeshStored, ReadBackItWalksTheSameAndKeepsWhatItWasBakedFrom) {
    const FloorSoup soup;
    const std::unique_ptr<NavMesh> baked = NavMesh::Build(soup.vertices, soup.indices, NavSettings{});
    ASSERT_NE(baked, nullptr);
    std::string error;
    const std::unique_ptr<NavMesh> read = NavMesh::FromBytes(baked->ToBytes(), &error);
    ASSERT_NE(read, nullptr) << error;
    EXPECT_EQ(read->PolygonCount(), baked->PolygonCount());
    // The expected hash is computed afresh from the inputs, so the bytes must have carried the
    // original one along.
    EXPECT_EQ(read->SourceHash(), NavMesh::InputHash(soup.vertices, soup.indices, NavSettings{}));
    EXPECT_FLOAT_EQ(read->Settings().agentRadius, NavSettings{}.agentRadius);
    std::vector<Vec3> before, after;
    ASSERT_TRUE(baked->FindPath({0, 0, -10}, {0, 0, 10}, before));
    ASSERT_TRUE(read->FindPath({0, 0, -10}, {0, 0, 10}, after));
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i) EXPECT_FLOAT_EQ(after[i].x, before[i].x);
}

// One baseline hash is held against three variants: a moved wall and a wider agent must change it,
// a shift of 0.00001 m must not.
TEST(NavMeshStored, TheHashFollowsTheCollidersAndTheSettingsNotTheirLastDigits) {
    const NavSettings settings;
    const std::uint64_t hash = NavMesh::InputHash(FloorSoup().vertices, FloorSoup().indices, settings);
    EXPECT_NE(NavMesh::InputHash(FloorSoup(2).vertices, FloorSoup(2).indices, settings), hash) << "a wall moved 2 m";
    NavSettings wider = settings;
    wider.agentRadius = 0.6f;
    EXPECT_NE(NavMesh::InputHash(FloorSoup().vertices, FloorSoup().indices, wider), hash);
    FloorSoup nudged;
    for (Vec3& v : nudged.vertices) v.x += 1e-5f;  // rounding noise of another build, not a change
    EXPECT_EQ(NavMesh::InputHash(nudged.vertices, nudged.indices, settings), hash);
}

TEST(NavMeshStored, DamagedOrForeignBytesAreRefused) {
    const FloorSoup soup;
    const std::vector<unsigned char> good = NavMesh::Build(soup.vertices, soup.indices, NavSettings{})->ToBytes();
    struct Case {
        const char* name;
        std::vector<unsigned char> bytes;
    };
    std::vector<unsigned char> cut(good.begin(), good.end() - 10);
    std::vector<unsigned char> flipped = good;
    // XOR flips exactly one bit whatever the byte held, so the copy surely differs while its
    // length stays the same.
    flipped[flipped.size() / 2] ^= 0x40;
    std::vector<unsigned char> foreign = good;
    foreign[0] = 'X';
    std::vector<unsigned char> longer = good;
    // Surplus bytes after an otherwise whole mesh must be refused too, not ignored.
    longer.push_back(0);
    for (const Case& c : {Case{"empty", {}}, Case{"header only", {good.begin(), good.begin() + 64}}, Case{"cut short", cut},
                          Case{"one bit flipped", flipped}, Case{"another format", foreign}, Case{"longer", longer}}) {
        std::string error;
        EXPECT_EQ(NavMesh::FromBytes(c.bytes, &error), nullptr) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
    }
}

// A base class rather than a member, because bases are constructed in the order they are listed
// and before members. The folder thus exists when its path is passed to SceneFixture, and it
// outlives the engine that uses it.
struct StoredFolder {
    test::TempFolder folder_;
};

// A surface with a stored name reads the file from the engine's folder instead of baking.
class NavStoredSurfaceTest : protected StoredFolder, public test::SceneFixture {
protected:
    NavStoredSurfaceTest() : SceneFixture(Options(folder_)) {
        GameObject& floor = world.CreateObject("Floor");
        floor.AddComponent<BoxCollider>().size = {60, 1, 60};
        floor.GetTransform().SetPosition({0, -0.5f, 0});
    }
    // Static, since it runs while the fixture's bases are still being constructed. It changes a
    // copy, so the shared options stay as they are.
    static EngineOptions Options(const test::TempFolder& folder) {
        EngineOptions options = test::kPhysicsOnly;
        options.navMeshes = folder.Path();
        return options;
    }
    void Store(const std::string& name, const std::vector<unsigned char>& bytes) {
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete before a surface looks for it. Binary mode keeps newline bytes from being
        // translated on some platforms.
        std::ofstream(folder_.Path() / (name + ".navmesh"), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // The name must be set before the frame, in which the surface starts and looks for its file.
    // Tests call Store first for the same reason.
    void AddSurface(const std::string& stored) {
        world.CreateObject("Surface").AddComponent<NavMeshSurface>().stored = stored;
        Frame();
    }
};

TEST_F(NavStoredSurfaceTest, ReadsTheStoredMesh) {
    // The stored mesh has a wall the scene does not: what walks is the file's, not a bake.
    const FloorSoup soup;
    Store("Yard", NavMesh::Build(soup.vertices, soup.indices, NavSettings{})->ToBytes());
    LogCapture log;
    AddSurface("Yard");
    ASSERT_NE(engine.Nav()->Mesh(), nullptr);
    EXPECT_EQ(engine.Nav()->Mesh()->SourceHash(), NavMesh::InputHash(soup.vertices, soup.indices, NavSettings{}));
    EXPECT_TRUE(log.Contains("Yard.navmesh")) << log.Text();
    EXPECT_FALSE(log.Contains("baked")) << log.Text();
}

TEST_F(NavStoredSurfaceTest, AMissingOrDamagedFileIsSaidAndTheSceneIsBaked) {
    struct Case {
        const char* name;
        const char* stored;
        bool write;
    };
    for (const Case& c : {Case{"missing", "Nowhere", false}, Case{"damaged", "Broken", true},
                          Case{"a path, not a name", "../Broken", false}}) {
        // Twelve bytes are fewer than even the 64 kept in the header-only case above.
        if (c.write) Store(c.stored, {'W', 'T', 'N', 'A', 'V', 'M', 'S', 'H', 1, 0, 0, 0});
        test::QuietStderr quiet;
        LogCapture log;
        // Drops the mesh left by the previous case, so the final check can pass only through this
        // case's own bake.
        engine.Nav()->Use(nullptr);
        AddSurface(c.stored);
        EXPECT_EQ(log.Count("run `washtown bake-nav`"), 1) << c.name << ": " << log.Text();
        EXPECT_TRUE(log.Contains("[nav] baked")) << c.name;
        EXPECT_NE(engine.Nav()->Mesh(), nullptr) << c.name;
    }
}

TEST(NavMeshBuild, NothingToWalkOnIsAnError) {
    std::string error;
    EXPECT_EQ(NavMesh::Build({}, {}, NavSettings{}, &error), nullptr);
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace engine
