#pragma once
// What every screen of the menu does the same way: the button click through the audio service, and
// leaving for another scene through a loading panel whose children carry the scene loader.
#include <string_view>

namespace engine {
class GameObject;
}

namespace game::menu {

void Click();
// Shows PANEL and has its scene loader load SCENE; without a loader the scene loads at once, and
// the log names WHO, so the player's choice is never lost.
void LoadThrough(engine::GameObject* panel, std::string_view scene, std::string_view who);

}  // namespace game::menu
