// The game's own content folder loads with every game type registered, and its scenes build.
#include "platform/content/Content.h"

#include "platform/scene/Assets.h"
#include "platform/vehicle/Vehicle.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

namespace engine::content {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

const std::filesystem::path kContent = std::filesystem::path(__FILE__).parent_path() / "../../content";

TEST(GameContentTest, LoadsWithNoProblems) {
    std::vector<std::string> errors;
    const auto content = Content::Load(kContent, errors);
    ASSERT_NE(content, nullptr) << ::testing::PrintToString(errors);
    EXPECT_THAT(errors, IsEmpty());
    const Project& project = content->GetProject();
    EXPECT_THAT(project.buildList, ElementsAre("Splash", "MenuScene", "GameplayFinal"));
    EXPECT_EQ(project.LayerOf("Vehicle"), 8);
    EXPECT_EQ(project.LayerOf("Zone"), 12);
    EXPECT_TRUE(project.HasTag("MainCamera"));
    EXPECT_DOUBLE_EQ(project.fixedStep, 0.02);
    for (const char* name : {"CarBody", "CarDirt", "CarSoap", "Road", "Grass", "Sea", "Building"}) {
        EXPECT_NE(content->Assets().Find<Material>(name), nullptr) << name;
    }
    EXPECT_EQ(content->Assets().Find<Material>("CarDirt")->GetColor("_Color").a, 1.0f);
    EXPECT_EQ(content->Assets().Find<Material>("CarSoap")->GetColor("_Color").a, 0.0f);
    EXPECT_NE(content->Assets().Find<Font>("DejaVuSans"), nullptr);
    EXPECT_NE(content->Assets().Find<Mesh>("capsule"), nullptr);

    World world;
    content->Install(world);
    for (int index = 0; index < 3; ++index) {
        ASSERT_TRUE(world.LoadScene(index));
        world.RunFrame(1.0 / 60);
        EXPECT_NE(world.Find(project.buildList[static_cast<std::size_t>(index)]), nullptr);
        EXPECT_EQ(world.ObjectCount(), 1u) << "the previous scene is gone";
    }
    EXPECT_FLOAT_EQ(world.Time().FixedDelta(), 0.02f);
}

TEST(GameContentTest, EveryVehicleTemplateCarriesItsTuning) {
    std::vector<std::string> errors;
    const auto content = Content::Load(kContent, errors);
    ASSERT_NE(content, nullptr);
    for (const char* kind : {"quad", "car", "van", "truck"}) {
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

}  // namespace
}  // namespace engine::content
