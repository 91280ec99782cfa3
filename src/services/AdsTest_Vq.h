#pragma once
// A demonstration menu of the ad kit: the main menu and the selection panel in turn, and the way
// to the kit's gameplay scene.
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/SchemaFwd.h"

namespace game {

class AdsTest_Vq final : public engine::Behaviour {
public:
    static void Describe(engine::Schema<AdsTest_Vq>& s);
    engine::Ref<engine::GameObject> MainMenuPannel;
    engine::Ref<engine::GameObject> selectionPannel;

    void BtnMainMenu();
    void BtnSelection();
    void BtnGamePlay();
};

}  // namespace game
