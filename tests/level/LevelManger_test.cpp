// The level start against a small gameplay scene: which level a stored mode and number play, what
// the start spawns, and the timed steps of the phone call, the tutorial and the coin refresh.
#include "level/LevelManger.h"

#include "level/CarController.h"
#include "level/CutSceneCamera.h"
#include "level/LevelObjectives.h"
#include "level/TriggerObject.h"
#include "progress/PrefsManager.h"
#include "progress/SoundManager.h"
#include "tools/PaintProperties.h"
#include "tools/ToolsManager.h"
#include "ui/UIManagerObject.h"
#include "world/CreateAI.h"

#include "level/LevelStartFixture.h"

#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Physics.h"
#include "platform/vehicle/Vehicle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game {
namespace {

using engine::GameObject;

// False for an unset reference, and also for an object that is on itself but sits below a
// switched-off parent.
bool Active(const engine::Ref<GameObject>& object) { return object && object->ActiveInHierarchy(); }

// Find by name, inactive objects included.
GameObject* Named(const engine::World& world, std::string_view name) {
    // The first object with the name wins, and null means there is none. Callers use that null to
    // tell whether a template has been cloned.
    for (GameObject* object : world.Objects()) {
        if (object->Name() == name) return object;
    }
    return nullptr;
}

// Fetches the follow script from the driver's camera object. Both must exist, since neither is
// checked.
engine::DrivingCamera& Follow(const LevelManger& driver) { return *driver.rccCamera->GetComponent<engine::DrivingCamera>(); }

bool Near(const engine::Vec3& a, const engine::Vec3& b) { return glm::length(a - b) < 1e-3f; }
// The absolute value treats a quaternion and its negative as the same rotation. The dot product is
// the cosine of half the angle between them, so this limit lets through a difference of about half
// a degree.
bool Near(const engine::Quat& a, const engine::Quat& b) { return std::abs(glm::dot(a, b)) > 1 - 1e-5f; }

// One stored state and the run it must produce: the fields up to player go into the store, the
// rest are what the scene must show after the start.
struct StartCase {
    const char* name;
    std::string_view mode;
    int level;
    int levelMode;
    // The stored garage choice, an index into the driver's Players list: 0 gives the quad and 1
    // the car.
    int player;
    const char* playing;  // the level object that is active, or the clone of the task level's template
    // Counted from zero, so stored level 7 is 6 here. Free mode always gives 25.
    int currentLevel;
    int vehicles;         // entries of selectPlayer
    int activeVehicles;
    const char* driven;   // the object of selectPlayer[0], or "" when there is none
    bool following;       // the driving camera is active and follows
    bool conversation;
    bool hud;
    // When this is empty, the start must not log any line of its own, so a run that merely looks
    // right but complains still fails.
    const char* error;    // a line the start logs, or ""
};

class LevelStartTest : public test::LevelStartFixture, public testing::WithParamInterface<StartCase> {};

// Each case runs the whole start once and then compares the scene with the row: the level object,
// the vehicles, the camera, the phone call and the HUD.
TEST_P(LevelStartTest, SetsUpTheRunTheStoreAsksFor) {
    const StartCase& c = GetParam();
    Play(c.mode, c.level, c.levelMode, c.player);
    LevelManger* driver = LevelManger::instance;
    ASSERT_NE(driver, nullptr);
    EXPECT_EQ(driver->currentLevel, c.currentLevel);

    // The scenario levels and the free map stand in the scene from the beginning, so the start
    // chooses by switching one on. All four must exist, and those not played must be off.
    for (const char* level : {"Scenario1", "Scenario7", "Scenario8", "FreeMap"}) {
        ASSERT_NE(Named(world, level), nullptr) << level;
        EXPECT_EQ(Named(world, level)->ActiveSelf(), std::string(level) == c.playing) << level;
    }
    // Task levels are cloned from templates instead, so here the existence of the clone is the
    // evidence, not whether it is active.
    for (const char* level : {"WashQuad", "Silent", "CarPark", "PaintOther"}) {
        const std::string clone = std::string(level) + "(Clone)";
        EXPECT_EQ(Named(world, clone) != nullptr, clone == c.playing) << clone;
    }

    ASSERT_EQ(static_cast<int>(driver->selectPlayer.size()), c.vehicles);
    int active = 0;
    // Active vehicles are counted apart from the list size, because a level may hold parked
    // vehicles that are switched off: level 8 lists three with one active.
    for (const auto& vehicle : driver->selectPlayer) active += Active(vehicle) ? 1 : 0;
    EXPECT_EQ(active, c.activeVehicles);
    // The name is checked on the first entry of the list. Rows without a vehicle leave it empty,
    // which also avoids reading entry 0 of an empty list.
    if (*c.driven) {
        ASSERT_TRUE(driver->selectPlayer[0]);
        EXPECT_EQ(driver->selectPlayer[0]->Name(), c.driven);
        EXPECT_TRUE(Active(driver->selectPlayer[0]));
    }
    // Both halves are needed: a camera that is active but not following, or following but switched
    // off, does not count as driving.
    EXPECT_EQ(Active(driver->rccCamera) && Follow(*driver).followEnabled, c.following);
    EXPECT_EQ(Active(UIManagerObject::instance->conversationPanel), c.conversation);
    EXPECT_EQ(Active(UIManagerObject::instance->rcc_canvas), c.hud);
    if (*c.error) {
        EXPECT_TRUE(log.Contains(c.error)) << log.Text();
    } else {
        EXPECT_FALSE(log.Contains("[level] LevelManger:")) << log.Text();
    }
}

// A level number is turned into an index by subtracting one. Numbers outside the scenario levels
// fall back to the first one, as 60 does, while a task level past the list keeps its index: 45
// stays 44 and is reported. A vehicle number without an entry spawns nothing, but the level,
// camera and HUD still come up.
INSTANTIATE_TEST_SUITE_P(
    Runs, LevelStartTest,
    testing::Values(
        StartCase{"FreeModePlaysTheMapWhateverTheLevel", "free", 40, 0, 0, "FreeMap", 25, 1, 1, "Quad(Clone)", true, false, true, ""},
        StartCase{"FreeModeIsTheExactWord", "Free", 1, 0, 0, "Scenario1", 0, 1, 1, "Quad(Clone)", true, false, true, ""},
        StartCase{"ScenarioLevelWithTheChosenVehicle", PrefsManager::kChallengeMode, 1, 0, 1, "Scenario1", 0, 1, 1, "Car(Clone)", true, false, true, ""},
        StartCase{"NumberTooHighPlaysTheFirstLevel", PrefsManager::kChallengeMode, 60, 0, 0, "Scenario1", 0, 1, 1, "Quad(Clone)", true, false, true, ""},
        StartCase{"NumberZeroPlaysTheFirstLevel", PrefsManager::kChallengeMode, 0, 0, 0, "Scenario1", 0, 1, 1, "Quad(Clone)", true, false, true,
                  "stored LEVEL 0 is below 1"},
        StartCase{"LevelSevenBeginsOnFoot", PrefsManager::kChallengeMode, 7, 0, 0, "Scenario7", 6, 1, 1, "Quad(Clone)", false, false, true, ""},
        StartCase{"LevelEightParksTwoOfItsThreeVehicles", PrefsManager::kChallengeMode, 8, 0, 0, "Scenario8", 7, 3, 1, "Quad(Clone)", false, false, true, ""},
        StartCase{"MobileWashOpensThePhoneCall", PrefsManager::kChallengeMode, 27, 1, 0, "WashQuad(Clone)", 26, 0, 0, "", false, true, false, ""},
        StartCase{"ManualWashStartsInThePaintView", PrefsManager::kChallengeMode, 37, 2, 0, "PaintOther(Clone)", 36, 0, 0, "", false, false, true, ""},
        StartCase{"UnknownGarageVehicleSpawnsNothing", PrefsManager::kChallengeMode, 1, 0, 7, "Scenario1", 0, 0, 0, "", true, false, true,
                  "Players has no entry 7 for SELECTEDPlayer 7 (it holds 2)"},
        StartCase{"UnknownGarageVehicleInFreeMode", "free", 1, 0, -1, "FreeMap", 25, 0, 0, "", true, false, true,
                  "Players has no entry -1 for SELECTEDPlayer -1"},
        StartCase{"TaskLevelWithoutTemplate", PrefsManager::kChallengeMode, 29, 1, 0, "", 28, 0, 0, "", true, false, true,
                  "Levels[28] is empty (wanted for level 29 (index 28))"},
        StartCase{"TaskLevelPastTheLevelList", PrefsManager::kChallengeMode, 45, 2, 0, "", 44, 0, 0, "", true, false, true,
                  "Levels has no entry 44 for level 45 (index 44) (it holds 39)"}),
    [](const auto& info) { return std::string(info.param.name); });

class LevelManagerTest : public test::LevelStartFixture {};

TEST_F(LevelManagerTest, ThePhoneRingsTwiceThenTheConversationBegins) {
    Play(PrefsManager::kChallengeMode, 27, 1);
    UIManagerObject& ui = *UIManagerObject::instance;
    // Ring and typing share this one source, so its current clip tells which stage the call has
    // reached.
    const engine::AudioSource& effects = *SoundManager::Instance->resource->GetComponent<engine::AudioSource>();
    EXPECT_FALSE(effects.IsPlaying());
    // Until returns the time since the run began, not the length of its own wait. That is why the
    // three results read 1, 2 and 3 seconds. The tolerance is one and a half frames at 60 a
    // second.
    const double firstRing = Until([&] { return log.Count("[level] the phone rings") == 1; }, 5);
    EXPECT_EQ(effects.clip->Name(), "ring");
    EXPECT_TRUE(effects.IsPlaying());
    const double secondRing = Until([&] { return log.Count("[level] the phone rings") == 2; }, 5);
    // The button must stay hidden while the phone rings, so that the player cannot skip ahead
    // before there is a conversation.
    EXPECT_FALSE(Active(ui.nextConversationButton));
    const double talk = Until([&] { return ui.convoCount == 1; }, 5);
    EXPECT_NEAR(firstRing, 1.0, 1.5 / 60);
    EXPECT_NEAR(secondRing, 2.0, 1.5 / 60);
    EXPECT_NEAR(talk, 3.0, 1.5 / 60);
    EXPECT_TRUE(Active(ui.nextConversationButton));
    EXPECT_TRUE(Active(ui.conversationPanel));
    EXPECT_TRUE(LevelManger::instance->selectPlayer.empty()) << "play waits for the conversation";

    // Hello? has six characters and types one a frame, so after 20 frames the line is complete.
    Frame(20);
    EXPECT_EQ(ui.conversationText->text, "Hello?");
    EXPECT_EQ(effects.clip->Name(), "typing");
    // A tap while a line types skips to the next line at once: its first character, then one a frame.
    ui.NextInConversation();
    EXPECT_EQ(ui.conversationText->text, "B");
    // One character from the tap and three from these frames make the four of Brin, so the line is
    // still being typed when the next tap comes.
    Frame(3);
    EXPECT_EQ(ui.conversationText->text, "Brin");
    ui.NextInConversation();  // every line said: play begins
    // The same tap that ends the conversation must start play within the call, with no frame in
    // between.
    ASSERT_EQ(LevelManger::instance->selectPlayer.size(), 1u);
    EXPECT_FALSE(Active(ui.conversationPanel));
}

TEST_F(LevelManagerTest, ThePhoneCallIsPlacedAtOneOfItsMarkerPairs) {
    Play(PrefsManager::kChallengeMode, 27, 1);
    const LevelManger& driver = *LevelManger::instance;
    EXPECT_TRUE(Active(driver.RandomPosition->GetGameObject().GetTransform().GetChild(0).GetGameObject()));
    const engine::Vec3 girl = driver.callGirl->GetTransform().Position();
    const engine::Vec3 camera = driver.rccCamera->GetTransform().Position();
    // The pair is drawn at random, so either is accepted. What must not happen is the girl from
    // one pair with the camera from the other, which these combined conditions rule out.
    const bool first = Near(girl, {-200, 0, 10}) && Near(camera, {-196, 2, 10});
    const bool second = Near(girl, {200, 0, -10}) && Near(camera, {196, 2, -10});
    EXPECT_TRUE(first || second) << "the girl and the camera come from the same pair";
    // The look-at script is on during the call. StartGame has to switch it off again before the
    // camera can follow a vehicle.
    EXPECT_TRUE(driver.rccCamera->GetComponent<CutSceneCamera>()->Enabled());
}

TEST_F(LevelManagerTest, AConversationWithoutLinesStartsPlayWhenThePhoneHasRung) {
    Play(PrefsManager::kChallengeMode, 28, 1);
    // With no lines to tap through, nobody calls NextInConversation, so play has to begin by
    // itself at 3 seconds, when the talk would have started.
    const double play = Until([] { return !LevelManger::instance->selectPlayer.empty(); }, 5);
    EXPECT_NEAR(play, 3.0, 1.5 / 60);
    const LevelManger& driver = *LevelManger::instance;
    EXPECT_EQ(driver.selectPlayer[0]->Name(), "Van(Clone)");
    EXPECT_TRUE(Near(driver.selectPlayer[0]->GetTransform().Position(), {100, 0.6f, 0}));
    EXPECT_EQ(UIManagerObject::instance->timeLeft, 60);
}

TEST_F(LevelManagerTest, TheWashStartDrivesTheDirtyCarBesideTheTruck) {
    Play(PrefsManager::kChallengeMode, 27, 1);
    LevelManger& driver = *LevelManger::instance;
    UIManagerObject& ui = *UIManagerObject::instance;
    // Calling StartGame directly skips the rings and the talk, which have tests of their own.
    driver.StartGame();
    const auto& music = *SoundManager::Instance->GetGameObject().GetComponent<engine::AudioSource>();
    EXPECT_EQ(music.clip->Name(), "music");
    EXPECT_TRUE(music.IsPlaying());

    const GameObject* level = Named(world, "WashQuad(Clone)");
    ASSERT_NE(level, nullptr);
    // The start and truck poses are found by child number, 0 and 3, so the order of children in
    // the level template matters to this test.
    const engine::Transform& start = level->GetTransform().GetChild(0);
    const engine::Transform& truckPos = level->GetTransform().GetChild(3);
    EXPECT_TRUE(Active(driver.levelObjective->taskHandler.tasks[0].taskObj));

    ASSERT_TRUE(driver.quadTransform) << "the quad of the Quad start is cloned as well";
    ASSERT_TRUE(driver.truckTransform);
    GameObject& truck = driver.truckTransform->GetGameObject();
    EXPECT_EQ(truck.Name(), "Truck(Clone)");
    // The truck is scenery for the wash: placed at its own marker, held kinematic along with its
    // trailer, and set to animation state 1.
    EXPECT_TRUE(Near(truck.GetTransform().Position(), truckPos.Position()));
    EXPECT_TRUE(Near(truck.GetTransform().Rotation(), truckPos.Rotation()));
    EXPECT_TRUE(truck.GetComponent<engine::Rigidbody>()->isKinematic);
    const auto* rig = truck.GetComponent<CarController>();
    EXPECT_EQ(rig->truckAnimator->GetInteger("state"), 1);
    EXPECT_TRUE(rig->truckTrailer->GetGameObject().GetComponent<engine::Rigidbody>()->isKinematic);
    // The expected 2.7 is 2 x 1.35, so the template must have an x scale of 2. Since x is used for
    // every axis, an uneven template would come out even.
    EXPECT_TRUE(Near(truck.GetTransform().LocalScale(), {2.7f, 2.7f, 2.7f})) << "the x scale times 1.35 on every axis";

    // The quad and the truck are cloned too, but they must not enter this list: the car alone is
    // the vehicle the player drives.
    ASSERT_EQ(driver.selectPlayer.size(), 1u);
    GameObject& car = *driver.selectPlayer[0];
    EXPECT_EQ(car.Name(), "Car(Clone)");
    EXPECT_EQ(&driver.vehicleTransform->GetGameObject(), &car);
    EXPECT_TRUE(Near(car.GetTransform().Position(), start.Position()));
    EXPECT_TRUE(Near(car.GetTransform().Rotation(), start.Rotation()));
    // The car is the opposite of the parked truck: it can be controlled and is not held by
    // physics.
    EXPECT_TRUE(car.GetComponent<engine::VehicleController>()->canControl);
    EXPECT_FALSE(car.GetComponent<engine::Rigidbody>()->isKinematic);
    // The wash needs something to clean, so the dirt starts fully opaque.
    EXPECT_FLOAT_EQ(driver.CarDirtMaterial->GetColor("_Color").a, 1.0f);
    EXPECT_FLOAT_EQ(driver.CarDirtMaterial->GetColor("_Color").r, 0.36f);

    const engine::DrivingCamera& camera = Follow(driver);
    EXPECT_TRUE(camera.followEnabled);
    // The camera target and the registry's active vehicle must both be the car. If they differed,
    // the player would watch one vehicle and steer another.
    EXPECT_EQ(camera.target.Get(), car.GetComponent<engine::VehicleController>());
    EXPECT_FALSE(driver.rccCamera->GetComponent<CutSceneCamera>()->Enabled());
    EXPECT_EQ(engine::VehicleRegistry::Active(), car.GetComponent<engine::VehicleController>());
    EXPECT_TRUE(Active(driver.aiContoller->GetGameObject()));
    EXPECT_TRUE(driver.rccCamera->GetComponent<CreateAI>()->Enabled());

    EXPECT_TRUE(Active(ui.timerText->GetTransform().Parent()->GetGameObject()));
    EXPECT_EQ(ui.timeLeft, 90);
    EXPECT_TRUE(Active(ui.rcc_canvas));
    // The map is checked by its alpha, because a canvas at alpha 0 would still count as active.
    EXPECT_FLOAT_EQ(ui.MapCanvas->alpha, 1);
    EXPECT_FALSE(Active(ui.conversationPanel));
}

TEST_F(LevelManagerTest, TheManualWashBeginsInThePaintViewAndTheTutorialFollows) {
    Play(PrefsManager::kChallengeMode, 37, 2);
    LevelManger& driver = *LevelManger::instance;
    UIManagerObject& ui = *UIManagerObject::instance;
    Task& first = driver.levelObjective->taskHandler.tasks[0];

    ASSERT_TRUE(driver.paintVehicle);
    GameObject& car = *driver.paintVehicle;
    // The task must go on pointing at the template. The clone is kept in paintVehicle instead, so
    // the shared task data is not changed by a run.
    EXPECT_EQ(first.vehicleToDrive.Get(), Template("vehicles/paintcar"));
    EXPECT_TRUE(Near(car.GetTransform().Position(), first.startPos->Position()));
    EXPECT_TRUE(Near(driver.paintCamera->GetTransform().Rotation(), first.startPos->Rotation()));
    // The paint view replaces driving altogether: the driving camera, surroundings, traffic,
    // minimap and inner controls are all off, and the progress bar takes their place at zero.
    EXPECT_TRUE(Active(driver.paintCamera));
    EXPECT_FALSE(Active(driver.rccCamera));
    EXPECT_FALSE(Active(driver.Env));
    EXPECT_FALSE(Active(driver.aiContoller->GetGameObject()));
    EXPECT_FALSE(Active(ui.miniMap->GetTransform().Parent()->GetGameObject()));
    EXPECT_FALSE(Active(ui.RccInnerControl));
    EXPECT_TRUE(Active(ui.paintProgressBar->GetTransform().Parent()->GetGameObject()));
    EXPECT_FLOAT_EQ(ui.paintProgressBar->fillAmount, 0);

    // The body and the tracker are set up for scraping, and the scraper is in hand.
    const auto* paint = car.GetComponent<PaintProperties>();
    EXPECT_EQ(paint->CurrentType, PaintType::PaintRemove);
    // Scraping makes the tracker use the Greater condition. It has to match the paint type set on
    // the body, since the two together describe the job.
    EXPECT_EQ(paint->progressDisplay->Condition, Conditions::Greater);
    EXPECT_TRUE(paint->progressDisplay->Enabled());
    // Entry 2 is the scraper. Its clone exists because this task uses it, while entry 0 has none
    // yet.
    const auto& tools = driver.PaintSprey->GetComponent<ToolsManager>()->Tools;
    ASSERT_TRUE(tools[2].ToolOperation);
    EXPECT_TRUE(Active(tools[2].ToolInst));
    EXPECT_FALSE(tools[0].ToolInst) << "tools are cloned only when first used";

    // The dialog announces the task at once; the dirt tutorial takes the rig away after a second.
    Frame(2);
    EXPECT_TRUE(Active(ui.Dialog));
    EXPECT_EQ(ui.dialogText->text, "Scrape the old paint off");
    const double tutorial = Until([&] { return Active(ui.DirtTutorial); }, 3);
    EXPECT_NEAR(tutorial, 1.0, 1.5 / 60);
    // The spray rig must be off while the tutorial is open, although the start has just put a tool
    // in hand.
    EXPECT_FALSE(Active(driver.PaintSprey));
}

TEST_F(LevelManagerTest, ACarStartWithoutAWashSaysSoAndStillBeginsPlay) {
    Play(PrefsManager::kChallengeMode, 30, 2);
    const LevelManger& driver = *LevelManger::instance;
    // The log names both the level number and its index, 30 and 29, so that the faulty entry can
    // be found in the level list.
    EXPECT_TRUE(log.Contains("level 30 (index 29) starts with startingVehicleType Car")) << log.Text();
    // A start without its vehicle must leave the list and the transform empty, not half filled,
    // while the timer still gets its 45 seconds.
    EXPECT_TRUE(driver.selectPlayer.empty());
    EXPECT_FALSE(driver.vehicleTransform);
    EXPECT_EQ(UIManagerObject::instance->timeLeft, 45) << "the HUD and timer still come up";
    // The tutorial would come after one second, so 1.5 is late enough to show that it stays away
    // here.
    Step(1.5);
    EXPECT_FALSE(Active(UIManagerObject::instance->DirtTutorial)) << "the tutorial is the first manual level's only";
}

TEST_F(LevelManagerTest, LevelSevenPutsThePlayerOnFootAndMakesTheVehicleDirty) {
    Play(PrefsManager::kChallengeMode, 7, 0);
    const LevelManger& driver = *LevelManger::instance;
    const GameObject& vehicle = *driver.selectPlayer[0];
    // On foot the vehicle is present but out of play: its controller is disabled and its body
    // held, so it cannot be driven or pushed.
    EXPECT_FALSE(vehicle.GetComponent<engine::VehicleController>()->Enabled());
    EXPECT_TRUE(vehicle.GetComponent<engine::Rigidbody>()->isKinematic);
    // The character, its camera and its controls come on as a set, and the driving controls go off
    // in exchange.
    for (const auto& walker : {driver.thirdPersonPlayer, driver.thirdPersonCamera, driver.thirdPersonControl}) {
        EXPECT_TRUE(Active(walker));
    }
    EXPECT_FALSE(Active(driver.RccControls));
    const engine::Transform& pose = driver.TpsPositions[0]->GetTransform();
    // The character is checked for the position of the first spot and the camera for its rotation.
    EXPECT_TRUE(Near(driver.thirdPersonPlayer->GetTransform().Position(), pose.Position()));
    EXPECT_TRUE(Near(driver.thirdPersonCamera->GetTransform().Rotation(), pose.Rotation()));

    // The dirt is made full a moment after the start, not during it. Right after the start the
    // alpha is still 0.2, and 0.12 seconds later it is 1.
    EXPECT_FLOAT_EQ(driver.CarDirtMaterial->GetColor("_Color").a, 0.2f);
    Step(0.12);
    EXPECT_FLOAT_EQ(driver.CarDirtMaterial->GetColor("_Color").a, 1.0f);
    // The driver's own colour must agree with the material, because later changes of the dirt may
    // start from that value.
    EXPECT_FLOAT_EQ(driver.colorAlpha.a, 1.0f);
    EXPECT_FLOAT_EQ(driver.colorAlpha.g, 0.27f);
}

TEST_F(LevelManagerTest, LevelEightStartsOnFootAtTheFourthMarkerKeepingItsHeading) {
    Play(PrefsManager::kChallengeMode, 8, 0);
    const LevelManger& driver = *LevelManger::instance;
    // Level 8 stands the character at the fourth marker, not at the first as level 7 does.
    EXPECT_TRUE(Near(driver.thirdPersonPlayer->GetTransform().Position(), {-30, 0.1f, -10}));
    EXPECT_TRUE(Near(driver.thirdPersonPlayer->GetTransform().Rotation(), glm::identity<engine::Quat>()));
    // The loop also covers the two parked vehicles, so all three have to be held.
    for (const auto& vehicle : driver.selectPlayer) EXPECT_TRUE(vehicle->GetComponent<engine::Rigidbody>()->isKinematic);
    // This wait is longer than the 0.12 seconds in which level 7 turns fully dirty, so a change
    // due here would have shown.
    Step(0.2);
    EXPECT_FLOAT_EQ(driver.CarDirtMaterial->GetColor("_Color").a, 0.2f) << "only level 7 makes the vehicle dirty";
}

// The spot says where, the first spot says which way: every on-foot start faces the same way.
TEST_F(LevelManagerTest, AnOnFootSpotPlacesTheCharacterTurnedLikeTheFirstSpot) {
    Play(PrefsManager::kChallengeMode, 1, 0);
    LevelManger& driver = *LevelManger::instance;
    // Entry 3 is called for directly, on a level that starts in a vehicle, so the placement is
    // tested apart from any on-foot start.
    driver.SetTpsPosition(3);
    const engine::Transform& spot = driver.TpsPositions[3]->GetTransform();
    const engine::Transform& first = driver.TpsPositions[0]->GetTransform();
    // If the two spots faced the same way, the checks below could not tell whose rotation was
    // used.
    ASSERT_FALSE(Near(spot.Rotation(), first.Rotation())) << "the fixture's spots 0 and 3 must face apart";
    for (const auto& walker : {driver.thirdPersonPlayer, driver.thirdPersonCamera}) {
        EXPECT_TRUE(Near(walker->GetTransform().Position(), spot.Position()));
        EXPECT_TRUE(Near(walker->GetTransform().Rotation(), first.Rotation()));
    }
}

TEST_F(LevelManagerTest, FreeModeTrafficFollowsTheSpawnedVehicle) {
    Play("free", 3, 0, 1);
    const LevelManger& driver = *LevelManger::instance;
    // Free mode ignores the stored level 3 and puts the vehicle at its own starting place.
    EXPECT_TRUE(Near(driver.selectPlayer[0]->GetTransform().Position(), {0, 0.6f, -20}));
    // Traffic is made around this object, so it has to be the clone that was just spawned and not
    // a template.
    EXPECT_EQ(driver.aiContoller->player.Get(), driver.selectPlayer[0].Get());
    EXPECT_TRUE(Active(driver.aiContoller->GetGameObject()));
    EXPECT_TRUE(driver.rccCamera->GetComponent<CreateAI>()->Enabled());
    // The girl and the two hit objects belong to other kinds of run and must be hidden, while the
    // coins and their counter are shown.
    EXPECT_FALSE(Active(driver.callGirl));
    EXPECT_FALSE(Active(driver.hitobject));
    EXPECT_FALSE(Active(driver.humanhitobject));
    EXPECT_TRUE(Active(driver.coinAdd->GetTransform().Parent()->GetGameObject()));
    EXPECT_TRUE(Active(driver.AllCoins));
}

TEST_F(LevelManagerTest, APickedUpCoinComesBackAtTheNextRefresh) {
    Play("free", 26, 0);
    const LevelManger& driver = *LevelManger::instance;
    GameObject& coin = driver.AllCoins->GetTransform().GetChild(1).GetGameObject();
    // The refresh ticks every 8 seconds for all coins together. A coin taken at 7 is back at 8; a
    // separate timer started at the pick-up would give 15.
    Step(7.0);
    coin.SetActive(false);
    const double back = Until([&] { return coin.ActiveSelf(); }, 9);
    EXPECT_NEAR(back, 8.0, 1.5 / 60) << "picked up 1 s before the tick, back 1 s later";

    Frame();
    coin.SetActive(false);  // just after a tick: gone for almost the whole period
    const double again = Until([&] { return coin.ActiveSelf(); }, 9);
    // The tick at 8 has just passed, so the coin waits for the one at 16. The limit of 9 seconds
    // leaves room for that full period.
    EXPECT_NEAR(again, 16.0, 1.5 / 60);
}

TEST_F(LevelManagerTest, OtherRunsHideTheCoins) {
    // Level 2 has no entry in this scene, so the test also shows that the coins are hidden when
    // the level itself could not be set up.
    Play(PrefsManager::kChallengeMode, 2, 0);
    const LevelManger& driver = *LevelManger::instance;
    EXPECT_FALSE(Active(driver.AllCoins));
    EXPECT_FALSE(Active(driver.coinAdd->GetTransform().Parent()->GetGameObject()));
    EXPECT_TRUE(log.Contains("Levels[1] is empty")) << "the fixture has no level 2";
}

TEST_F(LevelManagerTest, StationArrivalsReachTheDriverOnlyWhileItRuns) {
    Play(PrefsManager::kChallengeMode, 1, 0);
    LevelManger& driver = *LevelManger::instance;
    // Lambdas without captures convert to plain function pointers, which lets the five events, one
    // of them with an argument, share a list.
    const std::vector<void (*)()> arrivals{[] { TriggerObject::OnCarWashPark(1); }, [] { TriggerObject::OnCarParkForFuel(); },
                                           [] { TriggerObject::OnTypeShopPark(); }, [] { TriggerObject::OnPaintShopPark(); },
                                           [] { TriggerObject::OnWorkShopPark(); }};
    for (const auto arrive : arrivals) {
        // Each arrival hides the camera and controls, so both are switched on again first.
        // Otherwise the later events would pass on the effect of the first.
        driver.rccCamera->SetActive(true);
        driver.RccControls->SetActive(true);
        arrive();
        EXPECT_FALSE(Active(driver.rccCamera));
        EXPECT_FALSE(Active(driver.RccControls));
    }

    driver.rccCamera->SetActive(true);
    // The events are static and outlive the driver, so it has to unsubscribe when it is switched
    // off. A subscription left behind would be called in later tests, on a driver that may no
    // longer exist.
    driver.GetGameObject().SetActive(false);
    TriggerObject::OnCarWashPark(0);
    TriggerObject::OnWorkShopPark();
    EXPECT_TRUE(Active(driver.rccCamera)) << "a driver that does not run hears no arrivals";
    EXPECT_EQ(TriggerObject::OnCarWashPark.Count(), 0u);
}

TEST_F(LevelManagerTest, TheDrivingCameraSwitchesBetweenThePaintViewAndDriving) {
    Play(PrefsManager::kChallengeMode, 27, 1);
    LevelManger& driver = *LevelManger::instance;
    driver.StartGame();
    UIManagerObject& ui = *UIManagerObject::instance;
    // EnableNPC is the way out of driving: the inner controls go off and the camera stops
    // following.
    driver.EnableNPC();
    EXPECT_FALSE(Active(ui.RccInnerControl));
    EXPECT_FALSE(Follow(driver).followEnabled);

    // The camera, the HUD and the target are all undone by hand, so that EnableRCCCamera has to
    // restore each of them itself.
    driver.rccCamera->SetActive(false);
    ui.HideGamePlay();
    Follow(driver).target = nullptr;
    driver.EnableRCCCamera();
    EXPECT_TRUE(Active(driver.rccCamera));
    EXPECT_TRUE(Active(ui.RccInnerControl));
    EXPECT_TRUE(Active(ui.rcc_canvas));
    EXPECT_TRUE(Follow(driver).followEnabled);
    // The target is found again through vehicleTransform, which StartGame sets, so driving cannot
    // be resumed before play has begun.
    EXPECT_EQ(Follow(driver).target.Get(), driver.vehicleTransform->GetGameObject().GetComponent<engine::VehicleController>());
}

// A stored level number, the number that must be in the store afterwards, and the clone it must
// lead to.
struct SpawnCase {
    const char* name;
    int stored;
    int storedAfter;
    const char* spawned;  // or "" for nothing
};

class LevelSpawnerTest : public test::LevelStartFixture, public testing::WithParamInterface<SpawnCase> {};

TEST_P(LevelSpawnerTest, ClonesTheStoredLevel) {
    const SpawnCase& c = GetParam();
    Play(PrefsManager::kChallengeMode, c.stored, 0, 0, "Spawner");
    // The store is read back because starting over also rewrites the number. A mere lookup with 1
    // would leave 20 stored.
    EXPECT_EQ(Prefs().GetInt("LEVEL"), c.storedAfter);
    // All three names are checked, so a second level cloned beside the right one is caught as
    // well.
    for (const char* level : {"Spawn1(Clone)", "Spawn2(Clone)", "Spawn3(Clone)"}) {
        EXPECT_EQ(Named(world, level) != nullptr, std::string(level) == c.spawned) << level;
    }
    if (!*c.spawned) {
        EXPECT_TRUE(log.Contains("no level template for LEVEL")) << log.Text();
    }
}

// The list holds three templates. 20 and 40 start over at level 1 and save that, while 19 and 0
// have no template: they stay stored as they are, nothing is cloned and the log says so.
INSTANTIATE_TEST_SUITE_P(Levels, LevelSpawnerTest,
                         testing::Values(SpawnCase{"First", 1, 1, "Spawn1(Clone)"}, SpawnCase{"Third", 3, 3, "Spawn3(Clone)"},
                                         SpawnCase{"NineteenIsPastTheList", 19, 19, ""},
                                         SpawnCase{"TwentyStartsOver", 20, 1, "Spawn1(Clone)"},
                                         SpawnCase{"FortyStartsOver", 40, 1, "Spawn1(Clone)"},
                                         SpawnCase{"ZeroHasNoLevel", 0, 0, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game
