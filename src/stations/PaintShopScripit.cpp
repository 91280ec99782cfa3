/*
 * Shows the display copy as soon as the vehicle parks, then leaves the timing to PaintProcess: a
 * second's pause, the spray with its sound and progress bar, and the hand-back. `isChangeColor`
 * links the routine to Update, which recolours the particles of the spray heads each frame while
 * it is set. `display_` remembers which copy was shown, so Finish must follow the Show of the same
 * job.
 */
#include "stations/PaintShopScripit.h"

#include "platform/core/Schema.h"

#include "level/TriggerObject.h"
#include "progress/PrefsManager.h"
#include "stations/FillingImage.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Core.h"
#include "platform/render/Render.h"

#include <algorithm>
#include <cstddef>

namespace game {
namespace {

// Maps channels of 0 to 255 onto 0 to 1, so 191 becomes about 0.749. The float divisor matters:
// integer division would turn each value below 255 into 0. Alpha is fully opaque.
engine::Color Rgb255(int r, int g, int b) { return {r / 255.0f, g / 255.0f, b / 255.0f, 1}; }

// Gives nullptr for a part without children, so Update can skip a head that has no spray object.
engine::GameObject* FirstChild(const engine::Component& part) {
    const auto& children = part.GetTransform().Children();
    return children.empty() ? nullptr : &children[0]->GetGameObject();
}

}  // namespace

void PaintShopScripit::Describe(engine::Schema<PaintShopScripit>& s) {
    s.Field("Dummies", &PaintShopScripit::Dummies)
        .Field("showCamera", &PaintShopScripit::showCamera)
        .Field("AllObjectRotation", &PaintShopScripit::AllObjectRotation)
        .Field("isChangeColor", &PaintShopScripit::isChangeColor)
        .Field("burishsound", &PaintShopScripit::burishsound)
        .Field("allcolors", &PaintShopScripit::allcolors)
        .Field("playerPosition", &PaintShopScripit::playerPosition)
        .Method("ReadyForPaint", &PaintShopScripit::ReadyForPaint);
}

// Sixteen colours, for indices 0 to 15; 9 to 15 share the same one.
PaintShopScripit::PaintShopScripit()
    : allcolors{Rgb255(0, 43, 87),    Rgb255(191, 198, 206), Rgb255(63, 0, 1),    Rgb255(15, 27, 49),
                Rgb255(118, 7, 11),   Rgb255(22, 26, 39),    Rgb255(6, 99, 53),   Rgb255(114, 51, 21),
                Rgb255(90, 104, 31),  Rgb255(10, 145, 188),  Rgb255(10, 145, 188), Rgb255(10, 145, 188),
                Rgb255(10, 145, 188), Rgb255(10, 145, 188),  Rgb255(10, 145, 188), Rgb255(10, 145, 188)} {}

void PaintShopScripit::OnEnable() { TriggerObject::OnPaintShopPark.Subscribe(this, &PaintShopScripit::ReadyForPaint); }

void PaintShopScripit::OnDisable() { TriggerObject::OnPaintShopPark.Unsubscribe(this, &PaintShopScripit::ReadyForPaint); }

void PaintShopScripit::ReadyForPaint() {
    if (!shop::ParkedHere(*this)) return;
    display_.Show(showCamera, Dummies);
    StartRoutine(PaintProcess());
}

engine::Routine PaintShopScripit::PaintProcess() {
    co_await engine::WaitSeconds{1};

    engine::Log::Info("Called It again");
    // Started, not awaited, so the bar runs beside the spray and the wait below begins at the same
    // moment. Awaiting it would hold back the sound and the heads until the bar was done.
    StartRoutine(FillingImage(kSpraySeconds));
    isChangeColor = true;
    if (auto* audio = GetGameObject().GetComponent<engine::AudioSource>()) {
        // Switched off at the end of the last paint job; the spray outlasts its clip.
        audio->SetEnabled(true);
        audio->clip = burishsound;
        audio->loop = true;
        audio->Play();
    }
    SetSprayHeads(true);
    co_await engine::WaitSeconds{kSpraySeconds};

    isChangeColor = false;
    SetSprayHeads(false);
    // Looked up again, so no component pointer is kept across the six-second wait.
    if (auto* audio = GetGameObject().GetComponent<engine::AudioSource>()) audio->SetEnabled(false);
    display_.Finish(*this, showCamera, Dummies, playerPosition.Get());
}

// Inside this class the plain name means this method, so the progress bar class needs its `game::`
// prefix.
engine::Routine PaintShopScripit::FillingImage(float duration) { return game::FillingImage::Run(*this, duration); }

void PaintShopScripit::Update() {
    // The empty check also protects the clamp below, whose upper bound would be -1, under its
    // lower bound of 0.
    if (!isChangeColor || allcolors.empty()) return;
    // Read every frame: a vehicle chosen meanwhile is sprayed in its own colour at once. An index
    // past the table takes its last colour.
    const int selected = PrefsManager::GetSelectedPlayerValue();
    // With 16 colours, a selection of 20 uses entry 15 and one of -1 uses entry 0.
    const auto index = static_cast<std::size_t>(std::clamp(selected, 0, static_cast<int>(allcolors.size()) - 1));
    for (const auto& head : AllObjectRotation) {
        engine::GameObject* spray = head ? FirstChild(*head) : nullptr;
        if (!spray) continue;
        if (auto* particles = spray->GetComponent<engine::ParticleSystem>()) particles->startColor = allcolors[index];
    }
}

// Switches each head's rotation together with its spray child, so a head does not spray while its
// tween is off. Empty entries are skipped.
void PaintShopScripit::SetSprayHeads(bool on) {
    for (const auto& head : AllObjectRotation) {
        if (!head) continue;
        head->SetEnabled(on);
        engine::SetActive(FirstChild(*head), on);
    }
}

}  // namespace game

ENGINE_REGISTER(game::PaintShopScripit)
