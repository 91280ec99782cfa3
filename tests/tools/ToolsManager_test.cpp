// The tool rig hands exactly one tool to the touch router, cloning each tool once per run.
#include "tools/ToolsManager.h"

#include "tools/ToolPositioner.h"

#include "support/SceneFixture.h"

#include "platform/core/Core.h"
#include "support/QuietStderr.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using engine::GameObject;

// Sets up a rig with five slots whose prefabs live in a second world. A test switches tools, then
// reads the result three ways: Out shows which slots have an active relay, Clones counts copies
// made in the scene world, and the router shows which relay it was handed.
class ToolsManagerTest : public engine::test::SceneFixture {
protected:
    ToolsManagerTest() {
        library.SetInert(true);
        const TreatmentTypes kinds[] = {TreatmentTypes::Foam, TreatmentTypes::Water, TreatmentTypes::PaintScraper,
                                        TreatmentTypes::RePainter, TreatmentTypes::PaintPolish};
        GameObject& rig = world.CreateObject("PaintSprey");
        tools = &rig.AddComponent<ToolsManager>();
        router = &world.CreateObject("Touch").AddComponent<ToolPositioner>();
        // Slots follow the order of kinds, and the digit strings below depend on it: Foam is slot
        // 0, Water 1, PaintScraper 2, RePainter 3 and PaintPolish 4.
        for (TreatmentTypes kind : kinds) {
            GameObject& prefab = library.CreateObject("Tool" + std::to_string(static_cast<int>(kind)));
            prefab.AddComponent<ToolOperationsManager>();
            tools->Tools.push_back({kind, prefab, {}, {}});
        }
    }

    // Which slots have their tool out, as a string of 0/1 by slot.
    std::string Out() const {
        std::string out;
        // A slot whose relay is still unset reads as 0, so a tool that was never taken out needs
        // no special case.
        for (const ToolCarWash& slot : tools->Tools) out += slot.ToolOperation && slot.ToolOperation->GetGameObject().ActiveSelf() ? '1' : '0';
        return out;
    }
    int Clones() const {
        int count = 0;
        for (GameObject* object : world.Objects()) count += object->Name().ends_with("(Clone)") ? 1 : 0;
        return count;
    }

    // Clones walks the scene world alone, so prefabs kept here can't be counted.
    engine::World library;
    ToolsManager* tools = nullptr;
    ToolPositioner* router = nullptr;
};

TEST_F(ToolsManagerTest, EachPaintOperationGetsItsTool) {
    // Seven operations share five tools: Water serves both removals of dirt and soap, Foam both
    // soap sprays.
    const std::pair<PaintType, const char*> cases[] = {
        {PaintType::DirtRemove, "01000"}, {PaintType::SpraySoap, "10000"},      {PaintType::SoapRemove, "01000"},
        {PaintType::PaintRemove, "00100"}, {PaintType::SprayPaint, "00010"},    {PaintType::PolishPaint, "00001"},
        {PaintType::spraySoapOnPaint, "10000"},
    };
    for (const auto& [type, out] : cases) {
        SCOPED_TRACE(static_cast<int>(type));
        tools->SetTool(type);
        EXPECT_EQ(Out().substr(0, 5), out);
        // The digit's position is the slot index, so "00100" gives slot 2.
        const std::size_t slot = std::string(out).find('1');
        EXPECT_EQ(router->ToolOperation.Get(), tools->Tools[slot].ToolOperation.Get());
    }
    // The loop's last case left Foam in hand, which is why "10000" is expected here; reordering
    // the cases changes it.
    tools->SetTool(static_cast<PaintType>(42));
    EXPECT_EQ(Out(), "10000") << "an operation outside the table changes nothing";
}

TEST_F(ToolsManagerTest, AToolIsClonedOnceAndReused) {
    tools->SwitchTo(1);
    const engine::Ref<GameObject> first = tools->Tools[1].ToolInst;
    tools->SwitchTo(3);
    tools->SwitchTo(1);
    EXPECT_EQ(tools->Tools[1].ToolInst, first);
    // Three switches but two clones, for slots 1 and 3: going back to slot 1 adds none.
    EXPECT_EQ(Clones(), 2);
    EXPECT_EQ(Out(), "01000");
}

TEST_F(ToolsManagerTest, AnIndexOutsideTheSlotsKeepsTheToolInHand) {
    tools->SwitchTo(2);
    // Five slots end at index 4, so 5 is just past the end and -1 just before the start.
    tools->SwitchTo(5);
    tools->SwitchTo(-1);
    EXPECT_EQ(Out(), "00100");
    EXPECT_EQ(router->ToolOperation.Get(), tools->Tools[2].ToolOperation.Get());
}

TEST_F(ToolsManagerTest, APresetRelayIsUsedWithoutCloning) {
    auto& relay = world.CreateObject("Hand").AddComponent<ToolOperationsManager>();
    // Starts switched off, so finding it active later proves that SwitchTo turned it on.
    relay.GetGameObject().SetActive(false);
    tools->Tools[0].ToolOperation = relay;
    tools->SwitchTo(0);
    EXPECT_TRUE(relay.GetGameObject().ActiveSelf());
    EXPECT_EQ(Clones(), 0);
}

TEST_F(ToolsManagerTest, SwitchingByKindEndsOnTheLastMatchingSlot) {
    engine::LogCapture log;
    // Slots 1 and 3 are now both Water; the log shows the switch passing through 1 before it ends
    // on 3.
    tools->Tools[3].Type = TreatmentTypes::Water;
    tools->SwitchTo(TreatmentTypes::Water);
    EXPECT_EQ(Out(), "00010");
    EXPECT_TRUE(log.Contains("now 1"));
    EXPECT_TRUE(log.Contains("now 3"));
    tools->SwitchTo(TreatmentTypes::PaintPolish);
    // Slot 4 is in hand when its kind changes, which leaves no PaintPolish slot to find.
    tools->Tools[4].Type = TreatmentTypes::Foam;
    tools->SwitchTo(TreatmentTypes::PaintPolish);
    EXPECT_EQ(Out(), "00001") << "no slot of the kind: nothing changes";
}

TEST_F(ToolsManagerTest, WithoutATouchRouterTheToolIsStillInHand) {
    engine::LogCapture log;
    engine::test::QuietStderr quiet;
    world.Destroy(router->GetGameObject());
    // A frame passes after the Destroy, so the router is gone when SwitchTo looks for one.
    Frame();
    tools->SwitchTo(4);
    EXPECT_EQ(Out(), "00001");
    EXPECT_TRUE(log.Contains("no ToolPositioner in the scene to hand tool 4 to")) << log.Text();
}

}  // namespace
}  // namespace game
