/*
 * Drives a character controller through a small physics scene and checks where its feet end up.
 * The fixture builds the scene and lets it settle before each test body runs. Most tests then set
 * move or jump, or place the character by its transform, step simulated time and read the position
 * back; the camera test calls Snap instead of stepping. Positions are checked against bounds that
 * follow from the sizes of the boxes.
 */
#include "platform/character/Character.h"

#include "platform/physics/Physics.h"
#include "support/SceneFixture.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// A floor, a wall 5 m north of the start and a 0.3 m step 3 m east of it.
class CharacterTest : public test::SceneFixture {
protected:
    CharacterTest() : SceneFixture(test::kPhysicsOnly) {
        Box("Floor", {0, -0.5f, 0}, {40, 1, 40});
        // Centred on z = 5 and 0.4 deep, so its faces are at 4.8 and 5.2.
        Box("Wall", {0, 1.5f, 5}, {30, 3, 0.4f});
        Box("Step", {5, 0.15f, 0}, {4, 0.3f, 4});
        GameObject& walker = world.CreateObject("Walker");
        walker.GetTransform().SetPosition({0, 0, 0});
        character = &walker.AddComponent<CharacterController>();
        character->readInput = false;
        // Lets the character settle on the floor before a test moves it.
        Step(0.2);
    }
    void Box(const char* name, Vec3 at, Vec3 size) {
        GameObject& box = world.CreateObject(name);
        box.GetTransform().SetPosition(at);
        box.AddComponent<BoxCollider>().size = size;
    }
    Vec3 Feet() const { return character->GetGameObject().GetTransform().Position(); }
    CharacterController* character = nullptr;
};

TEST_F(CharacterTest, StandsOnTheFloor) {
    EXPECT_TRUE(character->grounded);
    EXPECT_NEAR(Feet().y, 0, 0.05f);
}

TEST_F(CharacterTest, CannotWalkThroughAWall) {
    character->move = {0, 1};
    Step(4);
    EXPECT_LT(Feet().z, 5 - 0.2f - character->radius + 0.05f);
    EXPECT_GT(Feet().z, 4) << "it stopped short of the wall";
}

TEST_F(CharacterTest, SlidesAlongAWallItMeetsAtAnAngle) {
    character->move = glm::normalize(Vec2{1, 1});
    Step(3);
    EXPECT_LT(Feet().z, 5 - 0.2f);
    EXPECT_GT(Feet().x, 3);
}

TEST_F(CharacterTest, ClimbsALowStep) {
    character->move = {1, 0};
    Step(1.6);  // onto the step, short of its far edge at x = 7
    EXPECT_GT(Feet().x, 4);
    EXPECT_NEAR(Feet().y, 0.3f, 0.05f);
}

TEST_F(CharacterTest, JumpsAndLandsAgain) {
    character->jump = true;
    Step(0.2);
    EXPECT_GT(Feet().y, 0.4f);
    EXPECT_FALSE(character->grounded);
    Step(1.5);
    EXPECT_TRUE(character->grounded);
    EXPECT_NEAR(Feet().y, 0, 0.05f);
}

TEST_F(CharacterTest, FallsOffTheEdge) {
    // The floor is 40 wide and centred on 0, so it ends at x = 20, a step of 0.1 away.
    character->GetGameObject().GetTransform().SetPosition({19.9f, 0, 0});
    character->move = {1, 0};
    Step(1);
    EXPECT_LT(Feet().y, -1);
}

TEST_F(CharacterTest, TheCameraStaysInFrontOfTheWall) {
    GameObject& camera = world.CreateObject("Camera");
    ThirdPersonCamera& follow = camera.AddComponent<ThirdPersonCamera>();
    follow.target = character->GetGameObject().GetTransform();
    follow.followDistance = 6;
    character->GetGameObject().GetTransform().SetPosition({0, 0, 7});  // north of the wall, facing north
    // With nothing in the way, 6 behind z = 7 would be near z = 1, on the far side of the wall.
    follow.Snap();
    EXPECT_GT(camera.GetTransform().Position().z, 5.2f) << "the camera went behind the wall";
}

}  // namespace
}  // namespace engine
