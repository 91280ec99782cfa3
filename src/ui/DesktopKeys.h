#pragma once
// The keys a desktop player expects, in one place: Esc closes the frontmost open panel by clicking
// its own back button (or, with nothing open, pauses through the HUD's pause button), P pauses and
// resumes, F1 shows and hides the key help. Each key only clicks a button the scene already has, so
// a key does exactly what the button on the screen does, and a button that is hidden or not
// interactable refuses the key as it would a finger. The Quit button of the menu calls Quit.
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/SchemaFwd.h"
#include "platform/ui/Widgets.h"

#include <vector>

namespace game {

// A panel Esc closes while it is open, through BACK; without BACK, Esc does nothing while it is
// open (an end-of-run panel waits for the player's choice).
struct KeyPanel {
    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::Button> back;

    static void Describe(engine::Schema<KeyPanel>& s);
};

class DesktopKeys final : public engine::Behaviour {
public:
    static void Describe(engine::Schema<DesktopKeys>& s);

    void Update() override;

    // Back to front: Esc acts on the last one that is open.
    std::vector<KeyPanel> panels;
    engine::Ref<engine::Button> pauseButton;   // Esc and P with no panel open; none: they do nothing
    engine::Ref<engine::GameObject> pauseMenu;  // P on it clicks resumeButton
    engine::Ref<engine::Button> resumeButton;
    engine::Ref<engine::GameObject> keyHelp;  // F1 shows and hides it; Esc hides it first

    void ShowKeyHelp();
    void HideKeyHelp();
    void Quit();

private:
    void Escape();
    void PauseKey();
    // The last listed panel that is open; null when none is.
    const KeyPanel* OpenPanel() const;
};

}  // namespace game
