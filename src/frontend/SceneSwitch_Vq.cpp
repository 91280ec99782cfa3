#include "frontend/SceneSwitch_Vq.h"

#include "platform/core/Schema.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/Screen.h"
#include "platform/ui/SceneLoader.h"

namespace game {

void SceneSwitch_Vq::Describe(engine::Schema<SceneSwitch_Vq>& s) {
    s.Field("time", &SceneSwitch_Vq::time)
        .Field("scene", &SceneSwitch_Vq::scene)
        .Method("Switch", &SceneSwitch_Vq::Switch);
}

void SceneSwitch_Vq::Start() {
    if (engine::SceneLoader* loader = GetWorld().FindObjectOfType<engine::SceneLoader>()) {
        loader->LoadScene("MenuScene");
    } else {
        // The splash then simply stays; a button bound to Switch can still leave it.
        engine::Log::Error("[frontend] SceneSwitch_Vq on '", GetGameObject().Path(),
                           "': no SceneLoader in the scene; the menu is not loaded");
    }
    engine::Screen::Current().KeepAwake(true);
}

// The menu is second in the build list, after the splash.
void SceneSwitch_Vq::Switch() { GetWorld().LoadScene(1); }

}  // namespace game

ENGINE_REGISTER(game::SceneSwitch_Vq)
