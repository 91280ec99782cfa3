// The pulse: from, to and back in unscaled time while enabled; the object's own scale when stopped.
#include "platform/tween/ScaleTween.h"

#include "support/SceneFixture.h"

#include "platform/core/Core.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

class ScaleTweenTest : public test::SceneFixture {
protected:
    ScaleTweenTest() {
        object = &world.CreateObject("Counter");
        // The object's own scale of 2 lies outside the 1 to 1.5 of the pulse, so a restored scale
        // can't be mistaken for any moment of the tween.
        object->GetTransform().SetLocalScale({2, 2, 2});
        tween = &object->AddComponent<ScaleTween>();
        // The tween stays off through the set-up and its frame, and each test picks the moment it
        // starts.
        tween->SetEnabled(false);
        tween->from = {1, 1, 1};
        tween->to = {1.5f, 1.5f, 1.5f};
        tween->seconds = 0.5f;
        Frame();
    }
    float ScaleX() const { return object->GetTransform().LocalScale().x; }
    GameObject* object = nullptr;
    ScaleTween* tween = nullptr;
};

TEST_F(ScaleTweenTest, PulsesThereAndBackInUnscaledTime) {
    // Game time stands still for the whole test, so any change of scale must come from unscaled
    // time.
    world.Time().SetScale(0);
    tween->SetEnabled(true);
    // Enabling applies the starting scale at once, before a frame has run.
    EXPECT_FLOAT_EQ(ScaleX(), 1);
    Frame();  // its first frame only starts it
    Step(0.25);
    EXPECT_NEAR(ScaleX(), 1.25f, 0.02f);
    Step(0.25);
    EXPECT_NEAR(ScaleX(), 1.5f, 0.02f);
    // The length counts one way only: 0.5 seconds out and 0.5 back, a full pulse each second.
    Step(0.5);
    EXPECT_NEAR(ScaleX(), 1.0f, 0.02f);
    Step(0.25);
    EXPECT_NEAR(ScaleX(), 1.25f, 0.02f) << "and again";
}

TEST_F(ScaleTweenTest, StoppingPutsBackTheObjectsScale) {
    tween->SetEnabled(true);
    Step(0.3);
    tween->SetEnabled(false);
    EXPECT_FLOAT_EQ(ScaleX(), 2);
    tween->SetEnabled(true);
    Step(0.3);
    // Deactivating the object has to restore the scale just as disabling the component does.
    object->SetActive(false);
    EXPECT_FLOAT_EQ(ScaleX(), 2);
}

TEST_F(ScaleTweenTest, NoLengthHoldsTheTarget) {
    // Without a positive length there is nothing to divide the elapsed time by, so the phase stays
    // at 1.
    for (const float seconds : {0.0f, -1.0f}) {
        tween->seconds = seconds;
        EXPECT_FLOAT_EQ(tween->Phase(0.3), 1) << seconds;
    }
    tween->seconds = 0.5f;
    // 0.75 / 0.5 is 1.5 lengths, folded back to 2 - 1.5 = 0.5. At 1.0 two lengths have passed and
    // the phase is 0 again.
    EXPECT_FLOAT_EQ(tween->Phase(0.75), 0.5f);
    EXPECT_FLOAT_EQ(tween->Phase(1.0), 0);
}

}  // namespace
}  // namespace engine
