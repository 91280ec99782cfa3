// The generated vehicles and people on the content's templates: within their polygon budgets
// (software GL pays for every vertex on the main thread), their drawn wheels and limbs wired.
#include "platform/anim/WalkCycle.h"
#include "platform/assets/Assets.h"
#include "platform/content/Content.h"
#include "platform/core/GameObject.h"
#include "platform/render/Render.h"
#include "platform/traffic/TrafficVehicle.h"
#include "platform/vehicle/Vehicle.h"
#include "platform/vehicle/WheelVisuals.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace engine::content {
namespace {

const std::filesystem::path kContent = std::filesystem::path(__FILE__).parent_path() / "../../content";

constexpr std::size_t kVehicleTriangles = 1500;
constexpr std::size_t kPersonTriangles = 400;

// The triangles drawn under OBJECT, leaving out the subtrees of other vehicles (a truck's trailer
// is a vehicle of its own).
std::size_t Triangles(const GameObject& object, const GameObject& vehicle) {
    if (&object != &vehicle && object.GetComponent<VehicleController>()) return 0;
    std::size_t n = 0;
    if (const MeshRenderer* r = object.GetComponent<MeshRenderer>(); r && r->mesh) n += r->mesh->indices.size() / 3;
    const Transform& t = object.GetTransform();
    for (int i = 0; i < t.ChildCount(); ++i) n += Triangles(t.GetChild(i).GetGameObject(), vehicle);
    return n;
}

void Vehicles(GameObject& object, std::vector<GameObject*>& out) {
    if (object.GetComponent<VehicleController>() || object.GetComponent<TrafficVehicle>()) out.push_back(&object);
    const Transform& t = object.GetTransform();
    for (int i = 0; i < t.ChildCount(); ++i) Vehicles(t.GetChild(i).GetGameObject(), out);
}

class VehicleArtTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::vector<std::string> errors;
        content_ = Content::Load(kContent, errors).release();
        ASSERT_NE(content_, nullptr) << ::testing::PrintToString(errors);
    }
    static void TearDownTestSuite() {
        delete content_;
        content_ = nullptr;
    }
    static inline Content* content_ = nullptr;
};

// Every vehicle of every template (the trailers on their own) keeps under its budget, and turns
// all its drawn wheels: one WheelVisuals listing a wheel object for each of its controller's.
TEST_F(VehicleArtTest, EveryVehicleKeepsItsBudgetAndTurnsItsWheels) {
    int vehicles = 0;
    for (const std::string& path : content_->TemplatePaths()) {
        if (!path.starts_with("vehicles/") && !path.starts_with("traffic/")) continue;
        std::vector<GameObject*> found;
        Vehicles(*content_->FindTemplate(path), found);
        for (GameObject* v : found) {
            SCOPED_TRACE(path + " " + v->Path());
            ++vehicles;
            EXPECT_LE(Triangles(*v, *v), kVehicleTriangles);
            const WheelVisuals* wheels = v->GetComponent<WheelVisuals>();
            ASSERT_NE(wheels, nullptr);
            const VehicleController* controller = v->GetComponent<VehicleController>();
            const std::size_t expected = controller ? controller->wheelPositions.size() : wheels->wheels.size();
            EXPECT_EQ(wheels->wheels.size(), expected);
            EXPECT_GE(wheels->wheels.size(), 2u);
            for (const auto& w : wheels->wheels) {
                ASSERT_TRUE(w);
                EXPECT_TRUE(w->IsChildOf(v->GetTransform())) << "a wheel of this vehicle";
                EXPECT_EQ(w->GetGameObject().GetComponent<MeshRenderer>(), nullptr) << "a pivot: what it carries turns with it";
            }
        }
    }
    EXPECT_GE(vehicles, 4 + 13 + 2 + 2 + 8 + 2) << "quad, car, van, truck, the garage, the trucks' trailers, the traffic, the chase cars";
}

// Every person keeps under its budget, and its walk has all four limbs and the hips to swing.
TEST_F(VehicleArtTest, EveryPersonKeepsItsBudgetAndSwingsItsLimbs) {
    int people = 0;
    for (const std::string& path : content_->TemplatePaths()) {
        const GameObject& t = *content_->FindTemplate(path);
        const WalkCycle* walk = t.GetComponent<WalkCycle>();
        if (!walk) continue;
        SCOPED_TRACE(path);
        ++people;
        EXPECT_LE(Triangles(t, t), kPersonTriangles);
        for (const Ref<Transform>* limb : {&walk->leftArm, &walk->rightArm, &walk->leftLeg, &walk->rightLeg, &walk->body}) {
            ASSERT_TRUE(*limb);
            EXPECT_TRUE((*limb)->IsChildOf(t.GetTransform()));
        }
    }
    EXPECT_GE(people, 6 + 4) << "the pedestrians, the officer, the thief, the player's and the patrols' looks";
}

}  // namespace
}  // namespace engine::content
