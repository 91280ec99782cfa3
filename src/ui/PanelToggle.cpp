/*
 * Gives scene wiring two named methods, Show and Hide, that set the active flag of one referenced
 * panel.
 */
#include "ui/PanelToggle.h"

#include "platform/core/Schema.h"

namespace game {

void PanelToggle::Describe(engine::Schema<PanelToggle>& s) {
    s.Field("panel", &PanelToggle::panel).Method("Show", &PanelToggle::Show).Method("Hide", &PanelToggle::Hide);
}

void PanelToggle::Show() { engine::SetActive(panel, true); }

void PanelToggle::Hide() { engine::SetActive(panel, false); }

}  // namespace game

ENGINE_REGISTER(game::PanelToggle)
