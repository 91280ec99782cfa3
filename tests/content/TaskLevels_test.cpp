// The twenty task levels of the content folder, as the level driver plays them: each template
// names what its tasks need, keeps it inside the template on one of the town's lots, and orders its
// tasks so that the level can be finished.
#include "level/LevelObjectives.h"
#include "stations/PolishVehicleInfo.h"

#include "platform/content/Content.h"
#include "platform/core/Core.h"
#include "platform/core/Schema.h"
#include "platform/physics/Physics.h"
#include "platform/render/Render.h"
#include "platform/vehicle/Vehicle.h"
#include "support/SceneFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace game {
namespace {

using engine::GameObject;
using engine::Transform;
using engine::Vec3;
using engine::content::Content;

// Levels 27 to 36 open with a phone call and 37 to 46 do not. The loops below run over the whole
// range, both ends included.
constexpr int kFirstTaskLevel = 27;
constexpr int kLastMobileLevel = 36;
constexpr int kLastTaskLevel = 46;

// The content folder of this source tree. A compiler cache may hand the compiler this file's path
// relative to the build folder, and tests run from elsewhere, so fall back to looking upwards from
// where the test runs.
std::filesystem::path ContentFolder() {
    const std::filesystem::path nextToThisFile = std::filesystem::path(__FILE__).parent_path() / "../../content";
    // project.json is the sign that the folder was really found, since a relative path may point
    // nowhere from the current directory.
    if (std::filesystem::exists(nextToThisFile / "project.json")) return nextToThisFile;
    for (std::filesystem::path dir = std::filesystem::current_path(); !dir.empty(); dir = dir.parent_path()) {
        // Asking for tests/content as well picks out the source tree, so a folder that merely has
        // a content/project.json is passed over.
        if (std::filesystem::exists(dir / "content/project.json") && std::filesystem::exists(dir / "tests/content"))
            return dir / "content";
        // The parent of a root directory is the root itself, so the path does not become empty
        // there and the loop needs this way out.
        if (dir == dir.parent_path()) break;
    }
    // Nothing was found, so the first guess is returned and the load in the suite's set-up reports
    // the failure.
    return nextToThisFile;
}

// The six task-level lots: open plazas 80 m square.
const Vec3 kLots[] = {{-150, 0, 50}, {-50, 0, 50}, {50, 0, 50}, {150, 0, 50}, {50, 0, -150}, {150, 0, -150}};
// Half the side of a lot, measured from its centre along x and z separately. Neighbouring centres
// in a row are 100 apart, so 20 stays free between two lots.
constexpr float kLotReach = 40.0f;

// Counts the vehicles that stay in a trigger zone, as a parking gauge would.
class ZoneProbe final : public engine::Behaviour {
public:
    // Entries are not taken out when a vehicle leaves, so being in the set means having been in
    // the zone during some step. Repeated calls for the same object add nothing.
    std::set<const GameObject*> staying;
    // Records the object that carries the collider. A test that looks for a vehicle's root
    // therefore needs the collider on that root.
    void OnTriggerStay(engine::Collider& other) override { staying.insert(&other.GetGameObject()); }
};

// For example 27 gives "Level27", whose template path is "levels/Level27".
std::string LevelName(int number) { return "Level" + std::to_string(number); }

// Looks the value up in the enum's own member text, so failure messages show names instead of
// numbers. A value without a member comes back as its number.
template <typename Enum>
std::string NameOf(Enum value) {
    for (const auto& [name, member] : engine::detail::ParseEnumMembers(EnumMemberText(Enum{}))) {
        if (member == static_cast<int>(value)) return name;
    }
    return std::to_string(static_cast<int>(value));
}

// The content is loaded once and shared by the whole suite, while each test gets a world of its
// own. Clones made in one test are therefore gone before the next, and the templates they came
// from stay as loaded.
class TaskLevelsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::vector<std::string> errors;
        // release hands the content over to the static pointer, so from here TearDownTestSuite is
        // responsible for deleting it.
        content_ = Content::Load(ContentFolder(), errors).release();
        ASSERT_NE(content_, nullptr) << ::testing::PrintToString(errors);
    }
    // Runs after the last test's fixture, and with it the last world, has been destroyed, so no
    // world outlives the content installed in it.
    static void TearDownTestSuite() {
        delete content_;
        content_ = nullptr;
    }

    void SetUp() override {
        // Stops the test before content_ is dereferenced when the suite's load gave nothing.
        ASSERT_NE(content_, nullptr);
        content_->Install(world);
    }

    // A fresh clone of the level's template, as a level run makes one.
    GameObject& Clone(int number) {
        const GameObject* level = content_->FindTemplate("levels/" + LevelName(number));
        // Throws because an ASSERT macro cannot be used in a function that returns a value. The
        // test framework reports the exception as a failure of the running test.
        if (!level) throw std::runtime_error("no template levels/" + LevelName(number));
        return world.Instantiate(*level);
    }
    // The result refers into the clone's component, and the world keeps the clone. That is why
    // callers can write Handler(Clone(number)) and hold on to the reference.
    static const TaskHandler& Handler(const GameObject& level) {
        const LevelObjectives* objectives = level.GetComponent<LevelObjectives>();
        if (!objectives) throw std::runtime_error(level.Name() + " has no LevelObjectives");
        return objectives->taskHandler;
    }
    // "car", "van", "quad" or "truck" for one of the vehicle templates; empty for anything else.
    static std::string VehicleKind(const engine::Ref<GameObject>& vehicle) {
        // The kind is told by identity with the template, not by name. A level's clone still
        // points at the shared vehicle template, and an unset reference matches none and gives the
        // empty string.
        for (const char* kind : {"car", "van", "quad", "truck", "polishcar"}) {
            if (vehicle && vehicle.Get() == content_->FindTemplate(std::string("vehicles/") + kind)) return kind;
        }
        return "";
    }

    static Content* content_;
    engine::World world;
};

Content* TaskLevelsTest::content_ = nullptr;

TEST_F(TaskLevelsTest, EachTemplateIsTheLevelOfItsFile) {
    for (int number = kFirstTaskLevel; number <= kLastTaskLevel; ++number) {
        SCOPED_TRACE(LevelName(number));
        const GameObject& level = Clone(number);
        ASSERT_NE(level.GetComponent<LevelObjectives>(), nullptr);
        const TaskHandler& handler = Handler(level);
        EXPECT_EQ(handler.levelNo, number);
        EXPECT_FALSE(handler.tasks.empty());
        EXPECT_GE(handler.levelTime, 90);
        EXPECT_LE(handler.levelTime, 300);
        EXPECT_GT(handler.levelReward, 0);
        EXPECT_FALSE(handler.hasTwoOptions);
        // The calls run from 2 to 5 lines, none of them blank. The later levels must have none at
        // all.
        if (number <= kLastMobileLevel) {
            // The phone call that opens a "Mobile Car Wash" level.
            EXPECT_GE(handler.conversatoin.size(), 2u);
            EXPECT_LE(handler.conversatoin.size(), 5u);
            for (const std::string& line : handler.conversatoin) EXPECT_FALSE(line.empty());
        } else {
            EXPECT_TRUE(handler.conversatoin.empty());
        }
    }
}

TEST_F(TaskLevelsTest, EveryTaskHasWhatItsTypeNeeds) {
    for (int number = kFirstTaskLevel; number <= kLastTaskLevel; ++number) {
        const GameObject& level = Clone(number);
        const TaskHandler& handler = Handler(level);
        for (std::size_t i = 0; i < handler.tasks.size(); ++i) {
            const Task& task = handler.tasks[i];
            SCOPED_TRACE(LevelName(number) + " task " + std::to_string(i) + " " + NameOf(task.taskType));
            // Ends the test when unset, because the checks below dereference it for every type of
            // task.
            ASSERT_TRUE(task.taskObj);
            EXPECT_FALSE(task.taskObj->ActiveSelf()) << "the driver activates a task's objects when it begins";
            // Unset markers are passed over here, and the switch below asks for those a type
            // needs. A set one must lie under this clone, so a marker left pointing into the
            // template or another level fails.
            for (const engine::Ref<Transform>& marker : {task.startPos, task.endPos, task.cameraPos, task.truckPos}) {
                if (marker) {
                    EXPECT_TRUE(marker->IsChildOf(level.GetTransform())) << "in the level's own tree";
                }
            }
            EXPECT_TRUE(task.taskObj->GetTransform().IsChildOf(level.GetTransform()));
            if (task.driverAnimator) {
                EXPECT_TRUE(task.driverAnimator->GetGameObject().GetTransform().IsChildOf(level.GetTransform()));
            }
            if (i == 0) {
                EXPECT_TRUE(task.startPos) << "the starting vehicle is put at the first task's start";
            }
            // There is no default case, so a compiler that warns about unhandled enum values will
            // point here when a task type is added.
            switch (task.taskType) {
                case TaskType::Park: {
                    EXPECT_TRUE(task.endPos);
                    EXPECT_EQ(task.taskObj->Tag(), "ParkingPoint");
                    // The layer is looked up by name in the project, so renumbering the layers
                    // does not break this check.
                    EXPECT_EQ(task.taskObj->Layer(), content_->GetProject().LayerOf("Zone"));
                    const auto* zone = task.taskObj->GetComponent<engine::BoxCollider>();
                    ASSERT_NE(zone, nullptr);
                    EXPECT_TRUE(zone->isTrigger);
                    // The parking test further down depends on this zone, as it expects a vehicle
                    // put at the task's end to be inside it.
                    EXPECT_EQ(zone->size, Vec3(4, 2, 6));
                    EXPECT_NE(task.taskObj->GetComponentInChildren<engine::MeshRenderer>(true), nullptr)
                        << "a bay the player can see";
                    break;
                }
                case TaskType::Wash:
                    EXPECT_FALSE(VehicleKind(task.vehicleToDrive).empty());
                    EXPECT_TRUE(task.startPos);
                    EXPECT_TRUE(task.endPos);
                    // Only an opening wash places the truck, so a later wash may leave this marker
                    // unset.
                    if (i == 0) {
                        EXPECT_TRUE(task.truckPos) << "the car-wash truck is put there";
                    }
                    break;
                case TaskType::Repair:
                    EXPECT_TRUE(task.cameraPos);
                    break;
                case TaskType::Fuel:
                case TaskType::Brush:
                    break;
                case TaskType::WaterSupply:
                    EXPECT_TRUE(task.cameraPos);
                    EXPECT_TRUE(task.driverAnimator);
                    break;
                case TaskType::Polish: {
                    // Polishing works on one particular template, unlike a wash, which takes any
                    // of the listed vehicles.
                    EXPECT_EQ(VehicleKind(task.vehicleToDrive), "polishcar");
                    // The polish bar works through the marker's body material and ends on its camera.
                    const auto* info = task.vehicleToDrive ? task.vehicleToDrive->GetComponent<game::PolishVehicleInfo>() : nullptr;
                    // Each part is tested before the next is followed, so a missing vehicle or
                    // component gives a failed check and not a null dereference.
                    EXPECT_TRUE(info && info->bodyMat && info->camObject);
                    EXPECT_TRUE(task.startPos);
                    EXPECT_TRUE(task.cameraPos);
                    break;
                }
                case TaskType::InstantiateQuad:
                case TaskType::InstantiateVan:
                case TaskType::InstantiateTruck:
                    EXPECT_TRUE(task.startPos);
                    break;
                case TaskType::Paint:
                    EXPECT_TRUE(task.startPos);
                    break;
            }
            // These three are done on foot, so they must hand control to the walking figure. Other
            // types are free to choose their control.
            const bool handWork = task.taskType == TaskType::Paint || task.taskType == TaskType::Polish ||
                                  task.taskType == TaskType::WaterSupply;
            if (handWork) {
                EXPECT_EQ(task.controlType, ControlType::NPC);
            }
            // Vehicles are dropped from just above the ground and settle on their wheels.
            if (task.startPos) {
                // The height is in world space. The parking test below drops its vehicles from the
                // same 0.6.
                EXPECT_NEAR(task.startPos->Position().y, 0.6f, 1e-4f);
            }
            EXPECT_NEAR(task.taskObj->GetTransform().Position().y, 0.0f, 1e-4f) << "on the ground";
        }
    }
}

TEST_F(TaskLevelsTest, EverythingStandsOnTheLevelsLot) {
    for (int number = kFirstTaskLevel; number <= kLastTaskLevel; ++number) {
        SCOPED_TRACE(LevelName(number));
        GameObject& level = Clone(number);
        const Vec3 root = level.GetTransform().Position();
        const Vec3* lot = nullptr;
        for (const Vec3& centre : kLots) {
            // Compared by distance with a small tolerance, since the position may carry rounding.
            // If no centre matches, lot stays null and the test ends below.
            if (glm::length(root - centre) < 1e-3f) lot = &centre;
        }
        ASSERT_NE(lot, nullptr) << "the root stands at a lot centre, not at " << root.x << ", " << root.z;
        // Visits the root and all its descendants with an explicit stack instead of recursion. The
        // order of the visits does not matter, as each transform is checked by itself.
        std::vector<const Transform*> pending{&level.GetTransform()};
        while (!pending.empty()) {
            const Transform* t = pending.back();
            pending.pop_back();
            const Vec3 p = t->Position();
            // x and z are tested separately because the lot is a square. Only the origin of each
            // object is measured, not how far its mesh reaches.
            EXPECT_LE(std::abs(p.x - lot->x), kLotReach) << t->GetGameObject().Path();
            EXPECT_LE(std::abs(p.z - lot->z), kLotReach) << t->GetGameObject().Path();
            for (const Transform* child : t->Children()) pending.push_back(child);
        }
    }
}

// What the level driver needs to carry a level to its complete panel: it begins the first task
// itself only for a park, a wash or a paint start; repair, fuel and brush are finished only as the
// last task; an instantiate task hands over at once to the next; the wash truck exists only in a
// level that opens with a wash; a park needs a vehicle to drive.
TEST_F(TaskLevelsTest, EveryLevelCanBePlayedToItsEnd) {
    for (int number = kFirstTaskLevel; number <= kLastTaskLevel; ++number) {
        SCOPED_TRACE(LevelName(number));
        const TaskHandler& handler = Handler(Clone(number));
        ASSERT_FALSE(handler.tasks.empty());
        // The first task decides what the starting vehicle may be, and later whether the level has
        // a car-wash truck for its other washes.
        const TaskType first = handler.tasks.front().taskType;
        switch (handler.startingVehicleType) {
            case VehicleType::OtherVehicle:
                EXPECT_EQ(first, TaskType::Paint);
                EXPECT_FALSE(handler.tasks.front().taskDetail.empty()) << "the dialog of a paint start";
                break;
            case VehicleType::Car:
                EXPECT_EQ(first, TaskType::Wash) << "a car start brings no vehicle of its own";
                break;
            // Quad, van and truck starts give the player a vehicle at once, so these levels open
            // by parking it or with a wash.
            default:
                EXPECT_TRUE(first == TaskType::Park || first == TaskType::Wash) << NameOf(first);
        }
        if (number <= kLastMobileLevel) {
            EXPECT_NE(handler.startingVehicleType, VehicleType::OtherVehicle);
        }

        // Carried from task to task like the state of a real run. A quad start with a wash, a van
        // and then a park goes quad, nothing, van, so the park passes. Without the van task it
        // would fail. A car start leaves it empty, which is fine because a wash comes first.
        std::optional<std::string> driven;  // the kind of vehicle the player has now
        if (handler.startingVehicleType == VehicleType::Quad) driven = "quad";
        if (handler.startingVehicleType == VehicleType::Van) driven = "van";
        if (handler.startingVehicleType == VehicleType::Truck) driven = "truck";
        int truckParks = 0;
        for (std::size_t i = 0; i < handler.tasks.size(); ++i) {
            const Task& task = handler.tasks[i];
            const bool last = i + 1 == handler.tasks.size();
            SCOPED_TRACE("task " + std::to_string(i) + " " + NameOf(task.taskType));
            switch (task.taskType) {
                case TaskType::Repair:
                case TaskType::Fuel:
                case TaskType::Brush:
                    EXPECT_TRUE(last) << "only the last task of these can end";
                    break;
                case TaskType::InstantiateQuad:
                case TaskType::InstantiateVan:
                case TaskType::InstantiateTruck:
                    // An instantiate task can be neither first nor last: the driver does not begin
                    // a level with one, and it needs a following task to hand over to.
                    EXPECT_NE(i, 0u);
                    EXPECT_FALSE(last) << "it ends at once by beginning the next task";
                    driven = task.taskType == TaskType::InstantiateQuad  ? "quad"
                             : task.taskType == TaskType::InstantiateVan ? "van"
                                                                         : "truck";
                    break;
                case TaskType::Wash:
                    EXPECT_EQ(first, TaskType::Wash) << "the car-wash truck comes with a first wash";
                    driven.reset();  // the washed vehicle is taken away when the wash ends
                    break;
                case TaskType::Park:
                    EXPECT_TRUE(driven.has_value()) << "nothing to park";
                    // An empty driven is unequal to any text, so a park without a vehicle is not
                    // counted as a truck's.
                    if (driven == "truck") ++truckParks;
                    break;
                case TaskType::WaterSupply:
                case TaskType::Polish:
                case TaskType::Paint:
                    break;
            }
        }
        EXPECT_LE(truckParks, 1) << "each parking scales a truck up";
    }
}

// Levels 27 and 37 are the first of the two ranges. The checks pin their exact opening, so
// reordering the levels or their tasks shows up here.
TEST_F(TaskLevelsTest, TheFirstLevelOfEachModeIntroducesIt) {
    const TaskHandler& wash = Handler(Clone(27));
    EXPECT_EQ(wash.startingVehicleType, VehicleType::Quad);
    ASSERT_EQ(wash.tasks.size(), 1u);
    EXPECT_EQ(wash.tasks[0].taskType, TaskType::Wash);
    EXPECT_EQ(VehicleKind(wash.tasks[0].vehicleToDrive), "car");

    const TaskHandler& manual = Handler(Clone(37));
    EXPECT_EQ(manual.startingVehicleType, VehicleType::OtherVehicle);
    ASSERT_FALSE(manual.tasks.empty());
    EXPECT_EQ(manual.tasks[0].taskType, TaskType::Paint);
    EXPECT_EQ(manual.tasks[0].paintType, PaintType::DirtRemove);
    EXPECT_FALSE(manual.tasks[0].taskDetail.empty());
}

// Gathers the values used across all twenty levels and compares them with the members listed in
// the enums' own text. A newly added member therefore fails until some level uses it.
TEST_F(TaskLevelsTest, TogetherTheLevelsUseEveryTaskAndPaintType) {
    std::set<int> taskTypes, paintTypes;
    for (int number = kFirstTaskLevel; number <= kLastTaskLevel; ++number) {
        for (const Task& task : Handler(Clone(number)).tasks) {
            taskTypes.insert(static_cast<int>(task.taskType));
            // The paint type is taken from paint tasks only. In other tasks the field may just
            // hold its default, which would make that type look used.
            if (task.taskType == TaskType::Paint) paintTypes.insert(static_cast<int>(task.paintType));
        }
    }
    for (const auto& [name, value] : engine::detail::ParseEnumMembers(EnumMemberText(TaskType{}))) {
        EXPECT_TRUE(taskTypes.contains(value)) << "no level has a " << name << " task";
    }
    for (const auto& [name, value] : engine::detail::ParseEnumMembers(EnumMemberText(PaintType{}))) {
        EXPECT_TRUE(paintTypes.contains(value)) << "no level paints with " << name;
    }
}

// A vehicle that has rolled to a stop where the level parks it is inside the bay's zone, so the
// parking gauge fills for the kind of vehicle the level has the player drive there.
TEST_F(TaskLevelsTest, AVehicleStoppedInAParkingBayIsInsideItsZone) {
    for (int number = kFirstTaskLevel; number <= kLastTaskLevel; ++number) {
        const TaskHandler& handler = Handler(Clone(number));
        // Car and OtherVehicle starts give no vehicle that can be parked, so they leave the text
        // empty.
        std::string driven = handler.startingVehicleType == VehicleType::Quad    ? "quad"
                             : handler.startingVehicleType == VehicleType::Van   ? "van"
                             : handler.startingVehicleType == VehicleType::Truck ? "truck"
                                                                                 : "";
        for (std::size_t i = 0; i < handler.tasks.size(); ++i) {
            const Task& task = handler.tasks[i];
            // Updated before the park check in task order, so a park is tried with the latest
            // vehicle. A wash does not clear it here, as the play-through test above already
            // covers a park left without a vehicle.
            if (task.taskType == TaskType::InstantiateQuad) driven = "quad";
            if (task.taskType == TaskType::InstantiateVan) driven = "van";
            if (task.taskType == TaskType::InstantiateTruck) driven = "truck";
            if (task.taskType != TaskType::Park || driven.empty() || !task.endPos) continue;
            SCOPED_TRACE(LevelName(number) + " task " + std::to_string(i) + " parks a " + driven);

            // Each park gets an engine and world of its own, so vehicles and zones from other bays
            // cannot touch it. The clone in the fixture's world only supplies the list of tasks.
            engine::Engine engine(engine::test::kPhysicsOnly);
            engine::World& bay = engine.GetWorld();
            content_->Install(bay);
            GameObject& level = bay.Instantiate(*content_->FindTemplate("levels/" + LevelName(number)));
            GameObject& ground = bay.CreateObject("Ground");
            // The ground is centred half its height below the level's root, so its top is level
            // with the root. At 100 by 100 it covers the whole 80 m lot.
            ground.GetTransform().SetPosition(level.GetTransform().Position() - Vec3(0, 0.5f, 0));
            ground.AddComponent<engine::BoxCollider>().size = {100, 1, 100};
            // Taken from the clone in this world. The task of the outer loop has its objects in
            // the fixture's world, which is not the one being run.
            const Task& own = Handler(level).tasks[i];
            // Task objects are switched off in the template, so the bay has to be switched on
            // before its zone can report anything.
            own.taskObj->SetActive(true);
            // Added to the object that has the trigger collider, as that is where the zone's calls
            // arrive.
            ZoneProbe& probe = own.taskObj->AddComponent<ZoneProbe>();
            const Vec3 end = own.endPos->Position();
            // Only x, z and the rotation come from the marker, and the vehicle is dropped from 0.6
            // whatever the marker's own height.
            GameObject& vehicle = bay.Instantiate(*content_->FindTemplate("vehicles/" + driven),
                                                  Vec3(end.x, 0.6f, end.z), own.endPos->Rotation());
            // One second of simulation, during which the vehicle lands on its wheels and the probe
            // collects its calls.
            for (int step = 0; step < 50; ++step) bay.RunFrame(0.02);
            EXPECT_TRUE(probe.staying.contains(&vehicle));
            // Staying within 0.2 rules out a vehicle that only crossed the zone while sliding or
            // bouncing away. The height is left out because it changes as the wheels settle.
            EXPECT_NEAR(vehicle.GetTransform().Position().x, end.x, 0.2f) << "it settled where it was put";
            EXPECT_NEAR(vehicle.GetTransform().Position().z, end.z, 0.2f);
        }
    }
}

}  // namespace
}  // namespace game
