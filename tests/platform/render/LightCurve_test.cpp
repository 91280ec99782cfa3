// Lamps and station lights on a curve: the glow material and the light follow it, loop, and get
// content's values back when the curve stops.
#include "platform/render/LightCurve.h"

#include "platform/render/Render.h"
#include "support/SceneFixture.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// The glow is a fixture member and the lamps hold only a pointer to it, so a test can read the
// colour the curve wrote without going through the component.
class LightCurveTest : public test::SceneFixture {
protected:
    LightCurveTest() {
        // The colour comes first because KeepAsLoaded records what the material holds at that
        // moment, and that record is the base the curve scales.
        glow.SetColor("_Color", {1, 0.8f, 0.5f, 1});
        glow.KeepAsLoaded();
    }

    LightCurve& Lamp(GameObject& object) {
        auto& lamp = object.AddComponent<LightCurve>();
        lamp.glow = &glow;
        lamp.curve.keys = {{0, 1}, {1, 0.5f}, {2, 1}};
        return lamp;
    }

    Material glow{"LampGlow"};
};

// At 1 s the curve gives 0.5, so red goes from 1 to 0.5, green from 0.8 to 0.4 and the light from
// 2 to 1.
TEST_F(LightCurveTest, TheGlowAndTheLightFollowTheCurveAndLoop) {
    GameObject& object = world.CreateObject("Lamp");
    Light& light = object.AddComponent<Light>();
    light.intensity = 2;
    LightCurve& lamp = Lamp(object);
    dt = 0.05;
    while (world.Time().Seconds() < 1.0 - 1e-9) Frame();
    EXPECT_NEAR(glow.GetColor("_Color").r, 0.5f, 1e-3);
    EXPECT_NEAR(glow.GetColor("_Color").g, 0.4f, 1e-3);
    EXPECT_FLOAT_EQ(glow.GetColor("_Color").a, 1) << "alpha is the material's own";
    EXPECT_NEAR(light.intensity, 1.0f, 1e-3);
    EXPECT_NEAR(lamp.ValueAt(3.0), lamp.ValueAt(1.0), 1e-5) << "loops over the curve's length";
}

TEST_F(LightCurveTest, StoppingPutsContentsColourBackEvenAfterAnotherRunWroteIt) {
    glow.SetColor("_Color", {0.1f, 0.1f, 0.1f, 1});  // left dim by an earlier scene
    GameObject& object = world.CreateObject("Lamp");
    Light& light = object.AddComponent<Light>();
    light.intensity = 1.5f;
    Lamp(object);
    // Half a second in, the curve is between 1 and 0.5. Scaling the leftover 0.1 could never bring
    // red above 0.5.
    Step(0.5);
    EXPECT_GT(glow.GetColor("_Color").r, 0.5f) << "scaled from content's colour";
    object.SetActive(false);
    EXPECT_FLOAT_EQ(glow.GetColor("_Color").r, 1);
    EXPECT_FLOAT_EQ(glow.GetColor("_Color").b, 0.5f);
    EXPECT_FLOAT_EQ(light.intensity, 1.5f);
}

TEST_F(LightCurveTest, APlayOnceCurveStartsWithTheLightAndHoldsItsEnd) {
    GameObject& object = world.CreateObject("Fade");
    // The clock runs past the curve's one second before the lamp exists, so a curve read by world
    // time would already be at its end.
    Step(5);
    LightCurve& fade = Lamp(object);
    fade.loop = false;
    fade.curve.keys = {{0, 0}, {1, 1}};
    Step(0.1);
    EXPECT_LT(glow.GetColor("_Color").r, 0.2f) << "starts from the curve's beginning, not the clock's";
    // This goes well past the last key, where a looping curve would have wrapped round to a low
    // value.
    Step(2);
    EXPECT_NEAR(glow.GetColor("_Color").r, 1, 1e-5);
}

}  // namespace
}  // namespace engine
