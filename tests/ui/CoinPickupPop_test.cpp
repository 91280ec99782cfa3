// The coin pick-up's flash beside the counter: what it shows, for how long, and what it ignores.
#include "ui/CoinPickupPop.h"

#include "level/LevelManger.h"
#include "support/SceneFixture.h"

#include "platform/core/Core.h"
#include "platform/ui/Widgets.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using engine::GameObject;

// Drives the flash by changing the level driver's coin count and running frames, then checks the
// text, its height and its alpha. The flash shows the gain since the count it last saw, so each
// expected amount depends on the frames run before it.
class CoinPickupPopTest : public engine::test::SceneFixture {
protected:
    CoinPickupPopTest() {
        {
            engine::World::Build build(world);  // wired before it wakes, as a scene load does
            Make();
        }
        // This frame lets the flash see the count before any coin, which makes the first 10 read
        // as "+10".
        Frame();
    }
    // The static pointer outlives the test's world, so it is cleared before another test can
    // follow it to a destroyed driver.
    ~CoinPickupPopTest() override { LevelManger::instance = nullptr; }

    void Make() {
        // A level driver that never starts: only its count of the run's coins is read.
        GameObject& asleep = world.CreateObject("Asleep");
        // The parent is switched off before the driver is created beneath it, so the driver is
        // never active.
        asleep.SetActive(false);
        driver = &world.CreateObject("LevelDriver", &asleep.GetTransform()).AddComponent<LevelManger>();
        LevelManger::instance = driver;

        GameObject& canvas = world.CreateObject("Canvas");
        canvas.AddComponent<engine::Canvas>();
        hud = &world.CreateObject("CoinHud", &canvas.GetTransform());
        flash = &hud->AddComponent<CoinPickupPop>();
        GameObject& popObject = world.CreateObject("CoinPickup", &hud->GetTransform());
        rect = &popObject.AddComponent<engine::RectTransform>();
        rect->anchoredPosition = {-40, 0};
        text = &popObject.AddComponent<engine::Text>();
        text->color = {1, 0.85f, 0.2f, 1};
        text->outlineColor = {0, 0, 0, 0.8f};
        // Linked after the position and colours are set, so the flash wakes to the values it must
        // later restore.
        flash->pop = *text;
    }

    bool Showing() const { return text->GetGameObject().ActiveInHierarchy(); }

    LevelManger* driver = nullptr;
    GameObject* hud = nullptr;
    CoinPickupPop* flash = nullptr;
    engine::RectTransform* rect = nullptr;
    engine::Text* text = nullptr;
};

TEST_F(CoinPickupPopTest, APickUpFlashesItsAmountRisingAndFadingWithinItsSeconds) {
    EXPECT_FALSE(Showing()) << "nothing to show before a coin";
    driver->coinsCounter = 10;
    Frame();
    ASSERT_TRUE(Showing());
    EXPECT_EQ(text->text, "+10");
    EXPECT_FLOAT_EQ(text->color.a, 1.0f) << "full at first";

    Step(0.45);
    ASSERT_TRUE(Showing());
    // One frame to show and 27 in the step make 28 frames at 60 a second, or 0.467 s. Of a 16-unit
    // climb over 0.6 s that is about 12.4.
    EXPECT_NEAR(rect->anchoredPosition.y, 16 * (28 / 60.0f) / 0.6f, 0.01f) << "it climbs as it goes";
    EXPECT_NEAR(rect->anchoredPosition.x, -40, 1e-4);
    EXPECT_LT(text->color.a, 0.7f) << "and fades over its second half";
    // The outline began at 0.8 against the text's 1, and fading both by the same factor keeps that
    // ratio.
    EXPECT_NEAR(text->outlineColor.a / text->color.a, 0.8f, 1e-3) << "its outline with it";

    Step(0.2);
    EXPECT_FALSE(Showing()) << "gone within its 0.6 s";
    EXPECT_EQ(rect->anchoredPosition, engine::Vec2(-40, 0)) << "put back for the next one";
    EXPECT_FLOAT_EQ(text->color.a, 1.0f);
    EXPECT_FLOAT_EQ(text->outlineColor.a, 0.8f);
}

TEST_F(CoinPickupPopTest, AnotherPickUpStartsItAgainWithTheNewAmount) {
    driver->coinsCounter = 10;
    Frame();
    // Still inside the first flash's 0.6 s, so the next coin arrives while the text is showing.
    Step(0.4);
    driver->coinsCounter = 40;
    Frame();
    EXPECT_EQ(text->text, "+30");
    EXPECT_FLOAT_EQ(text->color.a, 1.0f);
    // One frame of the climb: 16 / 0.6 / 60 is about 0.44.
    EXPECT_NEAR(rect->anchoredPosition.y, 16 / 0.6f / 60, 0.05f) << "from the bottom again";
    // By now 0.9 s have passed since the first coin, so it can be showing only because the time
    // restarted.
    Step(0.5);
    EXPECT_TRUE(Showing()) << "a whole flash for the second coin";
    Step(0.15);
    EXPECT_FALSE(Showing());
    EXPECT_EQ(rect->anchoredPosition, engine::Vec2(-40, 0));
}

TEST_F(CoinPickupPopTest, EndsInRealTimeWhileTheGameIsPaused) {
    driver->coinsCounter = 10;
    Frame();
    // Game time stands still from here, and the 0.65 s step is just longer than the flash.
    world.Time().SetScale(0);
    Step(0.65);
    EXPECT_FALSE(Showing()) << "a pause does not leave it over the HUD";
}

TEST_F(CoinPickupPopTest, ShowsNothingForCoinsItDidNotSeeArrive) {
    hud->SetActive(false);
    driver->coinsCounter = 50;  // counted while the counter was hidden
    Frame();
    hud->SetActive(true);
    Frame();
    EXPECT_FALSE(Showing()) << "coins counted before the counter showed";
    // The fall to 0 has to be taken as the new starting count; measured against 50, the next 10
    // would be no gain.
    driver->coinsCounter = 0;  // the next run starts from nothing
    Frame();
    EXPECT_FALSE(Showing());
    driver->coinsCounter = 10;
    Frame();
    EXPECT_EQ(text->text, "+10") << "counted from the new run's start";

    hud->SetActive(false);
    // Checks the text's own flag, because a hidden parent would make Showing false either way.
    EXPECT_FALSE(text->GetGameObject().ActiveSelf()) << "hidden with its counter, not left on for later";
    EXPECT_FLOAT_EQ(text->color.a, 1.0f);
}

}  // namespace
}  // namespace game
