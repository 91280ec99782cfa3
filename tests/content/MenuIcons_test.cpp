// The menu's buttons on the real menu scene: each shows an icon of the atlas, none a lone typed
// glyph for a face, and a locked level shows a padlock.
#include "frontend/MenuSceneFixture.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Widgets.h"

#include <cctype>
#include <string>

namespace game {
namespace {

using engine::GameObject;

// The first atlas icon among OBJECT's children or theirs (a level button's is under its label, so
// that its lock covers it), or null.
const engine::Image* AtlasIcon(const GameObject& object, int depth = 2) {
    const engine::Transform& t = object.GetTransform();
    for (int i = 0; i < t.ChildCount(); ++i) {
        const GameObject& child = t.GetChild(i).GetGameObject();
        const auto* image = child.GetComponent<engine::Image>();
        if (image && image->sprite == "ui/icons.png") return image;
        if (depth > 1) {
            if (const engine::Image* below = AtlasIcon(child, depth - 1)) return below;
        }
    }
    return nullptr;
}

// A label of one character that is neither a letter nor a digit: an arrow or a cross typed in.
bool LoneGlyph(const std::string& text) {
    return text.size() == 1 && !std::isalnum(static_cast<unsigned char>(text[0]));
}

class MenuIconsTest : public test::MenuSceneFixture {
protected:
    // By name, shown or not.
    GameObject* Named(const std::string& name) const {
        for (GameObject* object : world.Objects()) {
            if (object->Name() == name) return object;
        }
        return nullptr;
    }
};

TEST_F(MenuIconsTest, EveryButtonShowsAnAtlasIconAndNoTypedGlyph) {
    Open();
    int buttons = 0;
    for (const engine::Button* button : world.FindObjectsOfType<engine::Button>(true)) {
        const GameObject& object = button->GetGameObject();
        SCOPED_TRACE(object.Path());
        ++buttons;
        const engine::Image* icon = AtlasIcon(object);
        ASSERT_NE(icon, nullptr) << "an icon on the face";
        EXPECT_GT(icon->sourceMax.x - icon->sourceMin.x, 0.05f);
        EXPECT_GT(icon->sourceMax.y - icon->sourceMin.y, 0.05f);
        EXPECT_FALSE(icon->raycastTarget) << "the press goes to the button";
        const engine::Transform& t = object.GetTransform();
        for (int i = 0; i < t.ChildCount(); ++i) {
            if (const auto* text = t.GetChild(i).GetGameObject().GetComponent<engine::Text>()) {
                EXPECT_FALSE(LoneGlyph(text->text)) << "'" << text->text << "' drawn as text";
            }
        }
    }
    EXPECT_GT(buttons, 45) << "the level buttons are among them";
}

TEST_F(MenuIconsTest, TheGarageArrowsAreIconsThatPointTheirWay) {
    Open();
    const GameObject* previous = Named("PreviousVehicle");
    const GameObject* next = Named("NextVehicle");
    ASSERT_NE(previous, nullptr);
    ASSERT_NE(next, nullptr);
    const engine::Image* left = AtlasIcon(*previous);
    const engine::Image* right = AtlasIcon(*next);
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    EXPECT_NE(left->sourceMin, right->sourceMin) << "two different arrows";
    // The buttons still do what they did.
    store.SetInt("selectMode", 0);
    menu->ChallangeMode(0);
    const int first = garage->ActiveDog;
    garage->OnNextPressed();
    EXPECT_EQ(garage->ActiveDog, first + 1);
    garage->OnBackPressed();
    EXPECT_EQ(garage->ActiveDog, first);
}

TEST_F(MenuIconsTest, ALockedLevelShowsAPadlockAndAnOpenOneDoesNot) {
    Open();
    menu->ChallangeMode(0);
    garage->Ps_PlayEvent();
    Frame();
    const GameObject* lock1 = Named("Level1Lock");
    const GameObject* lock2 = Named("Level2Lock");
    ASSERT_NE(lock1, nullptr);
    ASSERT_NE(lock2, nullptr);
    const engine::Image* padlock = AtlasIcon(*lock2);
    ASSERT_NE(padlock, nullptr) << "the lock's padlock";
    const engine::Image* badge = AtlasIcon(*Named("Level2"));
    ASSERT_NE(badge, nullptr) << "the level's badge";
    EXPECT_NE(padlock->sourceMin, badge->sourceMin) << "not the level's own badge";
    EXPECT_TRUE(badge->GetGameObject().ActiveSelf()) << "the lock's check hides the lock, not the badge";
    EXPECT_FALSE(lock1->ActiveSelf()) << "level 1 is open from the start";
    EXPECT_TRUE(lock2->ActiveSelf()) << "level 2 waits for level 1";
}

}  // namespace
}  // namespace game
