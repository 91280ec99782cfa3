// The HUD switches and the dialog bubble's timing, on a UI built in code.
#include "ui/UIManagerObject.h"

#include "support/SceneFixture.h"

#include "platform/anim/Animator.h"
#include "platform/core/Core.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using engine::GameObject;

class UIManagerObjectTest : public engine::test::SceneFixture {
protected:
    UIManagerObjectTest() {
        GameObject& canvas = world.CreateObject("Canvas");
        ui = &canvas.AddComponent<UIManagerObject>();
        const auto make = [&](const char* name, GameObject* parent = nullptr) -> GameObject& {
            return world.CreateObject(name, &(parent ? *parent : canvas).GetTransform());
        };
        ui->rcc_canvas = make("Hud");
        GameObject& map = make("MapHud");
        ui->MapCanvas = map.AddComponent<engine::CanvasGroup>();
        GameObject& bar = make("PaintBar");
        ui->paintProgressBar = make("Fill", &bar).AddComponent<engine::Image>();
        GameObject& dialog = make("Dialog");
        dialog.SetActive(false);
        ui->Dialog = dialog;
        GameObject& bubble = make("Bubble", &dialog);
        leave = &bubble.AddComponent<engine::Animator>();
        ui->dialogText = make("DialogText", &bubble).AddComponent<engine::Text>();
        GameObject& timer = make("TimerArea");
        timer.SetActive(false);
        ui->timerText = make("TimerText", &timer).AddComponent<engine::Text>();
        ui->conversationPanel = make("Conversation");
    }
    bool Active(const engine::Ref<GameObject>& object) const { return object && object->ActiveInHierarchy(); }

    UIManagerObject* ui = nullptr;
    engine::Animator* leave = nullptr;
};

TEST_F(UIManagerObjectTest, PublishesItselfForTheRun) {
    EXPECT_EQ(UIManagerObject::instance, ui);
    world.Destroy(ui->GetGameObject());
    Frame();
    EXPECT_EQ(UIManagerObject::instance, nullptr);
}

TEST_F(UIManagerObjectTest, HidingTheHudTakesThePaintBarWhichShowingLeavesAlone) {
    ui->HideGamePlay();
    EXPECT_FALSE(Active(ui->rcc_canvas));
    EXPECT_FALSE(ui->paintProgressBar->GetTransform().Parent()->GetGameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(ui->MapCanvas->alpha, 0);
    ui->ShowGamePlay();
    EXPECT_TRUE(Active(ui->rcc_canvas));
    EXPECT_FLOAT_EQ(ui->MapCanvas->alpha, 1);
    EXPECT_FALSE(ui->paintProgressBar->GetTransform().Parent()->GetGameObject().ActiveSelf());
}

TEST_F(UIManagerObjectTest, TheBubbleShowsAfterItsDelayForThreeSecondsThenLeaves) {
    ui->ShowDialogAfter("Wash the van", 0.5f);
    EXPECT_EQ(ui->DialogStatment, "Wash the van");
    Step(0.45);
    EXPECT_FALSE(Active(ui->Dialog));
    Step(0.1);
    EXPECT_TRUE(Active(ui->Dialog));
    EXPECT_EQ(ui->dialogText->text, "Wash the van");
    Step(2.9);
    EXPECT_FALSE(leave->GetBool("out"));
    Step(0.1);
    EXPECT_TRUE(leave->GetBool("out"));
    Step(0.9);
    EXPECT_TRUE(Active(ui->Dialog));
    Step(0.1);
    EXPECT_FALSE(Active(ui->Dialog));
}

TEST_F(UIManagerObjectTest, ABubbleAnnouncedDuringAPauseWaitsForTheGame) {
    world.Time().SetScale(0);
    ui->ShowDialogAfter("Paused", 1);
    Step(2);
    EXPECT_FALSE(Active(ui->Dialog));
    world.Time().SetScale(1);
    Step(0.95);
    EXPECT_FALSE(Active(ui->Dialog));
    Step(0.1);
    EXPECT_TRUE(Active(ui->Dialog));
}

TEST_F(UIManagerObjectTest, WithoutATaskLevelTheConversationAndTimerSaySo) {
    engine::LogCapture log;
    engine::Log::SetStderr(false);
    ui->NextInConversation();
    ui->StartMobileWashGame();
    engine::Log::SetStderr(true);
    EXPECT_TRUE(log.Contains("NextInConversation without a task level")) << log.Text();
    EXPECT_TRUE(log.Contains("StartMobileWashGame without a task level")) << log.Text();
    EXPECT_TRUE(ui->timerText->GetTransform().Parent()->GetGameObject().ActiveSelf());
    EXPECT_FALSE(Active(ui->conversationPanel));
}

}  // namespace
}  // namespace game
