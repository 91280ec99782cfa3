/*
 * Fills the paint progress bar over a given time while the map canvas is transparent, then hides
 * the bar and brings the map back. Fill starts Run as a routine, which moves one step per frame.
 * The UI manager is looked up afresh after each wait, because it may have gone in the meantime.
 */
#include "stations/FillingImage.h"

#include "ui/UIManagerObject.h"

#include "platform/core/Core.h"
#include "platform/core/Schema.h"

#include <algorithm>

namespace game {
namespace {

void SetMapOpacity(UIManagerObject& ui, float alpha) {
    if (ui.MapCanvas) ui.MapCanvas->alpha = alpha;
}

}  // namespace

void FillingImage::Describe(engine::Schema<FillingImage>& s) { s.Method("Fill", &FillingImage::Fill); }

engine::Routine FillingImage::Run(const engine::Component& owner, float duration) {
    if (UIManagerObject* ui = UIManagerObject::instance) {
        SetMapOpacity(*ui, 0);
        if (engine::GameObject* bar = engine::ParentOf(ui->paintProgressBar.Get())) bar->SetActive(true);
    }
    // The bar follows rendered frames, the way the player sees it; the station's programme keeps
    // its own time.
    float t = 0;
    // A duration of 0 or less skips the loop, leaving just the one-second hold before the bar is
    // hidden.
    while (t < duration) {
        // With a duration of 2, t = 0.5 draws 0.25. The last value drawn stays below 1, since the
        // loop ends once t reaches the duration.
        if (UIManagerObject* ui = UIManagerObject::instance) ui->UpdateBarProgress(t / std::max(duration, 0.01f));
        t += owner.GetWorld().Time().Delta();
        co_await engine::WaitEndOfFrame{};
    }
    co_await engine::WaitSeconds{1};
    if (UIManagerObject* ui = UIManagerObject::instance) {
        if (ui->effect3) ui->effect3->SetActive(false);
        if (engine::GameObject* bar = engine::ParentOf(ui->paintProgressBar.Get())) bar->SetActive(false);
        SetMapOpacity(*ui, 1);
    }
}

void FillingImage::Fill(float duration) { StartRoutine(Run(*this, duration)); }

}  // namespace game

ENGINE_REGISTER(game::FillingImage)
