// The paint shop on the level fixture: the copy between the spray heads, the spray colour by the
// selected vehicle (followed while it changes), the bar, and the hand-back 7 seconds after parking.
#include "stations/PaintShopScripit.h"

#include "level/LevelManger.h"
#include "level/TriggerObject.h"
#include "progress/PrefsManager.h"
#include "ui/UIManagerObject.h"

#include "level/LevelStartFixture.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/render/Render.h"

#include <gtest/gtest.h>

#include <string>

namespace game {
namespace {

using engine::GameObject;

// Builds a paint shop out of plain objects and drives it by raising the parking event. Tests call
// Park once per job and then RunTo with rising times, all counted from that latest Park.
class PaintShopTest : public test::LevelStartFixture {
protected:
    void SetUp() override {
        Play("free", 1, 0, 1);
        root = &Make("PaintShop", nullptr, {-50, 0, -150});
        root->AddComponent<engine::AudioSource>().playOnAwake = false;
        shop = &root->AddComponent<PaintShopScripit>();
        shop->showCamera = &Make("Camera", root, {2, 3, -5});
        shop->showCamera->SetActive(false);
        // Three copies, so that a test can tell the selected vehicle's copy, index 1, from a
        // neighbour shown by mistake.
        for (int i = 0; i < 3; ++i) {
            GameObject& copy = Make("Copy" + std::to_string(i), root, {0, 0.6f, 5});
            copy.SetActive(false);
            shop->Dummies.emplace_back(&copy);
        }
        for (float x : {-3.0f, 3.0f}) {
            GameObject& head = Make("Head", root, {x, 1, 5});
            auto& spin = head.AddComponent<engine::RotationTween>();
            spin.to = {360, 0, 0};
            spin.loop = true;
            spin.playOnEnable = true;
            // The tween starts disabled with playOnEnable set, so a head turns only once something
            // enables it. Its spray, the head's first child, is likewise switched off until the
            // job begins.
            spin.SetEnabled(false);
            Make("Spray", &head).AddComponent<engine::ParticleSystem>().loop = true;
            head.GetTransform().Children()[0]->GetGameObject().SetActive(false);
            shop->AllObjectRotation.emplace_back(&spin);
        }
        exit = &Make("Exit", root, {0, 0.6f, -50});
        shop->playerPosition = exit;
        // One frame lets the shop's Start run with all its fields assigned, before a test raises
        // the event.
        Frame();  // Start
    }

    GameObject& Make(const std::string& name, GameObject* parent, engine::Vec3 at = {0, 0, 0}) {
        GameObject& object = world.CreateObject(name, parent ? &parent->GetTransform() : nullptr);
        object.GetTransform().SetLocalPosition(at);
        return object;
    }

    // Puts the vehicle at the shop and hides it before raising the event, as the tests expect to
    // find it hidden during the job. The clock reading taken here is the zero for RunTo.
    void Park() {
        Vehicle().GetTransform().SetPosition(root->GetTransform().Position() + engine::Vec3(0, 0.6f, 0));
        Vehicle().SetActive(false);
        TriggerObject::OnPaintShopPark.Invoke();
        parked = world.Time().Seconds();
    }
    // Runs whole frames until the given number of seconds since Park. The small tolerance keeps
    // rounding in the clock from adding an extra frame, and a time already passed runs none.
    void RunTo(double at) {
        while (world.Time().Seconds() - parked < at - 1e-9) Frame();
    }

    GameObject& Vehicle() { return *LevelManger::instance->selectPlayer[0]; }
    // The bar is the parent of the fill image, so its own active flag tells whether the bar is
    // shown.
    GameObject& Bar() { return UIManagerObject::instance->paintProgressBar->GetTransform().Parent()->GetGameObject(); }
    float Fill() { return UIManagerObject::instance->paintProgressBar->fillAmount; }
    // Relies on SetUp making the spray the first and only child of each head.
    GameObject& Spray(std::size_t head) { return shop->AllObjectRotation[head]->GetTransform().Children()[0]->GetGameObject(); }
    engine::Color SprayColor(std::size_t head) { return Spray(head).GetComponent<engine::ParticleSystem>()->startColor; }

    GameObject* root = nullptr;
    GameObject* exit = nullptr;
    PaintShopScripit* shop = nullptr;
    double parked = 0;
    engine::LogCapture log;
};

// Takes the expected channels on the 0 to 255 scale and compares them as fractions, so 118 is
// expected as about 0.463. Alpha must be fully opaque.
void ExpectColor(const engine::Color& seen, int r, int g, int b) {
    EXPECT_NEAR(seen.r, r / 255.0f, 1e-6);
    EXPECT_NEAR(seen.g, g / 255.0f, 1e-6);
    EXPECT_NEAR(seen.b, b / 255.0f, 1e-6);
    EXPECT_FLOAT_EQ(seen.a, 1);
}

TEST_F(PaintShopTest, TheHeadsTurnAndSprayForSixSecondsAndTheVehicleIsBackAtSeven) {
    Park();
    EXPECT_TRUE(shop->showCamera->ActiveSelf());
    EXPECT_TRUE(shop->Dummies[1]->ActiveSelf()) << "the copy of the selected vehicle";
    EXPECT_FALSE(shop->Dummies[0]->ActiveSelf());
    // The checks at 0.9 s and 1.1 s bracket the start of spraying at one second, so a start that
    // is clearly early or late fails on one side.
    RunTo(0.9);
    EXPECT_FALSE(shop->isChangeColor);
    EXPECT_FALSE(Spray(0).ActiveSelf());

    RunTo(1.1);
    EXPECT_TRUE(shop->isChangeColor);
    EXPECT_TRUE(Spray(1).ActiveSelf());
    EXPECT_TRUE(shop->AllObjectRotation[1]->Enabled());
    EXPECT_TRUE(log.Contains("Called It again"));
    auto* audio = root->GetComponent<engine::AudioSource>();
    EXPECT_TRUE(audio->loop) << "the spray outlasts its clip";
    // The phase is sampled while the head is already turning and compared 0.4 s later; an enabled
    // tween that did not advance would fail.
    const float turned = shop->AllObjectRotation[0]->Phase();
    RunTo(1.5);
    EXPECT_NE(shop->AllObjectRotation[0]->Phase(), turned) << "the heads turn";

    RunTo(6.9);
    EXPECT_FALSE(Vehicle().ActiveSelf());
    RunTo(7.05);
    EXPECT_TRUE(Vehicle().ActiveSelf()) << "handed back 7 s after parking";
    EXPECT_LT(glm::length(Vehicle().GetTransform().Position() - exit->GetTransform().Position()), 1e-3f);
    EXPECT_FALSE(shop->isChangeColor);
    EXPECT_FALSE(Spray(0).ActiveSelf());
    EXPECT_FALSE(shop->AllObjectRotation[0]->Enabled());
    EXPECT_FALSE(shop->showCamera->ActiveSelf());
    EXPECT_FALSE(shop->Dummies[1]->ActiveSelf());
    // The job leaves the audio source disabled, so a later job has to enable it again to be heard.
    // ASecondJobSpraysAndSoundsAgain checks that.
    EXPECT_FALSE(audio->Enabled());
}

TEST_F(PaintShopTest, TheBarIsFullAtTheHandBackAndGoneASecondLater) {
    Park();
    RunTo(4);
    EXPECT_TRUE(Bar().ActiveSelf());
    // The bar runs over the six seconds of spraying, from 1 s to 7 s, so at 4 s it stands at (4 -
    // 1) / 6 = 0.5.
    EXPECT_NEAR(Fill(), 0.5, 0.02);
    RunTo(7.05);
    EXPECT_TRUE(Vehicle().ActiveSelf());
    EXPECT_GT(Fill(), 0.99);
    EXPECT_TRUE(Bar().ActiveSelf());
    RunTo(8.1);
    EXPECT_FALSE(Bar().ActiveSelf());
}

TEST_F(PaintShopTest, TheSprayTakesTheColourOfTheSelectedVehicleEveryFrame) {
    // Index 4 has no copy among the three built in SetUp; this test looks only at the spray
    // colour.
    PrefsManager::SetSelectedPlayerValue(4);
    Park();
    RunTo(1.2);
    ExpectColor(SprayColor(0), 118, 7, 11);
    ExpectColor(SprayColor(1), 118, 7, 11);
    // These three indices share one colour. The first pass proves the change away from index 4 is
    // picked up within a single frame in the middle of a job, and the later passes that the colour
    // holds for the other two.
    for (int index : {9, 12, 15}) {
        PrefsManager::SetSelectedPlayerValue(index);
        Frame();
        SCOPED_TRACE(index);
        ExpectColor(SprayColor(1), 10, 145, 188);
    }
    PrefsManager::SetSelectedPlayerValue(0);
    Frame();
    ExpectColor(SprayColor(0), 0, 43, 87);
}

TEST_F(PaintShopTest, ASecondJobSpraysAndSoundsAgain) {
    Park();
    // At 7.5 s the vehicle is back but the first job's bar has not yet had its full extra second,
    // so the second job begins while the first is still winding down.
    RunTo(7.5);
    ASSERT_TRUE(Vehicle().ActiveSelf());
    Park();
    RunTo(1.1);
    EXPECT_TRUE(shop->isChangeColor);
    EXPECT_TRUE(root->GetComponent<engine::AudioSource>()->Enabled()) << "the source switched off by the first job is back on";
    RunTo(7.05);
    EXPECT_TRUE(Vehicle().ActiveSelf());
}

}  // namespace
}  // namespace game
