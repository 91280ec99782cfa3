/*
 * Turns three keys into clicks on wired buttons or into switching the key help on and off. Update
 * picks the key, and Escape and PauseKey then decide by what is open at that moment. No open or
 * paused state is kept here: it is asked of the scene objects each time, so a panel opened or
 * closed by touch is seen just the same.
 */
#include "ui/DesktopKeys.h"

#include "platform/core/Schema.h"
#include "platform/engine/Application.h"
#include "platform/input/Input.h"

namespace game {
namespace {

// A panel under a hidden parent counts as closed even if it is switched on itself, and so does an
// unset one.
bool IsOpen(const engine::Ref<engine::GameObject>& panel) { return panel && panel->ActiveInHierarchy(); }

void Press(const engine::Ref<engine::Button>& button) {
    if (button) button->Click();
}

}  // namespace

void KeyPanel::Describe(engine::Schema<KeyPanel>& s) { s.Field("panel", &KeyPanel::panel).Field("back", &KeyPanel::back); }

void DesktopKeys::Describe(engine::Schema<DesktopKeys>& s) {
    s.Field("panels", &DesktopKeys::panels)
        .Field("pauseButton", &DesktopKeys::pauseButton)
        .Field("pauseMenu", &DesktopKeys::pauseMenu)
        .Field("resumeButton", &DesktopKeys::resumeButton)
        .Field("keyHelp", &DesktopKeys::keyHelp)
        .Method("ShowKeyHelp", &DesktopKeys::ShowKeyHelp)
        .Method("HideKeyHelp", &DesktopKeys::HideKeyHelp)
        .Method("Quit", &DesktopKeys::Quit);
}

void DesktopKeys::Update() {
    const engine::Input* input = engine::Input::Current();
    if (!input) return;
    // One key a frame, Esc first: two keys in one frame would act on what the first just opened.
    if (input->GetKeyDown("Escape")) {
        Escape();
    } else if (input->GetKeyDown("P")) {
        PauseKey();
    } else if (input->GetKeyDown("F1")) {
        IsOpen(keyHelp) ? HideKeyHelp() : ShowKeyHelp();
    }
}

void DesktopKeys::ShowKeyHelp() { engine::SetActive(keyHelp, true); }

void DesktopKeys::HideKeyHelp() { engine::SetActive(keyHelp, false); }

void DesktopKeys::Quit() { engine::Application::Quit(); }

void DesktopKeys::Escape() {
    if (IsOpen(keyHelp)) {
        HideKeyHelp();
    } else if (const KeyPanel* open = OpenPanel()) {
        // A panel without a back button still takes this branch, so Esc does not reach the pause
        // button behind it.
        Press(open->back);
    } else {
        Press(pauseButton);
    }
}

void DesktopKeys::PauseKey() {
    // The help would stand in front of the pause menu; the menu shows the keys too.
    if (IsOpen(keyHelp)) HideKeyHelp();
    // Asked before OpenPanel, so P still resumes when the pause menu is itself listed in panels.
    // With some other panel open, P does nothing.
    if (IsOpen(pauseMenu)) {
        Press(resumeButton);
    } else if (!OpenPanel()) {
        Press(pauseButton);
    }
}

const KeyPanel* DesktopKeys::OpenPanel() const {
    // Searched from the end: with panels 0 and 2 open, 2 is returned. The pointer leads into the
    // vector and holds only until panels changes.
    for (auto it = panels.rbegin(); it != panels.rend(); ++it) {
        if (IsOpen(it->panel)) return &*it;
    }
    return nullptr;
}

}  // namespace game

ENGINE_REGISTER(game::DesktopKeys)
