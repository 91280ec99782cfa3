#pragma once
// What the window tools need to play the real game: its content, the store and analytics log in a
// data folder (made current while it lives), a window and the game's own engine drawing into it,
// with the content installed. Its frames are the tool's to run and time.
#include "platform/analytics/Analytics.h"
#include "platform/content/Content.h"
#include "platform/engine/Engine.h"
#include "platform/render/Window.h"
#include "platform/store/DataFiles.h"
#include "platform/store/Store.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine::test {

class GameWindow {
public:
    // Null, with what went wrong printed after TOOL's name, when the content is bad or no window opens.
    static std::unique_ptr<GameWindow> Open(const char* tool, const std::filesystem::path& contentFolder,
                                            const std::filesystem::path& dataFolder, const std::string& title) {
        std::vector<std::string> errors;
        auto content = content::Content::Load(contentFolder, errors);
        if (!content) {
            for (const std::string& error : errors) std::fprintf(stderr, "%s\n", error.c_str());
            return nullptr;
        }
        std::string error;
        auto window = Window::Open({title, 1280, 720, false}, error);
        if (!window) {
            std::fprintf(stderr, "%s: %s\n", tool, error.c_str());
            return nullptr;
        }
        auto run = std::unique_ptr<GameWindow>(new GameWindow(std::move(content), std::move(window), contentFolder, dataFolder));
        if (!run->engine_->Error().empty()) {
            std::fprintf(stderr, "%s: %s\n", tool, run->engine_->Error().c_str());
            return nullptr;
        }
        run->content_->Install(run->GetWorld());
        return run;
    }
    ~GameWindow() {
        engine_.reset();
        AnalyticsLog::SetCurrent(nullptr);
        Store::SetCurrent(nullptr);
        DataFiles::SetCurrent(nullptr);
    }

    World& GetWorld() { return engine_->GetWorld(); }
    Window& GetWindow() { return *window_; }

private:
    GameWindow(std::unique_ptr<content::Content> c, std::unique_ptr<Window> w, const std::filesystem::path& contentFolder,
               const std::filesystem::path& dataFolder)
        : content_(std::move(c)), store_(dataFolder / "prefs.sqlite"), analytics_(dataFolder / "analytics.jsonl"),
          files_(dataFolder), window_(std::move(w)) {
        Store::SetCurrent(&store_);
        DataFiles::SetCurrent(&files_);
        AnalyticsLog::SetCurrent(&analytics_);
        engine_ = std::make_unique<Engine>(EngineOptions{.collides = content_->GetProject().collides,
                                                         .window = window_.get(),
                                                         .textures = contentFolder / "assets" / "textures",
                                                         .navMeshes = contentFolder / "nav"});
    }

    std::unique_ptr<content::Content> content_;
    Store store_;
    AnalyticsLog analytics_;
    DataFiles files_;
    std::unique_ptr<Window> window_;
    std::unique_ptr<Engine> engine_;
};

}  // namespace engine::test
