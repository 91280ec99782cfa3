// The tyre shop and the workshop against the gameplay fixture in free mode: each shop built here
// from plain objects, its parking event raised as the zone would, and its programme checked
// against the clock as a table of what is on and off at each moment.
#include "stations/TyreShop.h"
#include "stations/WorkShopScript.h"

#include "level/LevelManger.h"
#include "level/TriggerObject.h"
#include "ui/UIManagerObject.h"

#include "level/LevelStartFixture.h"

#include "platform/anim/Animator.h"
#include "platform/tween/PoseTween.h"
#include "platform/tween/SplineMover.h"

#include <gtest/gtest.h>

#include <string>

namespace game {
namespace {

using engine::GameObject;
using engine::PositionTween;
using engine::RotationTween;
using engine::SplineMover;

// Asks about the whole hierarchy, so an object under a switched-off parent counts as inactive. A
// null pointer also counts as inactive, which means an EXPECT_FALSE on it passes for an object
// that does not exist.
bool Active(const GameObject* object) { return object && object->ActiveInHierarchy(); }
// Lets the tests pass the shops' Ref fields directly, with an empty one treated like a null
// pointer.
bool Active(const engine::Ref<GameObject>& object) { return Active(object.Get()); }

// Holds what both shops need. A test opens one shop, which sets root, camera, copies and exit for
// it, then calls Park with that shop's event and RunTo with rising times. The members describe the
// shop opened last.
class ShopTest : public test::LevelStartFixture {
protected:
    void SetUp() override { Play("free", 1, 0, 1); }

    // The position is local to the parent; without a parent it is the world position.
    GameObject& Make(const std::string& name, GameObject* parent, engine::Vec3 at = {0, 0, 0}) {
        GameObject& object = world.CreateObject(name, parent ? &parent->GetTransform() : nullptr);
        object.GetTransform().SetLocalPosition(at);
        return object;
    }

    // A station root far from the fixture's own objects, with a camera, three copies (the
    // fixture selects vehicle 1) and the exit on the road in front.
    GameObject& Root(const std::string& name, engine::Vec3 at) {
        GameObject& root = Make(name, nullptr, at);
        camera = &Make("Camera", &root, {2, 3, -5});
        camera->SetActive(false);
        // Emptied so that the list holds only this root's copies and index 1 stays the selected
        // vehicle's copy, even if a test opens a second shop.
        copies.clear();
        for (int i = 0; i < 3; ++i) {
            GameObject& copy = Make("Copy" + std::to_string(i), &root, {0, 0.6f, 0});
            copy.SetActive(false);
            copies.emplace_back(&copy);
        }
        exit = &Make("Exit", &root, {0, 0.6f, -50});
        // The quarter turn gives the exit a heading of its own, so the hand-back test can tell
        // that the vehicle takes the exit's rotation as well as its position.
        exit->GetTransform().SetLocalEulerAngles({0, 90, 0});
        return root;
    }

    TyreShop& OpenTyreShop(engine::Vec3 at = {150, 0, 150}) {
        root = &Root("TyreShop", at);
        TyreShop& shop = root->AddComponent<TyreShop>();
        shop.DummyCamera = camera;
        shop.DummyCars = copies;
        shop.playerPosition = exit;
        GameObject& upper = Make("Upper", root, {0, 3, 0});
        auto& lift = upper.AddComponent<PositionTween>();
        // Running forward lowers the part from height 3 to 2, so phase 0 is up and phase 1 is
        // down. The programme table reads its phases this way.
        lift.from = {0, 3, 0};
        lift.to = {0, 2, 0};
        lift.seconds = 0.5f;
        // Left disabled so that nothing moves before the parking event; AFarTyreShopDoesNotAnswer
        // relies on this to show that the shop stayed idle.
        lift.SetEnabled(false);
        shop.UpperPartPos.emplace_back(&lift);
        // One tool on each side. For x = -1 the tool travels from -2 to -1 and for x = 1 from 2 to
        // 1, so forward means in towards the vehicle on both sides and one pair of expected values
        // serves both.
        for (float x : {-1.0f, 1.0f}) {
            GameObject& tool = Make("Tool", root, {x * 2, 0.4f, 0});
            auto& move = tool.AddComponent<PositionTween>();
            move.from = {x * 2, 0.4f, 0};
            move.to = {x, 0.4f, 0};
            move.seconds = 0.5f;
            move.SetEnabled(false);
            auto& spin = tool.AddComponent<RotationTween>();
            spin.to = {90, 0, 0};
            spin.seconds = 0.5f;
            spin.loop = true;
            spin.SetEnabled(false);
            // The wheel is the tool's first child, which is how the programme test finds it.
            Make("Wheel", &tool).SetActive(false);
            // The shop is given only the position tween; the spin and the wheel are reached
            // through the object that carries it.
            shop.InnerPartsPoition.emplace_back(&move);
        }
        // Start runs in this frame, after every field has been filled in.
        Frame();  // Start
        return shop;
    }

    WorkShopScript& OpenWorkShop(engine::Vec3 at = {-150, 0, -150}) {
        root = &Root("WorkShop", at);
        WorkShopScript& shop = root->AddComponent<WorkShopScript>();
        shop.watchCamera = camera;
        shop.Dummies = copies;
        shop.playerPosition = exit;
        GameObject& worker = Make("Worker", root, {3, 0, -4});
        worker.AddComponent<engine::Animator>();
        shop.Worker = &worker;
        GameObject& mechanic = Make("Mechanic", root);
        mechanic.AddComponent<engine::Animator>();
        // The mechanic walks a path of four separate objects under the shop root. They are not
        // children of the mechanic, so they stay put while he moves along them.
        auto& mover = mechanic.AddComponent<SplineMover>();
        for (engine::Vec3 p : {engine::Vec3{-4, 0, 6}, engine::Vec3{-4, 0, 0}, engine::Vec3{-2, 0, 0}, engine::Vec3{2, 0, 0}}) {
            mover.points.emplace_back(&Make("PathPoint", root, p));
        }
        // Hidden until his turn in the programme, one second after parking.
        mechanic.SetActive(false);
        shop.worker1 = &mechanic;
        GameObject& parts = Make("PartsInHand", root);
        parts.SetActive(false);
        // The parts in hand start hidden and the parts on the shelf start visible. The programme
        // swaps the two when the mechanic has picked them up.
        shop.EnableObject.emplace_back(&parts);
        GameObject& shelf = Make("PartsOnShelf", root);
        shop.DisableObject.emplace_back(&shelf);
        Frame();
        return shop;
    }

    // Puts the vehicle on the spot and hides it as the zone does before it raises EVENT.
    void Park(engine::Event<>& event) {
        // The vehicle is moved to the shop's root first because the shops answer only a vehicle
        // standing near them. The event is raised before the time is noted, so work done directly
        // in the event belongs to second zero.
        Vehicle().GetTransform().SetPosition(root->GetTransform().Position() + engine::Vec3(0, 0.6f, 0));
        Vehicle().SetActive(false);
        event.Invoke();
        parked = world.Time().Seconds();
    }
    // Only moves forward: rows of a table must be in rising order, since a time that has already
    // passed runs no frame and would be checked too late.
    void RunTo(double at) {
        while (world.Time().Seconds() - parked < at - 1e-9) Frame();
    }

    GameObject& Vehicle() { return *LevelManger::instance->selectPlayer[0]; }
    GameObject& Bar() { return UIManagerObject::instance->paintProgressBar->GetTransform().Parent()->GetGameObject(); }
    float Fill() { return UIManagerObject::instance->paintProgressBar->fillAmount; }
    // Compares positions only, to within a thousandth of a unit; the heading is checked
    // separately.
    bool AtExit() { return glm::length(Vehicle().GetTransform().Position() - exit->GetTransform().Position()) < 1e-3f; }

    GameObject* root = nullptr;
    GameObject* camera = nullptr;
    GameObject* exit = nullptr;
    std::vector<engine::Ref<GameObject>> copies;
    double parked = 0;
};

// The tyre shop at one moment (seconds since the parking event). A phase of -1 is mid-move and
// not checked; the tweens take half a second, so a row 0.1 s into a stage sees them moving and a
// row 0.1 s before the next sees them settled.
struct TyreMoment {
    // A direction of 1 is running forward, -1 running back and 0 at rest. The tool values and the
    // two flags for spin and wheel apply to both tools alike.
    double at;
    int upperDir;
    float upperPhase;
    int toolDir;
    float toolPhase;
    // onShow covers the shop camera and the selected vehicle's copy together, while back covers
    // the real vehicle and the driving camera. They swap at the hand-back.
    bool spinning, wheelShown, onShow, back;
};

// Stages begin at 0, 2, 4, 6, 11, 13, 15 and 17 s, with a row just after each start and one just
// before the next. For the tools going in at 2 s, the row at 2.1 sees direction 1 in mid-move, the
// half-second tween ends at 2.5, and the row at 3.9 sees direction 0 at phase 1.
constexpr TyreMoment kTyreProgramme[] = {
    //  at   upDir upPh  tlDir tlPh  spin   wheel  show   back
    {0.1, 1, -1, 0, 0, false, false, true, false},
    {1.9, 0, 1, 0, 0, false, false, true, false},
    {2.1, 0, 1, 1, -1, true, false, true, false},    // tools in
    {3.9, 0, 1, 0, 1, true, false, true, false},
    {4.1, 0, 1, -1, -1, false, true, true, false},   // tools out, wheels on
    {5.9, 0, 1, 0, 0, false, true, true, false},
    {6.1, -1, -1, 0, 0, false, true, true, false},   // gear up
    {10.9, 0, 0, 0, 0, false, true, true, false},
    {11.1, 1, -1, 0, 0, false, true, true, false},   // gear down
    {12.9, 0, 1, 0, 0, false, true, true, false},
    {13.1, 0, 1, 1, -1, true, true, true, false},    // tools in
    {14.9, 0, 1, 0, 1, true, true, true, false},
    {15.1, 0, 1, -1, -1, false, false, true, false}, // tools out, wheels off
    {16.9, 0, 1, 0, 0, false, false, true, false},
    {17.1, -1, -1, 0, 0, false, false, false, true}, // gear up, vehicle back
};

TEST_F(ShopTest, TheTyreProgrammeMovesEachPartAtItsTime) {
    TyreShop& shop = OpenTyreShop();
    Park(TriggerObject::OnTypeShopPark);
    const PositionTween& upper = *shop.UpperPartPos[0];
    for (const TyreMoment& m : kTyreProgramme) {
        RunTo(m.at);
        SCOPED_TRACE(testing::Message() << "at " << m.at << " s");
        // The lift's tween stays enabled once the programme starts, even when at rest, so its
        // direction and not its enabled flag shows whether it is moving.
        EXPECT_TRUE(upper.Enabled());
        EXPECT_EQ(upper.Direction(), m.upperDir);
        // A row with -1 skips the phase, but its direction has still been checked above.
        if (m.upperPhase >= 0) {
            EXPECT_NEAR(upper.Phase(), m.upperPhase, 1e-4);
        }
        for (const auto& tool : shop.InnerPartsPoition) {
            EXPECT_EQ(tool->Direction(), m.toolDir);
            if (m.toolPhase >= 0) {
                EXPECT_NEAR(tool->Phase(), m.toolPhase, 1e-4);
            }
            // The spin has its own component and is judged by whether it is enabled, as it loops
            // and has no resting end.
            EXPECT_EQ(tool->GetGameObject().GetComponent<RotationTween>()->Enabled(), m.spinning);
            EXPECT_EQ(Active(&tool->GetTransform().Children()[0]->GetGameObject()), m.wheelShown);
        }
        EXPECT_EQ(Active(camera), m.onShow);
        EXPECT_EQ(Active(copies[1]), m.onShow) << "the copy of the selected vehicle";
        EXPECT_FALSE(Active(copies[0]));
        EXPECT_EQ(Active(&Vehicle()), m.back);
        EXPECT_EQ(Active(LevelManger::instance->rccCamera), m.back);
    }
}

TEST_F(ShopTest, TheTyreBarIsFullAtSeventeenSecondsAndGoneASecondLater) {
    OpenTyreShop();
    UIManagerObject& ui = *UIManagerObject::instance;
    Park(TriggerObject::OnTypeShopPark);
    // The bar is given one frame after the event to appear.
    Frame();
    EXPECT_TRUE(Bar().ActiveSelf()) << "the bar comes at once";
    EXPECT_FLOAT_EQ(ui.MapCanvas->alpha, 0);
    RunTo(8.5);
    // The bar spans the whole programme, so 8.5 s of 17 is half.
    EXPECT_NEAR(Fill(), 0.5, 0.01);
    RunTo(17.05);
    EXPECT_GT(Fill(), 0.99f);
    EXPECT_TRUE(Bar().ActiveSelf());
    EXPECT_TRUE(Active(&Vehicle())) << "the vehicle is back while the bar still shows";
    // The full bar stays for one more second, until 18 s; this looks just after that.
    RunTo(18.1);
    EXPECT_FALSE(Bar().ActiveSelf());
    EXPECT_FLOAT_EQ(ui.MapCanvas->alpha, 1);
}

// The workshop at one moment (seconds since the parking event).
struct WorkMoment {
    double at;
    // walking means that the path mover is not paused. It is therefore true in the first second as
    // well, when the mechanic is still hidden. bar refers to the progress bar in the UI.
    bool worker, mechanic, pick, working, walking, partsInHand, bar, onShow, back;
};

// The rows stand 0.1 s either side of each change. The stages last 1, 3.8, 3, 6, 5, 2, 3 and 5 s,
// which puts the changes at 1, 4.8, 7.8, 13.8, 18.8, 20.8 and 23.8 s and the hand-back at 28.8 s.
// The mover is paused exactly in the picking and working stages.
constexpr WorkMoment kWorkProgramme[] = {
    //  at   worker mech   pick   work   walk   parts  bar    show   back
    {0.1, true, false, false, false, true, false, false, true, false},
    {0.9, true, false, false, false, true, false, false, true, false},
    {1.1, false, true, false, false, true, false, false, true, false},   // the mechanic comes
    {4.7, false, true, false, false, true, false, false, true, false},
    {4.9, false, true, true, false, false, false, false, true, false},   // he picks the parts up
    {7.7, false, true, true, false, false, false, false, true, false},
    {7.9, false, true, false, false, true, true, false, true, false},    // and carries them off
    {13.7, false, true, false, false, true, true, false, true, false},
    {13.9, false, true, false, true, false, true, true, true, false},    // work, the bar shows
    {18.7, false, true, false, true, false, true, true, true, false},
    {18.9, false, true, false, false, true, true, true, true, false},
    {20.7, false, true, false, false, true, true, true, true, false},
    {20.9, false, true, false, true, false, true, true, true, false},
    {23.7, false, true, false, true, false, true, true, true, false},
    {23.9, false, true, false, false, true, true, true, true, false},
    {28.7, false, true, false, false, true, true, true, true, false},
    {28.9, false, true, false, false, true, true, true, false, true},    // vehicle back
};

TEST_F(ShopTest, TheWorkshopProgrammeRunsItsStepsInOrder) {
    WorkShopScript& shop = OpenWorkShop();
    Park(TriggerObject::OnWorkShopPark);
    // Both components can be fetched while the mechanic is still hidden, and the same pointers
    // serve for all the rows.
    auto* mechanic = shop.worker1->GetComponent<engine::Animator>();
    auto* mover = shop.worker1->GetComponent<SplineMover>();
    // Checked without running a frame, so the worker's flag must be set by the event itself.
    EXPECT_TRUE(shop.Worker->GetComponent<engine::Animator>()->GetBool("Park"));
    for (const WorkMoment& m : kWorkProgramme) {
        RunTo(m.at);
        SCOPED_TRACE(testing::Message() << "at " << m.at << " s");
        EXPECT_EQ(Active(shop.Worker), m.worker);
        EXPECT_EQ(Active(shop.worker1), m.mechanic);
        EXPECT_EQ(mechanic->GetBool("pick"), m.pick);
        EXPECT_EQ(mechanic->GetBool("working"), m.working);
        EXPECT_EQ(!mover->paused, m.walking);
        EXPECT_EQ(Active(shop.EnableObject[0]), m.partsInHand);
        // The shelf parts must be visible exactly when the parts in hand are not, so there is no
        // moment with both or neither.
        EXPECT_EQ(Active(shop.DisableObject[0]), !m.partsInHand);
        EXPECT_EQ(Bar().ActiveSelf(), m.bar);
        EXPECT_EQ(Active(camera), m.onShow);
        EXPECT_EQ(Active(copies[1]), m.onShow);
        EXPECT_EQ(Active(&Vehicle()), m.back);
    }
    // Read after the last row, at 28.9 s, when the bar has been running since 13.8 s. It has to be
    // gone at 29.9 s, a little over a second after the hand-back.
    EXPECT_GT(Fill(), 0.99f) << "full when the vehicle is handed back";
    RunTo(29.9);
    EXPECT_FALSE(Bar().ActiveSelf());
}

TEST_F(ShopTest, TheMechanicStandsStillWhilePaused) {
    WorkShopScript& shop = OpenWorkShop();
    Park(TriggerObject::OnWorkShopPark);
    engine::Transform& mechanic = shop.worker1->GetTransform();
    // Both this time and 7.7 s lie inside the picking stage, which runs from 4.8 to 7.8 s, so the
    // two positions must agree. By 8.5 s he has had 0.7 s of walking, enough to move well clear of
    // the tolerance.
    RunTo(5.5);  // picking up: paused
    const engine::Vec3 picking = mechanic.Position();
    RunTo(7.7);
    EXPECT_LT(glm::length(mechanic.Position() - picking), 1e-4f);
    RunTo(8.5);
    EXPECT_GT(glm::length(mechanic.Position() - picking), 0.1f) << "he walks on after the pick";
}

// Both stations hand the vehicle back through the level driver, at the exit when they have one
// and where it stood without.
struct HandBackCase {
    const char* name;
    bool tyre;
    bool withExit;
    // Seconds from the parking event to the hand-back.
    double end;
};

// Adds the parameter to ShopTest, so every case gets a fresh fixture with the same helpers.
class ShopHandBackTest : public ShopTest, public testing::WithParamInterface<HandBackCase> {};

TEST_P(ShopHandBackTest, TheVehicleComesBackAndTheStationAnswersAgain) {
    const HandBackCase& c = GetParam();
    engine::Event<>& event = c.tyre ? TriggerObject::OnTypeShopPark : TriggerObject::OnWorkShopPark;
    // Points at the opened shop's own exit field, whose type is the same in both shops, so the
    // rest of the test need not know which shop it has.
    engine::Ref<GameObject>* exitField = nullptr;
    if (c.tyre) {
        exitField = &OpenTyreShop().playerPosition;
    } else {
        exitField = &OpenWorkShop().playerPosition;
    }
    // Cleared after the shop's Start has run, so this case passes only if the shop reads its exit
    // later than that.
    if (!c.withExit) *exitField = nullptr;
    const auto* zones = Vehicle().GetComponent<TriggerObject>();
    // The coin effect is optional: when the vehicle has no trigger component or no effect, the
    // checks on it are skipped. When it exists it is switched on first, so that its hiding can be
    // seen.
    GameObject* effect = zones ? zones->coinEffect.Get() : nullptr;
    if (effect) effect->SetActive(true);
    Park(event);
    // Taken after Park, because Park itself moves the vehicle to the shop.
    const engine::Vec3 stood = Vehicle().GetTransform().Position();
    EXPECT_FALSE(Active(LevelManger::instance->rccCamera));
    EXPECT_FALSE(Active(LevelManger::instance->RccControls));
    // With the tyre shop's end of 17 this looks at 16.9 and then 17.1 s, so the hand-back must
    // fall between the two.
    RunTo(c.end - 0.1);
    EXPECT_FALSE(Active(&Vehicle()));
    RunTo(c.end + 0.1);
    EXPECT_TRUE(Active(&Vehicle()));
    EXPECT_TRUE(Active(LevelManger::instance->rccCamera));
    EXPECT_TRUE(Active(LevelManger::instance->RccControls));
    if (effect) {
        EXPECT_FALSE(effect->ActiveSelf()) << "the coin effect is hidden";
    }
    if (c.withExit) {
        EXPECT_TRUE(AtExit());
        // The 90 degrees come from the exit's heading set in Root.
        EXPECT_NEAR(Vehicle().GetTransform().EulerAngles().y, 90, 0.1);
    } else {
        EXPECT_LT(glm::length(Vehicle().GetTransform().Position() - stood), 1e-3f) << "back where it stood";
        // The fuel station's test expects this message when its exit is missing; the shops must
        // return the vehicle without it.
        EXPECT_FALSE(log.Contains("FinishCarWash without a position")) << "a shop may leave its exit out";
    }

    // Parks again only 0.1 s after the hand-back, so the shop must be ready for a new job almost
    // at once.
    Park(event);
    Frame();
    EXPECT_TRUE(Active(camera)) << "a later parking is answered too";
    EXPECT_TRUE(Active(copies[1]));
}

// The end times match the hand-back in the two programme tables: 17 s for the tyre shop and 28.8 s
// for the workshop. The name of each case becomes the suffix of its test.
INSTANTIATE_TEST_SUITE_P(Shops, ShopHandBackTest,
                         testing::Values(HandBackCase{"TyreAtExit", true, true, 17}, HandBackCase{"TyreWhereItStood", true, false, 17},
                                         HandBackCase{"WorkAtExit", false, true, 28.8}, HandBackCase{"WorkWhereItStood", false, false, 28.8}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShopTest, AFarTyreShopDoesNotAnswer) {
    TyreShop& shop = OpenTyreShop();
    // Another tyre shop of the town hears the same event while the vehicle parks a block away.
    Vehicle().GetTransform().SetPosition(root->GetTransform().Position() + engine::Vec3(100, 0.6f, 0));
    // Raised directly because Park would first move the vehicle to the shop. The same shop is then
    // tried with Park, which shows that distance was the only reason it kept quiet.
    TriggerObject::OnTypeShopPark.Invoke();
    Frame(3);
    EXPECT_FALSE(Active(camera));
    EXPECT_FALSE(Active(copies[1]));
    EXPECT_FALSE(shop.UpperPartPos[0]->Enabled());
    Park(TriggerObject::OnTypeShopPark);
    Frame();
    EXPECT_TRUE(Active(camera));
}

TEST_F(ShopTest, AFarWorkshopDoesNotAnswer) {
    WorkShopScript& shop = OpenWorkShop();
    // The offset of 41 units along z is much smaller than the 100 used for the tyre shop, and must
    // still count as too far.
    Vehicle().GetTransform().SetPosition(root->GetTransform().Position() + engine::Vec3(0, 0.6f, 41));
    TriggerObject::OnWorkShopPark.Invoke();
    // Two seconds run past the point, one second in, at which the mechanic would have appeared had
    // the shop answered.
    Step(2);
    EXPECT_FALSE(Active(camera));
    EXPECT_FALSE(shop.Worker->GetComponent<engine::Animator>()->GetBool("Park"));
    EXPECT_FALSE(Active(shop.worker1));
}

TEST_F(ShopTest, ADisabledShopDoesNotAnswer) {
    TyreShop& shop = OpenTyreShop();
    // Disabled after its Start, so this covers a working shop that is switched off later, not one
    // that never started.
    shop.SetEnabled(false);
    Park(TriggerObject::OnTypeShopPark);
    Step(1);
    EXPECT_FALSE(Active(camera));
    shop.SetEnabled(true);
    Park(TriggerObject::OnTypeShopPark);
    // No frame runs between the event and this check, so the camera must come on within the event
    // itself.
    EXPECT_TRUE(Active(camera));
}

}  // namespace
}  // namespace game
