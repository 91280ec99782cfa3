// The opening camera (the gameplay UI hidden for six seconds, then the camera goes), the flying
// camera's waypoints and the minimap icon that shows five seconds after its object comes up.
#include "world/CamWayPointController.h"
#include "world/EnableMininMap.h"
#include "world/SecondaryCamera.h"
#include "ui/MiniMap.h"
#include "ui/MiniMapIcon.h"

#include "support/SceneFixture.h"

#include "platform/nav/Nav.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Widgets.h"

#include <gtest/gtest.h>

namespace game {
namespace {

// Frames of 1/64 s add up without rounding drift, which matters as the tests look closely on
// either side of a time limit.
class OpeningCamerasTest : public engine::test::SceneFixture {
protected:
    OpeningCamerasTest() { dt = 1.0 / 64; }
};

// The canvas is found by its tag, and its first child is the part that is hidden. The checks
// bracket the six seconds: still hidden after one frame and 5.9 s, back after 0.2 s more, when the
// camera switches itself off.
TEST_F(OpeningCamerasTest, TheOpeningCameraHidesTheGameplayUiForSixSeconds) {
    engine::GameObject& canvas = world.CreateObject("Canvas");
    canvas.SetTag("MainCanvas");
    engine::GameObject& hud = world.CreateObject("Hud", &canvas.GetTransform());
    engine::GameObject& panels = world.CreateObject("Panels", &canvas.GetTransform());
    // Starts at half speed so that the reset to 1 can be seen.
    world.Time().SetScale(0.5f);
    engine::GameObject& opening = world.CreateObject("OpeningCamera");
    opening.AddComponent<SecondaryCamera>();
    Frame();
    EXPECT_FLOAT_EQ(world.Time().Scale(), 1) << "the opening plays at full speed";
    EXPECT_FALSE(hud.ActiveSelf());
    EXPECT_TRUE(panels.ActiveSelf()) << "only the first child goes";
    Step(5.9);
    EXPECT_FALSE(hud.ActiveSelf());
    EXPECT_TRUE(opening.ActiveSelf());
    Step(0.2);
    EXPECT_TRUE(hud.ActiveSelf());
    EXPECT_FALSE(opening.ActiveSelf());
}

// With no tagged canvas there is nothing to hide or bring back, and the timer must still run to
// its end.
TEST_F(OpeningCamerasTest, WithoutAGameplayCanvasTheOpeningStillEnds) {
    engine::GameObject& opening = world.CreateObject("OpeningCamera");
    opening.AddComponent<SecondaryCamera>();
    Step(6.1);
    EXPECT_FALSE(opening.ActiveSelf());
}

// A camera with a navigation agent and two trigger zones: first sends the camera on to Point2,
// last ends the flight. The tests call OnTriggerEnter themselves, so nothing has to fly and the
// result depends on the handler alone.
class FlyingCameraTest : public engine::test::SceneFixture {
protected:
    FlyingCameraTest() {
        camera = &world.CreateObject("CinematicCam");
        // Set before the waypoints start, as they look the camera up by this tag.
        camera->SetTag("CinematicCam");
        agent = &camera->AddComponent<engine::NavAgent>();
        cameraCollider = &camera->AddComponent<engine::SphereCollider>();
        // A bare object without a waypoint of its own; just its position is used as the
        // destination.
        engine::GameObject& next = world.CreateObject("Point2");
        next.GetTransform().SetPosition({40, 0, 90});
        first = &Waypoint("Point1", false);
        first->nextDestinationPoint = next;
        last = &Waypoint("Point3", true);
        Frame();
    }
    CamWayPointController& Waypoint(const char* name, bool isLast) {
        engine::GameObject& zone = world.CreateObject(name);
        zone.AddComponent<engine::BoxCollider>().isTrigger = true;
        auto& waypoint = zone.AddComponent<CamWayPointController>();
        waypoint.isLastDestination = isLast;
        return waypoint;
    }

    engine::GameObject* camera = nullptr;
    engine::NavAgent* agent = nullptr;
    engine::Collider* cameraCollider = nullptr;
    CamWayPointController* first = nullptr;
    CamWayPointController* last = nullptr;
};

// Entering the first zone copies the next point's x and z into the agent's destination and leaves
// the camera on. Entering the last one switches the camera off.
TEST_F(FlyingCameraTest, AWaypointSendsTheCameraOnAndTheLastEndsTheFlight) {
    EXPECT_EQ(first->cinematicCam.Get(), camera);
    first->OnTriggerEnter(*cameraCollider);
    EXPECT_TRUE(agent->hasDestination);
    EXPECT_FLOAT_EQ(agent->destination.x, 40);
    EXPECT_FLOAT_EQ(agent->destination.z, 90);
    EXPECT_TRUE(camera->ActiveSelf());
    last->OnTriggerEnter(*cameraCollider);
    EXPECT_FALSE(camera->ActiveSelf());
}

// The zones are open to any collider, so both kinds of waypoint must tell the camera from a
// passing car: no destination is set and the camera stays on.
TEST_F(FlyingCameraTest, OthersFlyingInAreNoCamera) {
    engine::GameObject& car = world.CreateObject("Car");
    car.SetTag("Player");
    auto& body = car.AddComponent<engine::BoxCollider>();
    first->OnTriggerEnter(body);
    last->OnTriggerEnter(body);
    EXPECT_FALSE(agent->hasDestination);
    EXPECT_TRUE(camera->ActiveSelf());
}

class MiniMapIconTest : public engine::test::SceneFixture {};

// The opponent is inactive while it is put together, so the five seconds count from
// SetActive(true): no dot at 4.9 s, a dot at 5.1 s. The icon component starts disabled, and
// EnableMininMap is what enables it.
TEST_F(MiniMapIconTest, TheIconShowsFiveSecondsAfterItsObjectComesUpAndFollowsIt) {
    engine::GameObject& map = world.CreateObject("MiniMap");
    map.AddComponent<engine::RectTransform>();
    map.AddComponent<MiniMap>().extent = 300;
    engine::GameObject& dot = world.CreateObject("OpponentDot", &map.GetTransform());
    auto& rect = dot.AddComponent<engine::RectTransform>();
    dot.SetActive(false);

    engine::GameObject& opponent = world.CreateObject("Opponent");
    opponent.SetActive(false);
    opponent.GetTransform().SetPosition({150, 0, -150});
    auto& icon = opponent.AddComponent<MiniMapIcon>();
    icon.icon = rect;
    icon.SetEnabled(false);
    opponent.AddComponent<EnableMininMap>();
    Frame();
    opponent.SetActive(true);
    Step(4.9);
    EXPECT_FALSE(dot.ActiveSelf());
    Step(0.2);
    EXPECT_TRUE(icon.Enabled());
    EXPECT_TRUE(dot.ActiveSelf());
    // The map spans -300 to 300 on both axes, and world z becomes the map's y: (150 + 300) / 600 =
    // 0.75 and (-150 + 300) / 600 = 0.25.
    EXPECT_FLOAT_EQ(rect.anchorMin.x, 0.75f);
    EXPECT_FLOAT_EQ(rect.anchorMin.y, 0.25f);
    opponent.SetActive(false);
    EXPECT_FALSE(dot.ActiveSelf()) << "the icon goes with its object";
}

// With no icon assigned, the component makes its own dot under the map, and so it must also remove
// it when the opponent is destroyed.
TEST_F(MiniMapIconTest, WithoutAnIconItMakesADotOnTheMinimap) {
    engine::GameObject& map = world.CreateObject("MiniMap");
    map.AddComponent<engine::RectTransform>();
    map.AddComponent<MiniMap>().extent = 300;
    Frame();
    engine::GameObject& opponent = world.CreateObject("Opponent");
    opponent.GetTransform().SetPosition({-300, 0, 300});
    // Kept inactive until the colour is set, so that the dot is made with it.
    opponent.SetActive(false);
    auto& icon = opponent.AddComponent<MiniMapIcon>();
    icon.color = {1, 0, 0, 1};
    opponent.SetActive(true);
    Frame();
    ASSERT_TRUE(icon.icon);
    EXPECT_EQ(icon.icon->GetTransform().Parent(), &map.GetTransform());
    EXPECT_EQ(icon.icon->GetGameObject().GetComponent<engine::Image>()->color.g, 0);
    // A corner of the map: x = -300 gives 0 and z = 300 gives 1.
    EXPECT_FLOAT_EQ(icon.icon->anchorMin.x, 0);
    EXPECT_FLOAT_EQ(icon.icon->anchorMin.y, 1);
    // Kept apart from icon, which goes with the opponent, so the dot's end can still be seen.
    const engine::Ref<engine::GameObject> dot = icon.icon->GetGameObject();
    world.Destroy(opponent);
    Frame(2);
    EXPECT_FALSE(dot) << "the dot goes with its object";
}

}  // namespace
}  // namespace game
