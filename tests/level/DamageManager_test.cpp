// The hit allowance: what the HUD shows as hits land, the failure when they run out, free mode
// where hits cost points but the counter stands still, props that burst into their effect, and
// the hit sound.
#include "level/DamageManager.h"

#include "level/ZoneFixture.h"
#include "progress/PrefsManager.h"

#include "platform/tween/ScaleTween.h"

#include <gtest/gtest.h>

#include <string>

namespace game {
namespace {

using engine::GameObject;

// A null or destroyed reference counts as not active, and so does an object whose parent is
// switched off.
bool Active(const engine::Ref<GameObject>& object) { return object && object->ActiveInHierarchy(); }
bool Active(const engine::Ref<engine::Text>& text) { return text && text->GetGameObject().ActiveInHierarchy(); }

class DamageManagerTest : public test::ZoneFixture {
protected:
    // Looks the component up on the level's own vehicle at each call, so PlayZones must have run
    // first.
    DamageManager& Damage() const { return *Vehicle().GetComponent<DamageManager>(); }
    bool Pulsing() const { return Ui().hittext->GetGameObject().GetComponent<engine::ScaleTween>()->Enabled(); }
};

// The vehicle has 100 points and a hit costs 20, so the HUD counts down from 5. The test walks
// through the whole allowance in order, because each stage builds on the points the last one left.
TEST_F(DamageManagerTest, FourHitsLeaveOneWithAWarningAndTheFifthFailsTheRun) {
    PlayZones(PrefsManager::kChallengeMode, 1, 0);
    Frame();
    UIManagerObject& ui = Ui();
    EXPECT_EQ(ui.hittext->text, "5");
    for (int hit = 1; hit <= 3; ++hit) {
        Damage().ApplyDamage(20);
        EXPECT_EQ(ui.hittext->text, std::to_string(5 - hit));
        EXPECT_TRUE(Active(ui.hittext2)) << "each hit flashes";
        // The step is slightly longer than the one-second flash. The flash is therefore gone
        // before the next hit, and each hit has to light it afresh.
        Step(1.05);
        EXPECT_FALSE(Active(ui.hittext2)) << "for a second";
    }
    // At 40 points, shown as 2, the warning must still be silent.
    EXPECT_FALSE(Effects().IsPlaying());

    // The fourth hit leaves 20 points, the last hit, and this is where the warning signs come on
    // together.
    Damage().ApplyDamage(20);
    EXPECT_EQ(ui.hittext->text, "1");
    EXPECT_EQ(ui.hittext->color, (engine::Color{1, 0, 0, 1}));
    EXPECT_TRUE(Pulsing());
    EXPECT_TRUE(Active(ui.getHitButton)) << "more hits are offered";
    EXPECT_TRUE(Effects().loop) << "the warning loops";
    EXPECT_FALSE(ui.isAnyPanel);

    Damage().ApplyDamage(20);
    EXPECT_EQ(Damage().hp, 0);
    EXPECT_EQ(ui.hittext->text, "0");
    EXPECT_FALSE(Pulsing());
    EXPECT_FALSE(Effects().loop) << "the warning stops with the run";
    EXPECT_TRUE(ui.isAnyPanel);
    // The run is marked as ended at once, but the menu follows two seconds later. Both times are
    // taken on the same clock, so their difference is the delay.
    const double asked = Since();
    const double shown = Until([&] { return Active(ui.levelFailMenu); }, 3);
    EXPECT_NEAR(shown - asked, 2, 0.03);
    EXPECT_EQ(ui.LevelfailSetment->text, "Beware of hiting Car !");
    EXPECT_EQ(ui.LevelFailReason, 2);
    EXPECT_TRUE(Active(ui.countinebutton)) << "used-up hits can be continued";
    EXPECT_FALSE(log.Contains("Dead")) << "the quad is tagged Vehicle, not Player";
}

TEST_F(DamageManagerTest, APlayerTaggedVehicleLogsItsDeathAndLaterHitsAskNoSecondPanel) {
    PlayZones(PrefsManager::kChallengeMode, 1, 0);
    Frame();
    Vehicle().SetTag("Player");
    // A single hit of 100 goes straight to zero, skipping the one-hit-left stage.
    Damage().ApplyDamage(100);
    EXPECT_TRUE(log.Contains("Dead"));
    Damage().ApplyDamage(20);
    // Points are not clamped at zero: 0 - 20 = -20, which would read as -1 hits if the counter
    // followed it.
    EXPECT_EQ(Damage().hp, -20);
    EXPECT_EQ(log.Count("Dead"), 2) << "every hit past the end dies again";
    EXPECT_EQ(Ui().hittext->text, "0") << "a negative count leaves the counter";
    ASSERT_GT(Until([&] { return Active(Ui().levelFailMenu); }, 3), 0);
    EXPECT_EQ(Ui().LevelFailReason, 2);
}

TEST_F(DamageManagerTest, InFreeModeHitsCostPointsButTheCounterStandsStill) {
    PlayZones("free", 26, 0);
    Frame();
    GameObject& barObject = world.CreateObject("HealthBar");
    engine::Image& bar = barObject.AddComponent<engine::Image>();
    Damage().HealthBar = bar;
    // The starting text is captured, not spelled out, because the point is that it does not
    // change, whatever it says.
    const std::string shown = Ui().hittext->text;
    for (int hit = 0; hit < 4; ++hit) Damage().ApplyDamage(20);
    // 100 - 4 x 20 = 20 points, so the bar shows 20 / 100 = 0.2. In challenge mode the same four
    // hits would raise the warning.
    EXPECT_EQ(Damage().hp, 20);
    EXPECT_FLOAT_EQ(bar.FillAmount(), 0.2f);
    EXPECT_EQ(Ui().hittext->text, shown);
    EXPECT_FALSE(Active(Ui().hittext2));
    EXPECT_FALSE(Effects().IsPlaying()) << "no warning at one hit left";
    EXPECT_FALSE(Active(Ui().getHitButton));
}

struct PropCase {
    const char* name;
    // Decides whose rotation the burst takes: Effect keeps the one the effect object has, Self
    // copies that of the dying prop.
    EffectRotations rotation;
    // When true the dead prop is destroyed, otherwise it is merely deactivated.
    bool canDestroy;
    float expectHeading;  // of the burst
};

class PropDeathTest : public DamageManagerTest, public testing::WithParamInterface<PropCase> {};

TEST_P(PropDeathTest, APropBurstsIntoItsEffectWhereItStood) {
    const PropCase& c = GetParam();
    PlayZones(PrefsManager::kChallengeMode, 1, 0);
    GameObject& burst = world.CreateObject("Burst");
    // The effect is turned 45 degrees and the crate 90, so the heading of the clone tells which of
    // them it followed. The effect's far-off position likewise shows that the place comes from the
    // crate.
    burst.GetTransform().SetPositionAndRotation({0, -50, 0}, engine::Euler(0, 45, 0));
    GameObject& crate = world.CreateObject("Crate");
    crate.GetTransform().SetPositionAndRotation({5, 1, 5}, engine::Euler(0, 90, 0));
    DamageManager& damage = crate.AddComponent<DamageManager>();
    damage.Effect = burst;
    damage.UseRotationOf = c.rotation;
    damage.CanDestroy = c.canDestroy;
    // A Ref turns false once its object is destroyed, whereas the plain crate reference would
    // dangle. Check this before touching crate after its death.
    const engine::Ref<GameObject> crateRef = crate;
    Frame();

    damage.ApplyDamage(60);
    EXPECT_TRUE(crate.ActiveSelf()) << "40 left";
    // 100 - 60 - 60 = -20, so the prop must also die when a hit carries it past zero without
    // landing on it.
    damage.ApplyDamage(60);
    Frame();
    const GameObject* clone = world.Find("Burst(Clone)");
    ASSERT_NE(clone, nullptr);
    EXPECT_NEAR(glm::length(clone->GetTransform().Position() - engine::Vec3(5, 1, 5)), 0, 1e-4f);
    EXPECT_NEAR(clone->GetTransform().EulerAngles().y, c.expectHeading, 1e-3f);
    if (c.canDestroy) {
        EXPECT_FALSE(crateRef);
    } else {
        ASSERT_TRUE(crateRef);
        EXPECT_FALSE(crate.ActiveSelf());
    }
    EXPECT_FALSE(Ui().isAnyPanel) << "a prop fails nothing";
}

INSTANTIATE_TEST_SUITE_P(Props, PropDeathTest,
                         testing::Values(PropCase{"DestroyedBurstAsAuthored", EffectRotations::Effect, true, 45},
                                         PropCase{"DeactivatedBurstTurnedAsItStood", EffectRotations::Self, false, 90}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DamageManagerTest, AHitPlaysOneOfItsSoundsWhereTheVehicleIs) {
    PlayZones(PrefsManager::kChallengeMode, 1, 0);
    Settle();
    ASSERT_NE(SoundManager::Instance->timer.Get(), nullptr);
    // With a single entry the choice of sound is certain. The timer clip is borrowed because the
    // scene already has it loaded.
    Damage().HitSound = {SoundManager::Instance->timer};
    Damage().ApplyDamage(20);
    const GameObject* speaker = world.Find("One shot audio");
    ASSERT_NE(speaker, nullptr);
    EXPECT_NEAR(glm::length(speaker->GetTransform().Position() - Vehicle().GetTransform().Position()), 0, 1e-4f);
    EXPECT_TRUE(speaker->GetComponent<engine::AudioSource>()->IsPlaying());
    // The wait comes from the clip's own length, so the test still holds if another clip is used.
    Step(SoundManager::Instance->timer->LengthSeconds() + 0.1);
    EXPECT_EQ(world.Find("One shot audio"), nullptr) << "its source goes when the clip has played";
}

}  // namespace
}  // namespace game
