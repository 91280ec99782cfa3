/*
 * Runs one fade cycle per activation as a small state machine. OnEnable sets the flags, Update
 * steps FadingIn or FadingOut once a frame, and the end of the fall deactivates the object. The
 * next activation starts the cycle again.
 */
#include "stations/FadeImage.h"

#include "platform/core/Clock.h"
#include "platform/core/GameObject.h"
#include "platform/core/Schema.h"

namespace game {

void FadeImage::Describe(engine::Schema<FadeImage>& s) {
    s.Field("fadeImage", &FadeImage::fadeImage)
        .Field("imagecolor", &FadeImage::imagecolor)
        .Field("fading", &FadeImage::fading)
        .Field("fadeIn", &FadeImage::fadeIn)
        .Field("fadeOut", &FadeImage::fadeOut)
        .Field("Started", &FadeImage::Started)
        .Method("FadingIn", &FadeImage::FadingIn)
        .Method("FadingOut", &FadeImage::FadingOut);
}

void FadeImage::OnEnable() {
    // Replaces whatever content put in the field; with no Image on this object both fade steps
    // return early.
    fadeImage = GetGameObject().GetComponent<engine::Image>();
    fading = true;
    fadeIn = true;
    Started = true;
    fadeOut = false;
}

void FadeImage::Update() {
    if (!Started || !fading) return;
    if (fadeIn) {
        FadingIn();
    } else if (fadeOut) {
        FadingOut();
    }
}

void FadeImage::FadingIn() {
    if (!fadeImage) return;
    // Alpha changes by one per second and is tested before the step, so it can pass the limit.
    // With frames of 0.25 s it goes 0, 0.25, 0.5, 0.75, 1.0, and only the next frame turns to
    // fading out.
    if (fadeImage->color.a < 0.9f) {
        fadeImage->color.a += Time().Delta();
    } else {
        fadeIn = false;
        fadeOut = true;
    }
}

void FadeImage::FadingOut() {
    if (!fadeImage) return;
    if (fadeImage->color.a > 0) {
        fadeImage->color.a -= Time().Delta();
    } else {
        fadeOut = false;
        fading = false;
        fadeIn = true;
        GetGameObject().SetActive(false);
    }
}

}  // namespace game

ENGINE_REGISTER(game::FadeImage)
