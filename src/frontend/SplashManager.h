#pragma once
// The first scene's worker: after a short wait it loads the menu in the background, showing the
// percentage, and lets the menu in once the load is nearly done. A scene flag can wipe all saved
// progress first (for testers).
#include "platform/core/Behaviour.h"
#include "platform/core/Routine.h"
#include "platform/core/SchemaFwd.h"

namespace engine {
class Text;
}  // namespace engine

namespace game {

class SplashManager final : public engine::Behaviour {
public:
    static void Describe(engine::Schema<SplashManager>& s);

    bool deletePrefs = false;
    engine::Ref<engine::Text> m_Text;
    float loadingValue = 0;

    void Start() override;
    // Loads the menu now (a button's way past the wait).
    void LoadButton();

private:
    engine::Routine Splash();
    engine::Routine LoadMenu();
};

}  // namespace game
