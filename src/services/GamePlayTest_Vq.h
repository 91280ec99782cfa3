#pragma once
// The ad kit's demonstration game panels: pause, game over and success over the running game,
// back to it, or back to the menu.
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/SchemaFwd.h"

namespace game {

class GamePlayTest_Vq final : public engine::Behaviour {
public:
    static void Describe(engine::Schema<GamePlayTest_Vq>& s);
    engine::Ref<engine::GameObject> pasuePannel;
    engine::Ref<engine::GameObject> gameOverPannel;
    engine::Ref<engine::GameObject> gameSuccessPannel;
    engine::Ref<engine::GameObject> gameOn;
    engine::Ref<engine::GameObject> lodingPannel;

    void btnPause();
    void btnGameOver();
    void btnGameSuccess();
    void btnBack();
    void btnBackMainMenu();

private:
    void Only(const engine::Ref<engine::GameObject>& panel);
};

}  // namespace game
