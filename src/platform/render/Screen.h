#pragma once
// The screen as game code sees it, window or not: its size in pixels, its dots per inch, the safe
// area, and the drawing quality; and the letterbox that fits the 1280x720 UI reference into it.
//
// Rules it keeps:
//  - Screen::Current() always holds something sensible: headless it reads 1280x720 at 160 dpi
//    (dpi is a plain field a test or tool may set), in a window the window keeps it up to date
//    from SDL (0 when the display does not say);
//  - the safe area is the whole screen on a desktop;
//  - keepAwake (true unless game code says otherwise) keeps the display from sleeping or starting
//    its screen saver while the game runs; a window applies it, headless runs keep the flag only;
//  - quality is 1, 3 or 6, taken from the stored "Quality" (anything else reads 6); what each
//    level costs the renderer is its QualitySettings: the share of the window's pixels the scene
//    is drawn at (the UI always gets them all), how far the view reaches (the fog ends there and
//    nothing beyond it is drawn), fog, how many particles are drawn, how small far scenery
//    may look before it is left out, and the sun's shadow;
//  - the letterbox keeps the reference's aspect: the reference is scaled as large as it fits and
//    centred, with bars on the two sides that are left over. UI drawing and pointer input go
//    through the same mapping, so a click lands on what was drawn under it.
#include "platform/core/Math.h"

namespace engine {

class Store;

// A rectangle in screen pixels, origin bottom-left.
struct PixelRect {
    float x = 0, y = 0, width = 0, height = 0;
};

// What a quality level asks of the renderer.
struct QualitySettings {
    float renderScale = 1;    // the scene's pixels per window pixel, in each direction
    float drawDistance = 0;   // metres the view reaches at most; 0: the camera's far clip
    bool fog = true;          // haze over the far part of the view, in the sky's horizon colour
    int particleStep = 1;     // every Nth particle of a system is drawn
    // Still scenery (a StaticBatch's) smaller on the screen than this many of the scene's pixels
    // of radius is left out: a bin or a lamp post far away covers a pixel or two, yet costs all
    // its vertices. Judged by a piece's distance from the eye at its cell's nearest point.
    float detailPixels = 0;
    // Metres beyond which still scenery is drawn with the far forms of its round shapes; 0: never.
    float farFormDistance = 100;
    // The mirrors' reflected picture (Reflection.h), as a share of the scene's size each way;
    // 0: mirrors show their own colour only.
    float reflectionScale = 0.5f;
    // The sun's shadow map: texels a side (0: no shadows) over a square of twice this many metres
    // round the eye; beyond it the shadows fade out.
    int shadowResolution = 2048;
    float shadowReach = 70;
    // The shadow map's texels at a pixel: four blended lookups a texel apart for an edge three
    // texels wide (software GL compares sixteen texels for it), or one lookup that blends the four
    // nearest texels (smoothShadows, an edge a texel wide) or takes the nearest texel alone.
    bool softShadows = false;
    bool smoothShadows = true;
    bool rim = true;  // the faint rim of sky colour round shapes
    // A scene drawn below the window's size is stretched over it blending the four nearest scene
    // pixels; else each window pixel takes the nearest one (software GL reads one texel, not four).
    bool smoothStretch = true;
};

// 6 (high) draws everything at full size, round shapes in their far forms beyond 100 m, mirrors at
// half the scene's size each way, the shadow at 2048 texels over 70 m, one blended lookup a pixel; 3 (medium)
// three quarters of the pixels each way, 400 m of view, far forms beyond 50 m, nothing under 2
// pixels of radius, no mirrors (their pass costs software GL more than medium's frame can spare),
// the shadow at 1024 texels over 50 m, hard-edged; 1 (low) three quarters of the pixels too,
// 300 m, no fog, no shadows, no rim, no mirrors, every other particle, far forms beyond 30 m,
// nothing under 3 pixels, and the scene stretched over the window without smoothing.
QualitySettings SettingsForQuality(int level);

struct Screen {
    int width = 1280;   // pixels
    int height = 720;
    float dpi = 160;
    PixelRect safeArea{0, 0, 1280, 720};
    int quality = 6;
    bool keepAwake = true;

    static Screen& Current();
    // Whether the display may sleep while the game runs; the window applies it at its next events.
    void KeepAwake(bool awake) { keepAwake = awake; }
    // A new size: the safe area follows, as it does on a desktop.
    void Resize(int newWidth, int newHeight);
    // Reads the stored "Quality" into quality (6 without a store).
    void ReadQuality(const Store* store);
    QualitySettings Settings() const { return SettingsForQuality(quality); }
};

// The quality level for a stored value: 1, 3 and 6 stand, everything else is 6.
int QualityLevel(int stored);

// Where the 1280x720 reference lies in a window of WIDTH x HEIGHT pixels. Window pixels have
// their origin at the top left with y down (as SDL gives them); reference pixels have theirs at
// the bottom left with y up.
struct Letterbox {
    float scale = 1;      // window pixels per reference pixel
    Vec2 origin{0, 0};    // window pixel (top-left origin) of the reference's top-left corner
    Vec2 size{1280, 720}; // the reference's extent in window pixels

    static Letterbox Fit(float windowWidth, float windowHeight);
    Vec2 ToReference(Vec2 windowPixel) const;
    Vec2 ToWindow(Vec2 referencePixel) const;
};

}  // namespace engine
