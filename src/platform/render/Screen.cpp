/*
 * Keeps one shared record of screen size and drawing quality, and maps points between window
 * pixels and the UI reference. Renderer settings are worked out from the current level at each
 * request, so a changed level needs no second update. Fit yields the scale and origin that both
 * mapping directions use.
 */
#include "platform/render/Screen.h"

#include "platform/input/Input.h"
#include "platform/store/Store.h"

#include <algorithm>

namespace engine {

Screen& Screen::Current() {
    static Screen screen;
    return screen;
}

void Screen::Resize(int newWidth, int newHeight) {
    width = newWidth;
    height = newHeight;
    safeArea = {0, 0, float(newWidth), float(newHeight)};
}

void Screen::ReadQuality(const Store* store) { quality = QualityLevel(store ? store->GetInt("Quality", 6) : 6); }

int QualityLevel(int stored) { return stored == 1 || stored == 3 ? stored : 6; }

QualitySettings SettingsForQuality(int level) {
    switch (QualityLevel(level)) {
        case 1:
            return {.renderScale = 0.75f, .drawDistance = 300.0f, .fog = false, .particleStep = 2, .detailPixels = 3.0f,
                    .farFormDistance = 30.0f, .reflectionScale = 0.0f, .shadowResolution = 0, .shadowReach = 0,
                    .smoothShadows = false, .rim = false, .smoothStretch = false};
        // Fields left out keep their QualitySettings defaults, so rim and smoothStretch stay on
        // here.
        case 3:
            return {.renderScale = 0.75f, .drawDistance = 400.0f, .fog = true, .particleStep = 1, .detailPixels = 2.0f,
                    .farFormDistance = 50.0f, .reflectionScale = 0.0f, .shadowResolution = 1024, .shadowReach = 50.0f,
                    .smoothShadows = false};
        default: return {};
    }
}

Letterbox Letterbox::Fit(float windowWidth, float windowHeight) {
    Letterbox box;
    // A minimised window reports 0 x 0; keep the mapping finite rather than dividing by zero.
    if (windowWidth <= 0 || windowHeight <= 0) return box;
    // The smaller ratio makes both sides fit: 1920 x 1200 gives min(1.5, 1.67) = 1.5, a size of
    // 1920 x 1080 and an origin of (0, 60).
    box.scale = std::min(windowWidth / kReferenceWidth, windowHeight / kReferenceHeight);
    box.size = Vec2(kReferenceWidth, kReferenceHeight) * box.scale;
    box.origin = (Vec2(windowWidth, windowHeight) - box.size) * 0.5f;
    return box;
}

Vec2 Letterbox::ToReference(Vec2 windowPixel) const {
    const Vec2 local = (windowPixel - origin) / scale;
    // In that window, pixel (960, 60) becomes (640, 720). Points on the bars are not clamped and
    // land outside the reference.
    return {local.x, kReferenceHeight - local.y};
}

Vec2 Letterbox::ToWindow(Vec2 referencePixel) const {
    return origin + Vec2(referencePixel.x, kReferenceHeight - referencePixel.y) * scale;
}

}  // namespace engine
