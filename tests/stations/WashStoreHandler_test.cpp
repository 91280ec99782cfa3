// The drive-in washes against the gameplay fixture in free mode: the wash bay template with a
// handler added, the car-wash parking event raised as the zone would, and the programme checked
// against the clock as a table of what is on and off at each moment.
#include "stations/WashStoreHandler.h"
#include "stations/WashStoreHandlerTruck.h"

#include "level/LevelManger.h"
#include "level/TriggerObject.h"
#include "progress/SoundManager.h"
#include "stations/FadeImage.h"
#include "ui/UIManagerObject.h"

#include "level/LevelStartFixture.h"

#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/tween/ScaleTween.h"

#include <gtest/gtest.h>

#include <string>

namespace game {
namespace {

using engine::GameObject;

// Null counts as inactive, so an EXPECT_FALSE on a name lookup also holds when nothing has that
// name; only an EXPECT_TRUE shows that the object exists.
bool Active(const GameObject* object) { return object && object->ActiveInHierarchy(); }
bool Active(const engine::Ref<GameObject>& object) { return Active(object.Get()); }

// Gives the first object with that exact name in the world's order, or null. The tests therefore
// rely on names being unique across the fixture map and the bay.
GameObject* Named(const engine::World& world, std::string_view name) {
    for (GameObject* object : world.Objects()) {
        if (object->Name() == name) return object;
    }
    return nullptr;
}

// Passes a null parent through as null, so it can be nested in Named and Active without a check
// between them.
GameObject* ChildOf(GameObject* parent, std::size_t index) {
    return parent ? &parent->GetTransform().Children().at(index)->GetGameObject() : nullptr;
}

// A null object counts as not animating, but an object that exists must carry an Animator, because
// the component is used without a check.
bool Animating(GameObject* object) { return object && object->GetComponent<engine::Animator>()->Enabled(); }

// What the bay shows at one moment of the programme (seconds since the parking event).
struct Moment {
    // Rows must be in ascending order of this value, since RunTo only moves forward.
    double at;
    // The upper unit's water is its child 1. On the side units child 0 is the spray and child 1
    // the drip, and one column covers both units.
    bool fade, upperAnim, upperWater, sideAnim, sideSpray, sideDrip, brushes;
    // These three mirror the handler's own flags isStartWater, isSeprayScop and isStartCleanScop;
    // the fields above are read from the scene instead.
    bool water, soapOn, cleaning;
};

// Each row sits a few frames inside a stage, so a stage starting a frame early or late fails.
constexpr Moment kProgramme[] = {
    //  at    fade   upAn   upWat  sideAn sideSp drip   brush  water  soapOn clean
    {0.1, true, false, false, false, false, true, false, false, false, false},
    {0.9, true, false, false, false, false, true, false, false, false, false},
    {1.1, true, true, true, false, false, true, false, true, false, false},
    {5.9, false, true, true, false, false, true, false, true, false, false},
    {6.1, true, true, true, false, false, true, false, true, false, false},
    {7.4, true, true, true, false, false, true, false, true, false, false},
    {7.6, true, false, false, true, true, true, false, false, false, false},
    {9.4, false, false, false, true, true, true, false, false, false, false},
    {9.6, false, false, false, true, true, true, false, false, true, false},
    {13.4, false, false, false, true, true, true, false, false, true, false},
    {13.6, false, false, false, true, true, true, false, false, false, false},
    {15.4, false, false, false, true, true, true, false, false, false, false},
    {15.6, true, false, false, true, true, true, false, false, false, false},
    {16.4, true, false, false, true, true, true, false, false, false, false},
    {16.6, true, true, true, false, false, true, false, false, false, true},
    {21.4, false, true, true, false, false, true, false, false, false, true},
    {21.6, false, false, false, false, false, true, true, false, false, true},
    {26.4, false, false, false, false, false, true, true, false, false, true},
    {26.6, true, false, false, false, false, true, true, false, false, true},
    {27.4, true, false, false, false, false, true, true, false, false, true},
    {27.6, true, false, false, false, false, false, false, false, false, true},
    {28.9, false, false, false, false, false, false, false, false, false, true},
};

// Shared by the tests of both bay handlers. A test calls OpenBay first, which sets bay, then Park,
// which sets the zero point that RunTo measures from.
class WashStationTest : public test::LevelStartFixture {
protected:
    // Free mode on the fixture map, a fade overlay on the UI, and the bay with handler H.
    template <typename H>
    H& OpenBay() {
        // The level has to be running before the rest of the setup, which reads the
        // UIManagerObject and LevelManger instances.
        Play("free", 1, 0, 1);
        UIManagerObject& ui = *UIManagerObject::instance;
        GameObject& fade = world.CreateObject("Fade");
        // The overlay starts hidden, so the fade expected in the first row of the table has to
        // come from the wash.
        fade.SetActive(false);
        fade.AddComponent<engine::Image>().color = {0, 0, 0, 0};
        fade.AddComponent<FadeImage>();
        ui.faddingImage = &fade;

        GameObject* bayTemplate = Template("stations/WashBay");
        // The fatal ASSERT form cannot be used here: it returns without a value, and this function
        // returns a reference.
        EXPECT_NE(bayTemplate, nullptr);
        bay = &world.Instantiate(*bayTemplate);
        // The template is used without a handler of its own, which lets the same bay serve both
        // the car and the truck version. The fields below are filled in before the first frame, so
        // that Start finds them set.
        H& handler = bay->AddComponent<H>();
        handler.secondCamera = Named(world, "WashCamera");
        // The copy shown goes with the selected vehicle, not with the event's car type: Copy1 is
        // expected after Park(0) and after Park(1) alike.
        for (const char* copy : {"Copy0", "Copy1", "Copy2"}) handler.DummiesCars.emplace_back(Named(world, copy));
        handler.WaterUpper = Named(world, "WaterUpper");
        handler.waterobject = Named(world, "SideUnit1");
        handler.waterObject2 = Named(world, "SideUnit2");
        handler.playerPosition = Named(world, "Exit");
        handler.dirtMaterial = DirtOfCopies();
        handler.scopMaterial = SoapOfCopies();
        handler.AllPosition.emplace_back(Named(world, "Gantry")->GetComponent<engine::ScaleTween>());
        // The order matters, because the event's car type picks from this list: type 1 is expected
        // to show Brushes1 and type 2 Brushes2.
        for (const char* set : {"Brushes0", "Brushes1", "Brushes2"}) {
            handler.DynamicRotation.emplace_back(Named(world, set)->GetComponent<engine::ScaleTween>());
        }
        // Begins with the default set; parking replaces entry 0 with the set chosen for the car
        // type.
        handler.AllRotation = {handler.DynamicRotation[0]};
        // Three different clips of the fixture are borrowed, so that comparing pointers is enough
        // to tell which stage is sounding.
        handler.waterfall = Clip("music");
        handler.steam = Clip("ring");
        handler.bursh = Clip("typing");
        // The red, green and blue values differ from one another and the alpha is 1, so a fade
        // that touched the colour or started from another alpha would show.
        DirtOfCopies()->SetColor("_Color", {0.4f, 0.3f, 0.2f, 1});
        // Starts half visible on purpose: the test that finds alpha 0 after parking then proves
        // that the handler cleared it.
        SoapOfCopies()->SetColor("_Color", {1, 1, 1, 0.5f});
        Frame();  // the handler's Start
        return handler;
    }

    // The fixture's shared dirt and soap stand in for the copies' own layers.
    engine::Material* DirtOfCopies() { return LevelManger::instance->CarDirtMaterial.Get(); }
    engine::Material* SoapOfCopies() { return LevelManger::instance->soapMat.Get(); }
    // Any name other than "music" or "ring" gives the typing clip, so a misspelt name does not
    // fail here.
    engine::Ref<engine::AudioClip> Clip(std::string_view name) {
        SoundManager& sound = *SoundManager::Instance;
        return name == "music" ? sound.BgSound : name == "ring" ? sound.phoneRingClip : sound.typingClip;
    }

    // Puts the vehicle on the bay and raises the zone's event, noting the moment, as the parking
    // zone would.
    void Park(int typeofcar) {
        // The vehicle is moved before the event is raised, because a bay ignores the event when
        // the vehicle stands far away.
        Vehicle().GetTransform().SetPosition(bay->GetTransform().Position() + engine::Vec3(0, 0.6f, 0));
        TriggerObject::OnCarWashPark.Invoke(typeofcar);
        // Raising the event runs no frame, so this is still the moment of parking.
        parked = world.Time().Seconds();
    }
    // Runs whole frames until the given time since parking. The small margin keeps rounding in the
    // summed clock from costing an extra frame when one lands on the target. A time already
    // reached runs no frame at all.
    void RunTo(double at) {
        while (world.Time().Seconds() - parked < at - 1e-9) Frame();
    }

    GameObject& Vehicle() { return *LevelManger::instance->selectPlayer[0]; }

    GameObject* bay = nullptr;
    double parked = 0;
};

TEST_F(WashStationTest, TheProgrammeSwitchesEachPartAtItsTime) {
    WashStoreHandler& wash = OpenBay<WashStoreHandler>();
    Park(0);
    GameObject* upper = Named(world, "WaterUpper");
    GameObject* side1 = Named(world, "SideUnit1");
    GameObject* side2 = Named(world, "SideUnit2");
    // Neighbouring rows bracket each switch. At 7.4 s the upper water is on and the side units are
    // off, at 7.6 s it is the other way round, so the change has to fall between them, around 7.5
    // s.
    for (const Moment& m : kProgramme) {
        RunTo(m.at);
        SCOPED_TRACE(testing::Message() << "at " << m.at << " s");
        EXPECT_EQ(Active(UIManagerObject::instance->faddingImage), m.fade);
        EXPECT_EQ(Animating(upper), m.upperAnim);
        EXPECT_EQ(Active(ChildOf(upper, 1)), m.upperWater);
        EXPECT_EQ(Animating(side1), m.sideAnim);
        EXPECT_EQ(Animating(side2), m.sideAnim);
        EXPECT_EQ(Active(ChildOf(side1, 0)), m.sideSpray);
        EXPECT_EQ(Active(ChildOf(side2, 0)), m.sideSpray);
        EXPECT_EQ(Active(ChildOf(side1, 1)), m.sideDrip);
        EXPECT_EQ(Active(ChildOf(side2, 1)), m.sideDrip);
        // The brushes column stands for two parts that must agree: the gantry's tween and the
        // animator of the brush set. Brushes0 is the right set here because the test parks with
        // car type 0.
        EXPECT_EQ(Named(world, "Gantry")->GetComponent<engine::ScaleTween>()->Enabled(), m.brushes);
        EXPECT_EQ(Animating(Named(world, "Brushes0")), m.brushes);
        EXPECT_EQ(wash.isStartWater, m.water);
        EXPECT_EQ(wash.isSeprayScop, m.soapOn);
        EXPECT_EQ(wash.isStartCleanScop, m.cleaning);
        // The camera and the choice of copy are the same in every row, so they are checked as
        // constants and not as columns.
        EXPECT_TRUE(Active(wash.secondCamera));
        EXPECT_TRUE(Active(Named(world, "Copy1"))) << "the copy of the selected vehicle";
        EXPECT_FALSE(Active(Named(world, "Copy0")));
    }
}

TEST_F(WashStationTest, TheSoundsFollowTheStages) {
    OpenBay<WashStoreHandler>();
    auto* audio = bay->GetComponent<engine::AudioSource>();
    Park(0);
    const struct {
        double at;
        // Each time lies just after a stage begins. The music clip is expected twice because the
        // final rinse uses the waterfall sound again.
        const char* clip;
    } sounds[] = {{1.1, "music"}, {7.6, "ring"}, {16.6, "music"}, {21.6, "typing"}};
    for (const auto& s : sounds) {
        RunTo(s.at);
        EXPECT_EQ(audio->clip.Get(), Clip(s.clip).Get()) << "at " << s.at;
    }
    RunTo(29.1);
    EXPECT_FALSE(audio->Enabled()) << "the station's source is switched off at the end";
}

// The expected values assume 50 ticks a second, and the tolerances allow for a few ticks more or
// less at a stage's edge.
TEST_F(WashStationTest, DirtAndSoapFadeByFixedAmountsPerTick) {
    WashStoreHandler& wash = OpenBay<WashStoreHandler>();
    Park(0);
    EXPECT_FLOAT_EQ(SoapOfCopies()->GetColor("_Color").a, 0) << "the soap starts off";
    EXPECT_FLOAT_EQ(wash.dirtMaterialColor.a, 1) << "taken from the material";

    RunTo(7.6);  // 6.5 s of rinse: 325 ticks of 0.001
    // 325 ticks of 0.001 take 0.325 off the starting alpha of 1 and leave 0.675, the value the
    // last stage starts from.
    EXPECT_NEAR(DirtOfCopies()->GetColor("_Color").a, 1 - 0.325, 0.003);
    EXPECT_FLOAT_EQ(DirtOfCopies()->GetColor("_Color").r, 0.4f) << "only the alpha changes";

    RunTo(13.6);  // the soap rises to 0.8 and stops there
    EXPECT_NEAR(SoapOfCopies()->GetColor("_Color").a, 0.8, 0.006);
    EXPECT_EQ(SoapOfCopies()->GetColor("_Color").g, 1) << "soap is white";

    RunTo(21.6);
    // Losing 0.8 in about 4.6 s, or 230 ticks, is roughly 0.0035 a tick. The last tick can
    // therefore land a little below zero, and the two bounds leave room for one such step.
    EXPECT_LE(SoapOfCopies()->GetColor("_Color").a, 0.001) << "rinsed off in about 4.6 s";
    EXPECT_GT(SoapOfCopies()->GetColor("_Color").a, -0.004) << "and it stops at 0";

    RunTo(29.1);  // 12.5 s of clean-up at 0.0035 a tick, with no floor
    EXPECT_LT(DirtOfCopies()->GetColor("_Color").a, 0);
    // The clean-up runs from 16.5 to 29 s, which is 625 ticks. They take off 2.1875, so 0.675 ends
    // near -1.51.
    EXPECT_NEAR(DirtOfCopies()->GetColor("_Color").a, 0.675 - 625 * 0.0035, 0.01);
    const float after = DirtOfCopies()->GetColor("_Color").a;
    Step(1);
    EXPECT_FLOAT_EQ(DirtOfCopies()->GetColor("_Color").a, after) << "the fade ends with the wash";
}

TEST_F(WashStationTest, TheVehicleIsHandedBackAtTheExitAndTheStationWashesOnce) {
    WashStoreHandler& wash = OpenBay<WashStoreHandler>();
    // The Ref turns false once the handler is destroyed. The plain reference does not, so wash
    // must not be used after that point.
    engine::Ref<WashStoreHandler> handler = &wash;
    Vehicle().SetActive(false);  // what the zone does when it raises the event
    Park(1);
    // Checked with no frame in between: the gameplay camera goes off during the event itself.
    EXPECT_FALSE(Active(LevelManger::instance->rccCamera));

    // 28.9 and 29.1 s bracket the hand-back at 29 s.
    RunTo(28.9);
    EXPECT_FALSE(Active(&Vehicle()));
    RunTo(29.1);
    EXPECT_TRUE(Active(&Vehicle()));
    const engine::Transform& exit = Named(world, "Exit")->GetTransform();
    EXPECT_LT(glm::length(Vehicle().GetTransform().Position() - exit.Position()), 1e-3f);
    EXPECT_TRUE(Active(LevelManger::instance->rccCamera));
    EXPECT_FALSE(Active(Named(world, "WashCamera")));
    EXPECT_FALSE(Active(Named(world, "Copy1")));

    // Four seconds after the hand-back at 29 s is 33 s, which these two times bracket.
    RunTo(32.9);
    EXPECT_TRUE(handler) << "the handler stays for 4 seconds";
    RunTo(33.2);
    EXPECT_FALSE(handler);

    // Only the handler is gone. The bay object remains, so Park can still place the vehicle on it
    // and raise the event.
    Park(1);
    Step(2);
    EXPECT_FALSE(Active(Named(world, "WashCamera"))) << "a later parking is not answered";
    EXPECT_FALSE(Active(Named(world, "Copy1")));
}

struct BrushCase {
    // Becomes the last part of the generated test name, so it may hold only letters, digits and
    // underscores, and must be unique in the suite.
    const char* name;
    int typeofcar;
    const char* shown;
    // The default set, where another one replaces it. The car case keeps the default and so has
    // nothing to hide.
    const char* hidden;
};

class WashBrushTest : public WashStationTest, public testing::WithParamInterface<BrushCase> {};

TEST_P(WashBrushTest, TheCarTypeChoosesTheBrushSet) {
    const BrushCase& c = GetParam();
    WashStoreHandler& wash = OpenBay<WashStoreHandler>();
    // Without this check, a hidden Brushes0 after parking could simply mean that it had never been
    // shown.
    EXPECT_TRUE(Active(Named(world, "Brushes0"))) << "the default set shows before a wash";
    Park(c.typeofcar);
    EXPECT_TRUE(Active(Named(world, c.shown)));
    if (*c.hidden) {
        EXPECT_FALSE(Active(Named(world, c.hidden)));
    }
    // Showing the set is not enough: the handler must also put it into AllRotation, the list that
    // held the default set before parking.
    EXPECT_EQ(&wash.AllRotation[0]->GetGameObject(), Named(world, c.shown));
    // Just after the brush stage begins at about 21.5 s, the first time the sets move.
    RunTo(21.6);
    EXPECT_TRUE(Animating(Named(world, c.shown))) << "the chosen set spins";
    EXPECT_TRUE(Named(world, c.shown)->GetComponent<engine::ScaleTween>()->Enabled());
    if (*c.hidden) {
        EXPECT_FALSE(Animating(Named(world, c.hidden)));
    }
}

INSTANTIATE_TEST_SUITE_P(CarTypes, WashBrushTest,
                         testing::Values(BrushCase{"Car", 0, "Brushes0", ""}, BrushCase{"PickUp", 1, "Brushes1", "Brushes0"},
                                         BrushCase{"Jeep", 2, "Brushes2", "Brushes0"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WashStationTest, TheCarWashBarFillsOverTheProgramme) {
    OpenBay<WashStoreHandler>();
    UIManagerObject& ui = *UIManagerObject::instance;
    // The progress image is only the filling part. Its parent is the whole bar, and that is what
    // gets shown and hidden.
    GameObject& bar = ui.paintProgressBar->GetTransform().Parent()->GetGameObject();
    Park(0);
    RunTo(0.9);
    EXPECT_FALSE(bar.ActiveSelf()) << "the bar comes with the water";
    RunTo(1.1);
    EXPECT_TRUE(bar.ActiveSelf());
    // The map gives way to the bar and returns with alpha 1 when the bar is hidden.
    EXPECT_FLOAT_EQ(ui.MapCanvas->alpha, 0);
    RunTo(15);
    // The bar starts with the water at 1 s and takes 28 s, so at 15 s it has run for 14 of them
    // and is half full.
    EXPECT_NEAR(ui.paintProgressBar->fillAmount, 14.0 / 28, 0.01);
    RunTo(29.05);
    EXPECT_GT(ui.paintProgressBar->fillAmount, 0.99f) << "full as the vehicle comes back";
    EXPECT_TRUE(bar.ActiveSelf());
    RunTo(30.2);
    EXPECT_FALSE(bar.ActiveSelf()) << "hidden a second later";
    EXPECT_FLOAT_EQ(ui.MapCanvas->alpha, 1);
}

// Checks only the ends of the programme and what differs from the car wash; the stages between are
// not sampled for the truck.
TEST_F(WashStationTest, TheTruckWashRunsTheSameProgrammeWithoutABar) {
    WashStoreHandlerTruck& wash = OpenBay<WashStoreHandlerTruck>();
    engine::Ref<WashStoreHandlerTruck> handler = &wash;
    GameObject& bar = UIManagerObject::instance->paintProgressBar->GetTransform().Parent()->GetGameObject();
    Park(2);
    // This line is logged during the event itself, while the coroutine's own line is looked for
    // once the water has started.
    EXPECT_TRUE(log.Contains("start wash "));
    RunTo(1.1);
    EXPECT_TRUE(log.Contains("start wash courtine "));
    EXPECT_TRUE(Active(ChildOf(Named(world, "WaterUpper"), 1)));
    // The first entry has already been reached, so it checks the current frame. The others fall in
    // the middle of the run and just after the hand-back.
    for (double at : {1.1, 15.0, 29.1}) {
        RunTo(at);
        EXPECT_FALSE(bar.ActiveSelf()) << "at " << at;
    }
    EXPECT_TRUE(Active(&Vehicle()));
    RunTo(33.2);
    EXPECT_FALSE(handler);
}

TEST_F(WashStationTest, APausedGameHoldsTheWashWhereItIs) {
    WashStoreHandler& wash = OpenBay<WashStoreHandler>();
    UIManagerObject& ui = *UIManagerObject::instance;
    Vehicle().SetActive(false);
    Park(0);
    // 11 s lies inside the soap stage, which runs from 9.5 to 13.5 s. Soap and bar are both rising
    // at this point, the bar at about 10/28, so a wash that went on would be noticed.
    RunTo(11);
    world.Time().SetScale(0);  // the level's time ran out
    Frame();                   // the bar shows the step it had already counted
    const float soap = SoapOfCopies()->GetColor("_Color").a;
    const float dirt = DirtOfCopies()->GetColor("_Color").a;
    const float fill = ui.paintProgressBar->fillAmount;
    Step(30);
    EXPECT_TRUE(wash.isSeprayScop);
    EXPECT_FLOAT_EQ(SoapOfCopies()->GetColor("_Color").a, soap);
    EXPECT_FLOAT_EQ(DirtOfCopies()->GetColor("_Color").a, dirt);
    EXPECT_FLOAT_EQ(ui.paintProgressBar->fillAmount, fill);
    EXPECT_FALSE(Active(&Vehicle())) << "nothing is handed back while paused";
    EXPECT_TRUE(Active(wash.secondCamera));
}

// An event that arrives while the handler is disabled is dropped, neither kept for later nor
// counted as the station's one wash: the second Park still starts it.
TEST_F(WashStationTest, ADisabledStationDoesNotAnswer) {
    WashStoreHandler& wash = OpenBay<WashStoreHandler>();
    wash.SetEnabled(false);
    Park(0);
    Step(2);
    EXPECT_FALSE(Active(Named(world, "WashCamera")));
    wash.SetEnabled(true);
    Park(0);
    // No frame has run since Park, so the camera must be switched on within the event.
    EXPECT_TRUE(Active(Named(world, "WashCamera")));
}

TEST_F(WashStationTest, ABayAnswersOnlyAVehicleParkedAtIt) {
    auto& handler = OpenBay<WashStoreHandler>();
    // Another bay of the town hears the same event while this vehicle stands far from this one.
    Vehicle().GetTransform().SetPosition(bay->GetTransform().Position() + engine::Vec3(100, 0.6f, 0));
    // Raised directly, because Park would first move the vehicle onto the bay.
    TriggerObject::OnCarWashPark.Invoke(0);
    Frame(3);
    EXPECT_FALSE(handler.secondCamera->ActiveSelf());
    // The event ignored above must not have used up the station's single wash.
    Park(0);
    Frame(3);
    EXPECT_TRUE(handler.secondCamera->ActiveSelf());
}

}  // namespace
}  // namespace game
