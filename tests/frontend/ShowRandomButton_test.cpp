// The rotating way in: one child at start (the others left alone), then one child at a time every
// 4.5 s of game time, held while the game is paused.
#include "frontend/ShowRandomButton.h"

#include "platform/core/Core.h"
#include "support/SceneFixture.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace game {
namespace {

class ShowRandomButtonTest : public engine::test::SceneFixture {
protected:
    // A rotation of three children, switched on as ACTIVE says, started by one frame.
    void Make(std::vector<bool> active) {
        root = &world.CreateObject("Faces");
        for (bool on : active) {
            engine::GameObject& child = world.CreateObject("Face");
            child.GetTransform().SetParent(&root->GetTransform());
            child.SetActive(on);
            children.push_back(&child);
        }
        root->AddComponent<ShowRandomButton>();
        Frame();
    }
    int Shown() const {
        int shown = 0;
        for (const engine::GameObject* child : children) shown += child->ActiveSelf() ? 1 : 0;
        return shown;
    }
    int Which() const {
        for (std::size_t i = 0; i < children.size(); ++i) {
            if (children[i]->ActiveSelf()) return static_cast<int>(i);
        }
        return -1;
    }
    engine::GameObject* root = nullptr;
    std::vector<engine::GameObject*> children;
};

TEST_F(ShowRandomButtonTest, StartShowsOneAndLeavesTheOthers) {
    Make({false, false, false});
    EXPECT_EQ(Shown(), 1);
    for (engine::GameObject* child : children) child->SetActive(false);
    children.clear();
    Make({true, true, false});
    EXPECT_GE(Shown(), 2);  // the two already on stay on
}

TEST_F(ShowRandomButtonTest, OneAtATimeEveryFourAndAHalfSeconds) {
    Make({true, true, true});
    Step(4.4);
    EXPECT_EQ(Shown(), 3);  // not yet
    Step(0.2);
    EXPECT_EQ(Shown(), 1);
    std::set<int> seen;
    for (int rotation = 0; rotation < 40; ++rotation) {
        for (engine::GameObject* child : children) child->SetActive(true);
        Step(4.5);
        ASSERT_EQ(Shown(), 1) << "rotation " << rotation;
        seen.insert(Which());
    }
    EXPECT_EQ(seen.size(), 3u);  // each child comes round (all three: (2/3)^40 odds against)
}

TEST_F(ShowRandomButtonTest, APausedGameHoldsTheRotation) {
    Make({true, true, true});
    world.Time().SetScale(0);
    Step(20);
    EXPECT_EQ(Shown(), 3);
    world.Time().SetScale(1);
    Step(4.6);
    EXPECT_EQ(Shown(), 1);
}

}  // namespace
}  // namespace game
