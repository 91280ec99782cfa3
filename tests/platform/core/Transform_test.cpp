/*
 * Checks rotations given as Euler angles, local and world poses through parents, LookAt, the
 * refusal of cycles and the world values kept between changes. The expected numbers fix the axes:
 * forward is +Z, a yaw of 90 degrees turns it to +X, and a positive pitch tilts it down. The angle
 * tests work on bare quaternions, the others on short parent chains in the fixture's world.
 * Positions and directions that pass through a rotation are compared within a tolerance.
 */
#include "platform/core/Transform.h"

#include "support/QuietStderr.h"
#include "support/SceneFixture.h"

#include <cmath>
#include <string>
#include <utility>

namespace engine {
namespace {

void ExpectNear(const Vec3& a, const Vec3& b, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

struct EulerCase {
    Vec3 degrees;
    Vec3 forward;  // where the rotation takes the forward axis
};

class EulerTest : public ::testing::TestWithParam<EulerCase> {};

TEST_P(EulerTest, RoundTripsAndTurnsTheForwardAxis) {
    const EulerCase& c = GetParam();
    const Quat q = Euler(c.degrees);
    ExpectNear(q * kForward, c.forward);
    const Vec3 back = EulerAngles(q);
    // Angles read back wrapped, so the expected ones are wrapped too. The tolerance is wider than
    // for the direction because these are degrees recovered from a quaternion.
    ExpectNear(back, Vec3(WrapDegrees(c.degrees.x), WrapDegrees(c.degrees.y), WrapDegrees(c.degrees.z)), 1e-2f);
}

// "X30Y0Z0", "X0Ym90Z0": the angles, m for minus.
std::string EulerName(const testing::TestParamInfo<EulerCase>& info) {
    std::string name;
    const Vec3& d = info.param.degrees;
    const std::pair<char, float> angles[] = {{'X', d.x}, {'Y', d.y}, {'Z', d.z}};
    for (const auto& [axis, value] : angles) {
        name += axis;
        if (value < 0) name += 'm';
        // Drops the decimals, so two cases that differ only behind the point would get the same
        // name, and googletest wants each name once.
        name += std::to_string(static_cast<int>(std::abs(value)));
    }
    return name;
}

// Roll turns about the forward axis and leaves it alone, so pitch and yaw decide the expected
// vector. For {10, 20, 30} it is (sin 20 * cos 10, -sin 10, cos 20 * cos 10) = (0.3368, -0.1736,
// 0.9254).
INSTANTIATE_TEST_SUITE_P(
    Angles, EulerTest,
    ::testing::Values(EulerCase{{0, 0, 0}, {0, 0, 1}}, EulerCase{{0, 90, 0}, {1, 0, 0}},
                      EulerCase{{0, -90, 0}, {-1, 0, 0}},  // reads back as 270
                      EulerCase{{30, 0, 0}, {0, -0.5f, 0.8660254f}},  // positive pitch looks down
                      EulerCase{{0, 180, 0}, {0, 0, -1}}, EulerCase{{10, 20, 30}, {0.3368241f, -0.1736482f, 0.9254166f}},
                      EulerCase{{350, 45, 5}, {0.6963642f, 0.1736482f, 0.6963642f}}),
    EulerName);

// At a pitch of 90 degrees yaw and roll turn about the same axis and cannot be told apart. The
// read-back has to settle on one answer: the whole turn in yaw and a roll of 0.
TEST(EulerTest, StraightDownPutsTheTurnInYaw) {
    const Vec3 e = EulerAngles(Euler(90, 30, 0));
    EXPECT_NEAR(e.x, 90, 1e-2f);
    EXPECT_NEAR(e.y, 30, 1e-2f);
    EXPECT_NEAR(e.z, 0, 1e-2f);
}

using TransformTest = test::SceneFixture;

TEST_F(TransformTest, ChildFollowsItsParentAndKeepsItsWorldPoseWhenMoved) {
    Transform& truck = world.CreateObject("truck").GetTransform();
    truck.SetPosition({10, 0, 0});
    truck.SetEulerAngles({0, 90, 0});
    truck.SetLocalScale({2, 2, 2});
    Transform& point = world.CreateObject("ParkingPoint", &truck).GetTransform();
    point.SetLocalPosition({0, 0, 1});  // one unit ahead of the truck, scaled by 2
    // The yaw turns the local +Z step to world +X and the scale doubles it: 10 + 2 * 1 = 12.
    ExpectNear(point.Position(), {12, 0, 0});
    ExpectNear(point.Forward(), {1, 0, 0});

    point.SetParent(nullptr);
    ExpectNear(point.Position(), {12, 0, 0});
    // Off its parent the point has to carry the truck's scale itself to look the same; back under
    // the truck its own scale returns to 1.
    ExpectNear(point.LocalScale(), {2, 2, 2});
    point.SetParent(&truck);
    ExpectNear(point.LocalPosition(), {0, 0, 1});
    ExpectNear(point.LocalScale(), {1, 1, 1});

    // With false the local values are kept and the world pose is not: the local (0, 0, 1) becomes
    // the world position.
    point.SetParent(nullptr, false);
    ExpectNear(point.Position(), {0, 0, 1});
}

TEST_F(TransformTest, LookAtPointsForwardAtTheTarget) {
    Transform& camera = world.CreateObject("camera").GetTransform();
    camera.SetPosition({0, 5, -10});
    camera.LookAt(Vec3(0, 5, 0));
    ExpectNear(camera.Forward(), {0, 0, 1});
    // From (0, 5, -10) this target lies straight along +X, which is a yaw of 90.
    camera.LookAt(Vec3(10, 5, -10));
    ExpectNear(camera.Forward(), {1, 0, 0});
    ExpectNear(camera.EulerAngles(), {0, 90, 0}, 1e-2f);
    ExpectNear(camera.Up(), {0, 1, 0});
}

TEST_F(TransformTest, ACycleIsRefused) {
    Transform& a = world.CreateObject("a").GetTransform();
    Transform& b = world.CreateObject("b", &a).GetTransform();
    LogCapture log;
    test::QuietStderr quiet;
    // b is already a child of a, so this would close a loop. The call is refused and a stays a
    // root.
    a.SetParent(&b);
    EXPECT_EQ(a.Parent(), nullptr);
    EXPECT_TRUE(log.Contains("cannot become a child"));
}

// World values are kept between changes; a change two levels up must still reach the grandchild,
// also when the grandchild was read in between and when the parent was not.
TEST_F(TransformTest, AKeptWorldMatrixFollowsAGrandparentsMove) {
    Transform& grandparent = world.CreateObject("grandparent").GetTransform();
    Transform& parent = world.CreateObject("parent", &grandparent).GetTransform();
    Transform& child = world.CreateObject("child", &parent).GetTransform();
    parent.SetLocalPosition({0, 0, 2});
    child.SetLocalPosition({1, 0, 0});
    // This read also makes the child work out its world values before the grandparent moves, so a
    // stale copy would show below.
    EXPECT_EQ(child.Position(), Vec3(1, 0, 2));

    grandparent.SetLocalPosition({10, 0, 0});
    grandparent.SetLocalRotation(Euler({0, 90, 0}));
    // Yaw 90 takes (1, 0, 2) to (2, 0, -1), and the move makes it (12, 0, -1).
    const Vec3 expected = grandparent.TransformPoint(Vec3(1, 0, 2));
    EXPECT_NEAR(glm::distance(child.Position(), expected), 0, 1e-5f);
    // glm stores matrices by column, and column 3 holds the translation.
    EXPECT_NEAR(glm::distance(Vec3(child.LocalToWorld()[3]), expected), 0, 1e-5f);
    EXPECT_NEAR(glm::distance(child.Forward(), Vec3(1, 0, 0)), 0, 1e-5f);

    grandparent.SetLocalScale({2, 2, 2});
    EXPECT_EQ(child.LossyScale(), Vec3(2, 2, 2));
    // Doubled before the turn, the offset becomes (4, 0, -2) and the child stands at (14, 0, -2).
    const Vec3 scaled = grandparent.TransformPoint(Vec3(1, 0, 2));
    EXPECT_NEAR(glm::distance(child.Position(), scaled), 0, 1e-4f);
    // Off the parent, whose later moves no longer reach it.
    child.SetParent(&grandparent);
    parent.SetLocalPosition({0, 50, 0});
    EXPECT_EQ(child.LossyScale(), Vec3(2, 2, 2));
    EXPECT_NEAR(glm::distance(child.Position(), scaled), 0, 1e-4f);
}

}  // namespace
}  // namespace engine
