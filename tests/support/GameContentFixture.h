#pragma once
// The game's own content/ folder, loaded once per test suite: what suites that play the real
// gameplay scene stand on. Each test installs it into its own fresh world.
#include "platform/content/Content.h"
#include "support/SceneFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace engine::test {

inline const std::filesystem::path kGameContent = std::filesystem::path(__FILE__).parent_path() / "../../content";

class GameContentFixture : public SceneFixture {
protected:
    // The game's stored navigation meshes come with its content, as in a play run.
    explicit GameContentFixture(EngineOptions options = kBareWorld) : SceneFixture(WithStoredNav(options)) {}
    static EngineOptions WithStoredNav(EngineOptions options) {
        options.navMeshes = kGameContent / "nav";
        return options;
    }

    static void SetUpTestSuite() {
        std::vector<std::string> errors;
        content_ = content::Content::Load(kGameContent, errors).release();
        ASSERT_NE(content_, nullptr) << ::testing::PrintToString(errors);
    }
    static void TearDownTestSuite() {
        delete content_;
        content_ = nullptr;
    }

    static const content::Content& GameContent() { return *content_; }

private:
    static inline content::Content* content_ = nullptr;
};

}  // namespace engine::test
