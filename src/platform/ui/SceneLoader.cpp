/*
 * Starts a background scene load by name and polls the kept handle each frame for progress. Both
 * the start and the polling write through Show, so the field and the optional fill image stay in
 * step.
 */
#include "platform/ui/SceneLoader.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Schema.h"
#include "platform/ui/Widgets.h"

namespace engine {

void SceneLoader::Describe(Schema<SceneLoader>& s) {
    s.Field("screen", &SceneLoader::screen)
        .Field("progressFill", &SceneLoader::progressFill)
        .Field("sceneName", &SceneLoader::sceneName)
        .Field("progress", &SceneLoader::progress)
        .Method("LoadScene", &SceneLoader::LoadScene);
}

bool SceneLoader::LoadScene(const std::string& name) {
    sceneName = name;
    // Returning here leaves load_ alone, so an earlier load keeps being shown, though sceneName
    // already holds the unknown name.
    if (!GetWorld().HasScene(name)) {
        Log::Error("[scene] SceneLoader on '", GetGameObject().Path(), "': no scene named '", name,
                   "'; nothing is loaded");
        return false;
    }
    load_ = GetWorld().LoadSceneAsync(name);
    if (screen) screen->SetActive(true);
    // Clears a previous load's value at once instead of leaving it up until the next Update.
    Show(0);
    return load_ != nullptr;
}

void SceneLoader::Update() {
    if (load_) Show(load_->Progress());
}

void SceneLoader::Show(float value) {
    progress = value;
    if (progressFill) progressFill->SetFillAmount(value);
}

}  // namespace engine

ENGINE_REGISTER(engine::SceneLoader)
