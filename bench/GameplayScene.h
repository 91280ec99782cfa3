#pragma once
// The gameplay scene played headless from the game's own content, in a fresh engine on a scratch
// store that holds the menu's choices: what the benches of the real town stand on. The store's
// folder is removed afterwards.
#include "platform/content/Content.h"
#include "platform/core/Core.h"
#include "platform/engine/Engine.h"
#include "platform/store/Store.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine::bench {

class GameplayScene {
public:
    // CHOOSE writes the menu's choices (mode, level, vehicle) before the scene loads; NAME tells
    // this bench's scratch folder from another's.
    GameplayScene(const std::string& name, const std::function<void(Store&)>& choose) {
        namespace fs = std::filesystem;
        Log::SetStderr(false);
        dir_ = fs::temp_directory_path() / ("washtown-" + name + "-bench-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        store_ = std::make_unique<Store>(dir_ / "prefs.sqlite");
        choose(*store_);
        Store::SetCurrent(store_.get());
        std::vector<std::string> errors;
        content_ = content::Content::Load(WASHTOWN_CONTENT_DIR, errors);
        if (!content_) {
            for (const std::string& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
            std::abort();
        }
        engine_ = std::make_unique<Engine>(EngineOptions{.collides = content_->GetProject().collides,
                                                         .navMeshes = fs::path(WASHTOWN_CONTENT_DIR) / "nav"});
        content_->Install(engine_->GetWorld());
        engine_->GetWorld().LoadScene("GameplayFinal");
    }
    ~GameplayScene() {
        engine_.reset();
        Store::SetCurrent(nullptr);
        store_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
        Log::SetStderr(true);
    }
    GameplayScene(const GameplayScene&) = delete;
    GameplayScene& operator=(const GameplayScene&) = delete;

    World& GetWorld() { return engine_->GetWorld(); }
    Engine& GetEngine() { return *engine_; }
    void Frame() { engine_->GetWorld().RunFrame(1.0 / 60.0); }

private:
    std::filesystem::path dir_;
    std::unique_ptr<Store> store_;
    std::unique_ptr<content::Content> content_;
    std::unique_ptr<Engine> engine_;
};

}  // namespace engine::bench
