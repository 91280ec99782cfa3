/*
 * Drives a two-panel menu through methods bound by name in Describe. Each panel button sets both
 * panels, so the outcome doesn't depend on which one was showing before; the third button leaves
 * the menu by loading the GamePlay scene by name.
 */
#include "services/AdsTest_Vq.h"

#include "platform/core/Schema.h"
#include "platform/core/World.h"

namespace game {

void AdsTest_Vq::Describe(engine::Schema<AdsTest_Vq>& s) {
    s.Field("MainMenuPannel", &AdsTest_Vq::MainMenuPannel)
        .Field("selectionPannel", &AdsTest_Vq::selectionPannel)
        .Method("BtnMainMenu", &AdsTest_Vq::BtnMainMenu)
        .Method("BtnSelection", &AdsTest_Vq::BtnSelection)
        .Method("BtnGamePlay", &AdsTest_Vq::BtnGamePlay);
}

void AdsTest_Vq::BtnMainMenu() {
    engine::SetActive(MainMenuPannel, true);
    engine::SetActive(selectionPannel, false);
}

void AdsTest_Vq::BtnSelection() {
    engine::SetActive(MainMenuPannel, false);
    engine::SetActive(selectionPannel, true);
}

void AdsTest_Vq::BtnGamePlay() { GetWorld().LoadScene("GamePlay"); }

}  // namespace game

ENGINE_REGISTER(game::AdsTest_Vq)
