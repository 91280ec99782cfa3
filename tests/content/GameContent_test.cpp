// The game's own content folder loads with every game type registered, and its scenes build.
#include "platform/content/Content.h"

#include "frontend/SplashManager.h"

#include "level/CarController.h"
#include "level/DamageManager.h"
#include "level/LevelManger.h"
#include "ui/UIManagerObject.h"

#include "platform/assets/Assets.h"
#include "platform/physics/Physics.h"
#include "platform/ui/SceneLoader.h"
#include "platform/vehicle/Vehicle.h"
#include "support/SceneFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

namespace engine::content {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The path starts from __FILE__, steps out of tests/content and enters the content folder beside
// tests, so it depends on how the compiler was given this file's name.
const std::filesystem::path kContent = std::filesystem::path(__FILE__).parent_path() / "../../content";

TEST(GameContentTest, LoadsWithNoProblems) {
    std::vector<std::string> errors;
    // Problems come back both as a null result and as messages. Null ends the test and prints the
    // messages, while content that loads with messages still fails on the next check.
    const auto content = Content::Load(kContent, errors);
    ASSERT_NE(content, nullptr) << ::testing::PrintToString(errors);
    EXPECT_THAT(errors, IsEmpty());
    const Project& project = content->GetProject();
    // ElementsAre fixes the order as well as the names. The numbered LoadScene calls below rely on
    // it: 0 is the splash, 1 the menu and 2 the gameplay scene.
    EXPECT_THAT(project.buildList, ElementsAre("Splash", "MenuScene", "GameplayFinal"));
    EXPECT_EQ(project.LayerOf("Vehicle"), 8);
    EXPECT_EQ(project.LayerOf("Zone"), 12);
    EXPECT_TRUE(project.HasTag("MainCamera"));
    EXPECT_DOUBLE_EQ(project.fixedStep, 0.02);
    for (const char* name : {"CarBody", "CarDirt", "CarSoap", "Road", "Grass", "Sea", "Building"}) {
        EXPECT_NE(content->Assets().Find<Material>(name), nullptr) << name;
    }
    EXPECT_EQ(content->Assets().Find<Material>("CarDirt")->GetColor("_Color").a, 0.0f) << "vehicles start clean";
    EXPECT_EQ(content->Assets().Find<Material>("CarSoap")->GetColor("_Color").a, 0.0f);
    EXPECT_NE(content->Assets().Find<Font>("DejaVuSans"), nullptr);
    EXPECT_NE(content->Assets().Find<Mesh>("capsule"), nullptr);

    // Declared after content, so it is destroyed first and what was installed into it is still
    // there while it goes.
    World world;
    content->Install(world);
    ASSERT_TRUE(world.LoadScene(0));
    // Each load is followed by one frame before anything is looked up, so both object counts are
    // taken at the same point of the splash scene's life.
    world.RunFrame(1.0 / 60);
    EXPECT_NE(world.FindObjectOfType<game::SplashManager>(), nullptr);
    // The baseline for the return to scene 0 below. Anything the gameplay scene leaves behind
    // beyond one audio service would make the later count larger.
    const std::size_t splashObjects = world.ObjectCount();
    ASSERT_TRUE(world.LoadScene(1));
    world.RunFrame(1.0 / 60);
    EXPECT_EQ(world.Find("Splash"), nullptr) << "the previous scene is gone";
    EXPECT_NE(world.FindObjectOfType<engine::SceneLoader>(true), nullptr) << "the menu's Play loads through a loading screen";
    ASSERT_TRUE(world.LoadScene(2));
    world.RunFrame(1.0 / 60);
    EXPECT_NE(world.FindObjectOfType<game::LevelManger>(), nullptr);
    EXPECT_NE(world.FindObjectOfType<game::UIManagerObject>(), nullptr);
    EXPECT_GT(world.ObjectCount(), 100u);
    ASSERT_TRUE(world.LoadScene(0));
    world.RunFrame(1.0 / 60);
    EXPECT_NE(world.FindWithTag("SoundManager"), nullptr) << "the audio service outlives the scene";
    // The splash scene's own audio service gave way to the one that came back with the player.
    EXPECT_EQ(world.ObjectCount(), splashObjects) << "the rest of the gameplay scene is gone, with what its start cloned";
    EXPECT_FLOAT_EQ(world.Time().FixedDelta(), 0.02f);
}

TEST(GameContentTest, EveryVehicleTemplateCarriesItsTuning) {
    std::vector<std::string> errors;
    const auto content = Content::Load(kContent, errors);
    ASSERT_NE(content, nullptr);
    for (const char* kind : {"quad", "car", "van", "truck"}) {
        // Read straight from the template, with no clone and no world. The lookup path has no file
        // extension, as in "vehicles/quad".
        GameObject* root = content->FindTemplate(std::string("vehicles/") + kind);
        ASSERT_NE(root, nullptr) << kind;
        const VehicleController* vehicle = root->GetComponent<VehicleController>();
        ASSERT_NE(vehicle, nullptr) << kind;
        EXPECT_EQ(vehicle->vehicleKind, kind);
        EXPECT_EQ(vehicle->wheelPositions.size(), 4u) << kind;
        EXPECT_EQ(root->Tag(), "Vehicle");
        EXPECT_EQ(root->Layer(), 8);
    }
}

// Every vehicle a task level drives (the ones with CarController) has its hit allowance.
TEST(GameContentTest, EveryTaskVehicleHasAHitAllowance) {
    std::vector<std::string> errors;
    const auto content = Content::Load(kContent, errors);
    ASSERT_NE(content, nullptr);
    int taskVehicles = 0;
    // Walking all template paths means a new vehicle with a CarController is checked without being
    // listed here, but it also raises the count expected below.
    for (const std::string& path : content->TemplatePaths()) {
        const GameObject* root = content->FindTemplate(path);
        // Looks at the root only, so a CarController on a child does not make a template a task
        // vehicle.
        if (!root->GetComponent<game::CarController>()) continue;
        ++taskVehicles;
        EXPECT_NE(root->GetComponent<game::DamageManager>(), nullptr) << path;
    }
    // Without this count the test would pass even if no template had a CarController.
    EXPECT_EQ(taskVehicles, 6) << "quad, car, van, truck, the car-wash truck, the Polish tasks' car";
}

}  // namespace
}  // namespace engine::content

namespace engine::content {
namespace {

TEST(GameContentTest, TheTruckPullsTheTrailerOfItsTemplate) {
    std::vector<std::string> errors;
    const auto content = Content::Load(kContent, errors);
    ASSERT_NE(content, nullptr);
    Engine engine(test::kPhysicsOnly);
    World& world = engine.GetWorld();
    GameObject& ground = world.CreateObject("Ground");
    // The box is 1 high, so a centre at -0.5 puts its top face at height 0.
    ground.GetTransform().SetPosition({0, -0.5f, 0});
    ground.AddComponent<BoxCollider>().size = {300, 1, 300};
    GameObject& truck = world.Instantiate(*content->FindTemplate("vehicles/truck"), Vec3(0, 2.5f, 0), Euler(0, 0, 0));
    // The truck's children are its trailer and the parts of its body.
    ASSERT_GE(truck.GetTransform().ChildCount(), 1);
    // The trailer must stay the first child in the template. The name check catches a reordering
    // before the hitch is looked up on the wrong part.
    GameObject& trailer = truck.GetTransform().GetChild(0).GetGameObject();
    ASSERT_EQ(trailer.Name(), "Trailer");
    const PointJoint* hitch = trailer.GetComponent<PointJoint>();
    ASSERT_NE(hitch, nullptr);
    EXPECT_EQ(hitch->connectedBody.Get(), truck.GetComponent<Rigidbody>()) << "the hitch holds the clone's own truck";
    // Each anchor is in its own body's space, so both are taken to world space first. The distance
    // is near zero while the hitch holds.
    const auto gap = [&] {
        return glm::length(trailer.GetTransform().TransformPoint(hitch->anchor) -
                           truck.GetTransform().TransformPoint(hitch->connectedAnchor));
    };
    // 50 frames of 0.02 make one second, in which truck and trailer drop from their spawn height
    // and settle.
    for (int i = 0; i < 50; ++i) world.RunFrame(0.02);
    EXPECT_LT(gap(), 0.1f);
    // Taken after the settling, so that the drop does not count as driving.
    const float start = trailer.GetTransform().Position().z;
    truck.GetComponent<VehicleController>()->throttle = 1;
    // Four seconds at full throttle, which is not reset between frames. The gap is then measured
    // again with the trailer under way.
    for (int i = 0; i < 200; ++i) world.RunFrame(0.02);
    EXPECT_GT(trailer.GetTransform().Position().z - start, 5.0f);
    EXPECT_LT(gap(), 0.1f);
    EXPECT_LT(trailer.GetTransform().Position().z, truck.GetTransform().Position().z - 5) << "behind the truck";
}

}  // namespace
}  // namespace engine::content
