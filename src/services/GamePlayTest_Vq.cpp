/*
 * Switches a running game view and three overlay panels by active state, through button methods
 * bound by name. The pause, game-over and success buttons go through Only; btnBack reverses any of
 * them, and btnBackMainMenu leaves the scene.
 */
#include "services/GamePlayTest_Vq.h"

#include "platform/core/Schema.h"
#include "platform/core/World.h"

namespace game {

void GamePlayTest_Vq::Describe(engine::Schema<GamePlayTest_Vq>& s) {
    s.Field("pasuePannel", &GamePlayTest_Vq::pasuePannel)
        .Field("gameOverPannel", &GamePlayTest_Vq::gameOverPannel)
        .Field("gameSuccessPannel", &GamePlayTest_Vq::gameSuccessPannel)
        .Field("gameOn", &GamePlayTest_Vq::gameOn)
        .Field("lodingPannel", &GamePlayTest_Vq::lodingPannel)
        .Method("btnPause", &GamePlayTest_Vq::btnPause)
        .Method("btnGameOver", &GamePlayTest_Vq::btnGameOver)
        .Method("btnGameSuccess", &GamePlayTest_Vq::btnGameSuccess)
        .Method("btnBack", &GamePlayTest_Vq::btnBack)
        .Method("btnBackMainMenu", &GamePlayTest_Vq::btnBackMainMenu);
}

// Hides the game view but not the other two panels, so it relies on being called while they are
// hidden, as they are after btnBack.
void GamePlayTest_Vq::Only(const engine::Ref<engine::GameObject>& panel) {
    engine::SetActive(panel, true);
    engine::SetActive(gameOn, false);
}

void GamePlayTest_Vq::btnPause() { Only(pasuePannel); }
void GamePlayTest_Vq::btnGameOver() { Only(gameOverPannel); }
void GamePlayTest_Vq::btnGameSuccess() { Only(gameSuccessPannel); }

void GamePlayTest_Vq::btnBack() {
    engine::SetActive(pasuePannel, false);
    engine::SetActive(gameOverPannel, false);
    engine::SetActive(gameSuccessPannel, false);
    engine::SetActive(gameOn, true);
}

void GamePlayTest_Vq::btnBackMainMenu() {
    engine::SetActive(pasuePannel, false);
    engine::SetActive(gameOverPannel, false);
    engine::SetActive(gameSuccessPannel, false);
    // The scene is chosen by index here, so its place in the scene order matters.
    GetWorld().LoadScene(1);
}

}  // namespace game

ENGINE_REGISTER(game::GamePlayTest_Vq)
