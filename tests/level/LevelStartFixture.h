#pragma once
// The gameplay scene of tests/level/fixture with a fresh store: what the level-start tests play.
// Store values are written before the scene loads, as the menus would have left them.
#include "support/QuietStderr.h"
#include "support/SceneFixture.h"
#include "support/TempStore.h"

#include "ui/UIManagerObject.h"

#include "platform/content/Content.h"
#include "platform/core/Log.h"
#include "platform/assets/Assets.h"
#include "platform/store/Store.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace game::test {

inline const std::filesystem::path kLevelFixture = std::filesystem::path(__FILE__).parent_path() / "fixture";

class LevelStartFixture : public engine::test::SceneFixture {
protected:
    static void SetUpTestSuite() {
        std::vector<std::string> errors;
        content_ = engine::content::Content::Load(kLevelFixture, errors).release();
        ASSERT_NE(content_, nullptr) << ::testing::PrintToString(errors);
    }
    static void TearDownTestSuite() {
        delete content_;
        content_ = nullptr;
    }

    explicit LevelStartFixture(const engine::EngineOptions& options = engine::kBareWorld)
        : SceneFixture(options) {}

    engine::Store& Prefs() { return store_; }
    engine::GameObject* Template(const std::string& path) const { return content_->FindTemplate(path); }

    // Stores the menu's choices, loads SCENE and runs the frame that builds and starts it.
    void Play(std::string_view mode, int level, int levelMode, int player = 0, const std::string& scene = "GameplayFinal") {
        store_.SetString("Mode", mode);
        store_.SetInt("LEVEL", level);
        store_.SetInt("selectMode", levelMode);
        store_.SetInt("SELECTEDPlayer", player);
        // Materials are shared for the whole suite; each run starts from the authored dirt.
        content_->Assets().Find<engine::Material>("CarDirt")->SetColor("_Color", {0.36f, 0.27f, 0.18f, 0.2f});
        content_->Install(world);
        ASSERT_TRUE(world.LoadScene(scene));
        Frame();
        // Runs up to level 24 open paused on the briefing; these tests look at the start behind it,
        // so they close it as the player's Start would.
        if (UIManagerObject* ui = UIManagerObject::instance; ui && world.Time().Scale() == 0) ui->DisableObjectivePanel();
        startTime_ = world.Time().Seconds();
    }
    // Seconds of scaled time since the start frame.
    double Since() const { return world.Time().Seconds() - startTime_; }
    // Runs frames until HOLDS is true (checked before each) and returns the time since start then,
    // or -1 when it did not hold within SECONDS.
    double Until(const std::function<bool()>& holds, double seconds) {
        const double end = Since() + seconds;
        while (Since() <= end) {
            if (holds()) return Since();
            Frame();
        }
        return -1;
    }

    engine::LogCapture log;

private:
    static inline engine::content::Content* content_ = nullptr;
    engine::test::QuietStderr quiet;
    engine::test::TempStore prefs_;
    engine::Store& store_ = prefs_.Get();
    double startTime_ = 0;
};

}  // namespace game::test
