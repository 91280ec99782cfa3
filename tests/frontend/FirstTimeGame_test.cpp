// The first-run overlay shows until a level is completed and then never again; its typewriter types
// in real time, so a paused game does not hold it.
#include "frontend/FirstTimeGame.h"

#include "frontend/MenuSceneFixture.h"

#include "platform/ui/Widgets.h"

namespace game {
namespace {

// The helpers work on overlays of the real menu scene, which exist only after Open has run.
class FirstTimeGameTest : public test::MenuSceneFixture {
protected:
    // Gives null both when no object has that name and when the object lacks the component, so
    // callers assert on the result before using it.
    FirstTimeGame* Hint(const char* name) {
        engine::GameObject* object = world.Find(name);
        return object ? object->GetComponent<FirstTimeGame>() : nullptr;
    }
    // All the overlay's parts must agree: its own Image, its first child and, where one is set,
    // ChildObject. The first child is required, while ChildObject may be null.
    static bool Showing(FirstTimeGame& overlay) {
        engine::GameObject& self = overlay.GetGameObject();
        return self.GetComponent<engine::Image>()->enabled && self.GetTransform().GetChild(0).GetGameObject().ActiveSelf() &&
               (!overlay.ChildObject || overlay.ChildObject->ActiveSelf());
    }
};

TEST_F(FirstTimeGameTest, TheHintsGoForGoodOnceALevelIsCompleted) {
    Open();
    FirstTimeGame* hint = Hint("TutorialHint");
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(Showing(*hint));
    EXPECT_TRUE(hint->ChildObject->ActiveSelf());

    store.SetInt("FirstTimeGame", 0);  // what the complete panel stores
    // The value was stored while the overlay was up, so it is switched off and on again before the
    // check.
    hint->GetGameObject().SetActive(false);
    hint->GetGameObject().SetActive(true);
    EXPECT_FALSE(hint->GetGameObject().GetComponent<engine::Image>()->enabled);
    EXPECT_FALSE(hint->GetGameObject().GetTransform().GetChild(0).GetGameObject().ActiveSelf());
    EXPECT_FALSE(hint->ChildObject->ActiveSelf());
    hint->StartText();
    EXPECT_FALSE(hint->objectiveText) << "this hint types nothing";
}

TEST_F(FirstTimeGameTest, AStatementTypesAfterASecondAndALetterATwentiethOfASecondEvenPaused) {
    Open();
    menu->PlayButtonClick();
    FirstTimeGame* hint = Hint("ModeHint");
    ASSERT_NE(hint, nullptr);
    ASSERT_TRUE(hint->isTextAnimation);
    hint->objectiveText->text = "Drive!";
    world.Time().SetScale(0);
    hint->StartText();
    EXPECT_EQ(hint->objectiveText->text, "");
    // With the scale at 0 only real time advances. The steps reach 0.98 s, then 1.03 s, which is
    // past the first letter at 1 s but short of the second at 1.05 s.
    Step(0.98);
    EXPECT_EQ(hint->objectiveText->text, "") << "a second before the first letter";
    Step(0.05);
    EXPECT_EQ(hint->objectiveText->text, "D");
    // Adds 0.35 s for 1.38 s in all; the sixth letter is due at 1.25 s.
    Step(6 * 0.05 + 0.05);
    EXPECT_EQ(hint->objectiveText->text, "Drive!");
}

TEST_F(FirstTimeGameTest, AfterTheFirstRunTheTypewriterDoesNothing) {
    store.SetInt("FirstTimeGame", 0);
    store.SetInt("policy", 1);
    Open();
    menu->PlayButtonClick();
    FirstTimeGame* hint = Hint("ModeHint");
    ASSERT_NE(hint, nullptr);
    const std::string before = hint->objectiveText->text;
    hint->StartText();
    Step(2);
    EXPECT_EQ(hint->objectiveText->text, before);
    EXPECT_FALSE(hint->GetGameObject().GetComponent<engine::Image>()->enabled);
}

}  // namespace
}  // namespace game
