#pragma once
// The real gameplay scene played from stored progress up to its level-complete panel: what the
// tests of the panel's progress and reward counter stand on.
#include "level/LevelManger.h"
#include "progress/AdsIds_Vq.h"
#include "ui/LevelCompleteScript.h"
#include "ui/MoneyCounterAdd.h"
#include "ui/UIManagerObject.h"

#include "support/GameContentFixture.h"
#include "support/QuietStderr.h"
#include "support/TempStore.h"

#include <gtest/gtest.h>

#include <string_view>

namespace game::test {

class CompletePanelFixture : public engine::test::GameContentFixture {
protected:
    CompletePanelFixture() { AdsIds_Vq::UnlockModeChoice = 0; }
    ~CompletePanelFixture() override { AdsIds_Vq::UnlockModeChoice = 0; }

    // Stores the menu's choices and runs the frame that builds and starts the gameplay scene.
    void Play(std::string_view mode, int level, int levelMode) {
        store.SetString("Mode", mode);
        store.SetInt("LEVEL", level);
        store.SetInt("selectMode", levelMode);
        GameContent().Install(world);
        ASSERT_TRUE(world.LoadScene("GameplayFinal"));
        Frame();
        ASSERT_NE(UIManagerObject::instance, nullptr);
        if (world.Time().Scale() == 0) UIManagerObject::instance->DisableObjectivePanel();
    }
    // Asks the UI for the complete panel and runs the frame that shows it.
    void Complete() {
        UIManagerObject::instance->ShowLevelCompleteAfter(0);
        Frame();
        ASSERT_TRUE(UIManagerObject::instance->levelCompleteMenu->ActiveInHierarchy());
        panel = UIManagerObject::instance->levelCompleteMenu->GetComponent<LevelCompleteScript>();
        counter = UIManagerObject::instance->levelCompleteMenu->GetComponent<MoneyCounterAdd>();
        ASSERT_NE(panel, nullptr);
        ASSERT_NE(counter, nullptr);
    }

    engine::test::QuietStderr quiet;
    engine::test::TempStore prefs;
    engine::Store& store = prefs.Get();
    LevelCompleteScript* panel = nullptr;
    MoneyCounterAdd* counter = nullptr;
};

}  // namespace game::test
