#pragma once
// A splash that goes straight on: at start-up the scene's loader takes the player to the menu, and
// from then on the screen is kept awake, since nobody touches it while a vehicle drives itself
// through a wash programme. Switch is the quick way out for a button, with no progress shown.
#include "platform/core/Behaviour.h"
#include "platform/core/SchemaFwd.h"

namespace game {

class SceneSwitch_Vq final : public engine::Behaviour {
public:
    static void Describe(engine::Schema<SceneSwitch_Vq>& s);

    // Kept for the scenes that set them; the switch does not read them.
    int time = 0;
    int scene = 0;

    void Start() override;
    void Switch();
};

}  // namespace game
