// A paint set-up puts the operation's materials on the body and configures the coverage tracker.
#include "tools/PaintProperties.h"

#include "support/QuietStderr.h"
#include "support/SceneFixture.h"
#include "support/TempStore.h"

#include "platform/core/Core.h"
#include "platform/paint/Paint.h"
#include "platform/render/MaterialInstances.h"
#include "platform/store/Store.h"

#include <gtest/gtest.h>

#include <memory>

namespace game {
namespace {

using engine::GameObject;
using engine::Material;
using engine::Ref;

// Builds a small car with the paint set-up under test and a coverage tracker, in a state where a
// change by SetBodyColorNow shows. The root, Door and Hood carry a renderer and a counter, at
// indices 0, 1 and 2 of both lists; Rack has neither. The temp store in prefs is the current store
// until the test ends, so selectMode can be set without touching other settings.
class PaintPropertiesTest : public engine::test::SceneFixture {
protected:
    PaintPropertiesTest() {
        store.SetInt("selectMode", 2);  // the stored default is the mobile car wash
        // The order here fixes the indices that SetUpCase uses: 0 body, 1 dirt, 2 soap, 3 paint, 4
        // stripped, 5 base, 6 upper. A name added in the middle would shift the slots the table
        // expects.
        for (const char* name : {"body", "dirt", "soap", "paint", "stripped", "base", "upper"}) {
            materials.push_back(std::make_unique<Material>(name));
        }
        GameObject& root = world.CreateObject("PaintCar");
        paint = &root.AddComponent<PaintProperties>();
        paint->dirtMaterial = *materials[1];
        paint->soapMaterial = *materials[2];
        paint->paintMaterial = *materials[3];
        paint->PaintRemoveMaterial = *materials[4];
        paint->redPaintBase = *materials[5];
        paint->redPaintupper = *materials[6];
        // Only the SpraySoap row expects 7 back, so an operation that fails to write its own
        // number (0, 1, 2 or 3) is caught.
        paint->EndObjectNumber = 7;
        // A braced list is evaluated left to right, so Door becomes child 0, Rack child 1 and Hood
        // child 2. The mobile car wash test depends on Rack being child 1.
        GameObject* parts[] = {&root, &world.CreateObject("Door", &root.GetTransform()),
                               &world.CreateObject("Rack", &root.GetTransform()),
                               &world.CreateObject("Hood", &root.GetTransform())};
        GameObject& trackerObject = world.CreateObject("Tracker", &root.GetTransform());
        tracker = &trackerObject.AddComponent<PaintableProgressDisplay>();
        // Starts off, so the Enabled check after the set-up proves that the set-up switched it on.
        tracker->SetEnabled(false);
        // The SpraySoap row expects these three values back unchanged; no other row expects Foam
        // or Equal.
        tracker->Type = TreatmentTypes::Foam;
        tracker->Condition = Conditions::Equal;
        tracker->RatioThreshold = 0.5f;
        // parts[2], the Rack, is left out, so Hood lands at index 2 of both lists.
        for (GameObject* part : {parts[0], parts[1], parts[3]}) {
            auto& renderer = part->AddComponent<engine::MeshRenderer>();
            renderer.materials = {*materials[0], *materials[0]};
            paint->bodyRenderer.push_back(renderer);
            tracker->counters.push_back(part->AddComponent<engine::ChannelCounter>());
        }
        paint->progressDisplay = *tracker;
    }
    // Goes through at(), so a renderer dropped by pruning ends the test with an exception rather
    // than an out-of-range read. Materials are compared by address, which tells a copy from the
    // shared one.
    const Material* Slot(std::size_t renderer, std::size_t slot) const {
        return paint->bodyRenderer.at(renderer)->materials.at(slot).Get();
    }

    engine::test::TempStore prefs;
    // Bound to prefs, so it must stay declared after it.
    engine::Store& store = prefs.Get();
    std::vector<std::unique_ptr<Material>> materials;  // body, dirt, soap, paint, stripped, base, upper
    PaintProperties* paint = nullptr;
    PaintableProgressDisplay* tracker = nullptr;
};

// One operation to run, then the state expected after it. Counters and renderers have separate
// sizes because PaintRemove cuts the counters to 1 and keeps all 3 renderers, while SprayPaint
// cuts both.
struct SetUpCase {
    const char* name;
    PaintType type;
    TreatmentTypes channel;
    Conditions condition;
    float threshold;
    bool moveBack;
    std::size_t counters;
    std::size_t renderers;
    int endObject;
    int mainSlot1;   // index into the test's materials
    int mainSlot0;
    int otherSlot1;  // of the second renderer, when there still is one
};

// The fixture is built anew for each row, so a row is measured from the authored state and not
// from the operation before it.
class PaintSetUpTest : public PaintPropertiesTest, public testing::WithParamInterface<SetUpCase> {};

TEST_P(PaintSetUpTest, PreparesTheBodyAndTheTracker) {
    const SetUpCase& c = GetParam();
    paint->SetBodyColorNow(c.type);
    EXPECT_EQ(paint->CurrentType, c.type);
    EXPECT_EQ(tracker->Type, c.channel);
    EXPECT_EQ(tracker->Condition, c.condition);
    EXPECT_FLOAT_EQ(tracker->RatioThreshold, c.threshold);
    EXPECT_EQ(tracker->MoveBack, c.moveBack);
    EXPECT_TRUE(tracker->Enabled());
    EXPECT_EQ(tracker->counters.size(), c.counters);
    EXPECT_EQ(tracker->counters[0]->GetGameObject().Name(), "PaintCar") << "the main body stays";
    EXPECT_EQ(paint->bodyRenderer.size(), c.renderers);
    EXPECT_EQ(paint->EndObjectNumber, c.endObject);
    EXPECT_EQ(Slot(0, 1), materials[c.mainSlot1].get());
    EXPECT_EQ(Slot(0, 0), materials[c.mainSlot0].get());
    // With one renderer left, Slot(1, 1) would throw, so the dropped Door is found by name
    // instead. For SprayPaint the body shows 4 (stripped) while Door still shows 3 (paint).
    if (c.renderers > 1) {
        EXPECT_EQ(Slot(1, 1), materials[c.otherSlot1].get());
    } else {
        // Dropped parts keep the material they were given before the drop.
        EXPECT_EQ(world.Find("Door")->GetComponent<engine::MeshRenderer>()->materials[1].Get(), materials[c.otherSlot1].get());
    }
    EXPECT_TRUE(world.Find("Rack")) << "outside the mobile car wash the rack stays";
}

// The last three numbers of a row are material indices: PolishPaint ends in 6, 5, 3, so the main
// body has upper in slot 1 over base in slot 0, and Door has paint in slot 1. The row's name
// becomes part of the test's name, so it must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Operations, PaintSetUpTest,
    testing::Values(
        SetUpCase{"DirtRemove", PaintType::DirtRemove, TreatmentTypes::Water, Conditions::Less, 0.01f, true, 3, 3, 0, 1, 0, 1},
        SetUpCase{"SpraySoapKeepsTheAuthoredTracker", PaintType::SpraySoap, TreatmentTypes::Foam, Conditions::Equal, 0.5f,
                  false, 3, 3, 7, 1, 0, 1},
        SetUpCase{"SoapRemoveKeepsTheBarDirection", PaintType::SoapRemove, TreatmentTypes::Water, Conditions::Less, 0.21f,
                  false, 3, 3, 0, 2, 0, 2},
        SetUpCase{"PaintRemoveDropsTheCountersOnly", PaintType::PaintRemove, TreatmentTypes::Water, Conditions::Greater,
                  0.98f, true, 1, 3, 2, 3, 0, 3},
        SetUpCase{"SprayPaintStripsTheMainBody", PaintType::SprayPaint, TreatmentTypes::RePainter, Conditions::Less, 0.02f,
                  true, 1, 1, 3, 4, 0, 3},
        SetUpCase{"PolishPaintLayersTheMainBody", PaintType::PolishPaint, TreatmentTypes::Water, Conditions::Less, 0.03f,
                  true, 1, 1, 0, 6, 5, 3},
        SetUpCase{"SpraySoapOnPaint", PaintType::spraySoapOnPaint, TreatmentTypes::Water, Conditions::Greater, 0.94f, true,
                  3, 3, 1, 3, 0, 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PaintPropertiesTest, TheMobileCarWashHidesTheSecondChild) {
    store.SetInt("selectMode", 1);
    paint->SetBodyColorNow(PaintType::SpraySoap);
    EXPECT_FALSE(world.Find("Rack")) << "child 1 is inactive";
    EXPECT_TRUE(world.Find("Door"));
}

TEST_F(PaintPropertiesTest, AVehicleWithOneCounterIsNotPruned) {
    // With three counters SprayPaint cuts the renderers to one and gives only the main body the
    // stripped material. With a single counter all three stay, and even Hood at index 2 gets it.
    tracker->counters.resize(1);
    paint->SetBodyColorNow(PaintType::SprayPaint);
    EXPECT_EQ(paint->bodyRenderer.size(), 3u);
    EXPECT_EQ(Slot(2, 1), materials[4].get()) << "every part shows the stripped body";
}

TEST_F(PaintPropertiesTest, PruningDisablesTheDroppedPartsSurfacesAndEmptiesTheWatcherInStep) {
    auto& watcher = tracker->GetGameObject().AddComponent<engine::ChannelCounterWatcher>();
    std::vector<engine::PaintSurface*> surfaces;
    for (const Ref<engine::ChannelCounter>& counter : tracker->counters) {
        // The surfaces are kept by pointer before the set-up runs, because the tracker's list
        // afterwards no longer leads to the dropped parts.
        surfaces.push_back(&counter->GetGameObject().AddComponent<engine::PaintSurface>());
        watcher.counters.push_back(counter);
    }
    paint->SetBodyColorNow(PaintType::PaintRemove);
    EXPECT_TRUE(surfaces[0]->Enabled()) << "the main body takes paint";
    EXPECT_FALSE(surfaces[1]->Enabled());
    EXPECT_FALSE(surfaces[2]->Enabled());
    // An ASSERT, since the next line reads element 0.
    ASSERT_EQ(watcher.counters.size(), 1u);
    EXPECT_EQ(watcher.counters[0].Get(), tracker->counters[0].Get());
    EXPECT_EQ(paint->bodyRenderer.size(), 3u) << "the scraper keeps every part on show";
}

TEST_F(PaintPropertiesTest, AVehicleWithItsOwnLayersGetsThoseOnItsBody) {
    GameObject& car = paint->GetGameObject();
    // The list of materials to copy must be filled in before the component wakes, so the car
    // sleeps while it is added.
    car.SetActive(false);  // the copies are made when it wakes, as a clone's are
    auto& copies = car.AddComponent<engine::MaterialInstances>();
    copies.materials = {*materials[1]};
    car.SetActive(true);
    paint->SetBodyColorNow(PaintType::DirtRemove);
    const Material* own = Slot(0, 1);
    EXPECT_NE(own, materials[1].get()) << "the vehicle's copy of the dirt, not the shared one";
    EXPECT_EQ(own, copies.InstanceOf(*materials[1]).Get());
    // Hood shows the same copy as the main body: the vehicle has one copy of the dirt, not one for
    // each renderer.
    EXPECT_EQ(Slot(2, 1), own);
}

TEST_F(PaintPropertiesTest, WithoutATrackerTheBodyIsStillSetUp) {
    engine::LogCapture log;
    engine::test::QuietStderr quiet;
    // The materials must not depend on the tracker: the soap still reaches the body, and the lack
    // of a tracker is reported in the log.
    paint->progressDisplay = nullptr;
    paint->SetBodyColorNow(PaintType::SoapRemove);
    EXPECT_EQ(Slot(0, 1), materials[2].get());
    EXPECT_TRUE(log.Contains("no progressDisplay")) << log.Text();
}

}  // namespace
}  // namespace game
