#pragma once
// A button's way to open and close a panel of the scene (the achievements, the congratulation):
// Show and Hide switch `panel`.
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/SchemaFwd.h"

namespace game {

class PanelToggle final : public engine::Behaviour {
public:
    static void Describe(engine::Schema<PanelToggle>& s);

    engine::Ref<engine::GameObject> panel;

    void Show();
    void Hide();
};

}  // namespace game
