#pragma once
// Draws a World into the window, once a frame in the world's drawing phase (it is a System), and
// only reads the world. What a frame shows:
//   0. (not shown) the sun's shadow maps, at the qualities that draw it, drawn after the scene
//      for the next frame's (ShadowMap.h);
//   1. opaque mesh renderers nearest first, so that what they hide fails the depth test unshaded;
//   1b. the mirrors of the nearest mirror plane in view over themselves, from a reflected picture
//      drawn before the scene at the quality's reflectionScale (Reflection.h);
//   2. the sky, at the far plane in the pixels left: the active camera's gradient from skyHorizon
//      at the horizon to skyTop overhead;
//   3. transparent mesh renderers (slot 0's _Color alpha below 1) sorted back to front by the
//      distance of their bounds' centre from the camera. Scenery under a StaticBatch
//      root goes first, as merged world-space buffers drawn a material and a run of grid cells a
//      call (Batching.h); a merged material that is transparent in a frame is drawn renderer by
//      renderer with the other transparent ones. Cells and single renderers whose bounds lie
//      outside the view frustum (the far clip included) are skipped. Slot 0 is the body; slots 1
//      and later are drawn over it, blended by their _Color alpha (the dirt and soap layers), and
//      skipped while that alpha is 0. A layer whose material has "_PaintMask" is masked by the
//      running PaintSurface of its object (paint/Paint.h), whose changed texels are sent each frame. A material's _Color multiplies its _MainTex, whose offset
//      and scale move and repeat it. Shading: lambert from the first running Light, hidden
//      where its shadow falls, plus its ambient lit as a hemisphere from the sky's colours, a soft
//      rim, and fog towards the far clip in the sky's horizon colour;
//   4. particle systems as camera-facing discs in their start colour;
//   5. the UI draw list (reference pixels, letterboxed into the window, full-screen fills merged:
//      UiGeometry.h; a UI that covers the screen leaves the scene undrawn), then the F3 overlay.
// The stored quality's QualitySettings (Screen.h) set the scene's render scale (below 1 it is drawn
// to an off-screen target stretched over the window), its reach (the far clip and the fog's end),
// the fog, the share of particles drawn, how far and small things are drawn simpler or not at all,
// and the shadow's resolution, reach and softness.
// Meshes are uploaded once each (kept by Mesh pointer: meshes are shared assets that live for the
// run); a StaticBatch's buffers are kept until its set of renderers changes or it is destroyed; image files are read once each with stb_image (PNG or JPG) from the texture folder, and a
// file that cannot be read is reported once and drawn white. Without an active camera only the
// UI is drawn, over the default sky. GL and SDL headers stay in the .cpp files.
#include "platform/core/Math.h"
#include "platform/core/System.h"
#include "platform/ui/UiDraw.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class FrameStats;
class MeshRenderer;
class Window;
class World;

// One mesh renderer as the renderer sorts it.
struct DrawEntry {
    const MeshRenderer* renderer = nullptr;
    Mat4 model{1.0f};
    Vec3 centre{0, 0, 0};  // of the mesh's bounds, in world space
    bool far = false;      // drawn as its mesh's far form (Mesh::farForm)
};

// Farthest from EYE first; entries at the same distance keep their order.
void SortBackToFront(std::vector<DrawEntry>& entries, const Vec3& eye);

class Renderer final : public System {
public:
    using UiSource = std::function<std::vector<UiDrawItem>(World&)>;

    // TEXTUREFOLDER holds the files that _MainTex and sprites name (content/assets/textures/).
    // Null with ERROR when the shaders do not build.
    static std::unique_ptr<Renderer> Create(Window& window, std::filesystem::path textureFolder, std::string& error);
    ~Renderer() override;

    // The whole frame: the scene, the UI from the UI source, the overlay.
    void Draw(World& world) override;
    void DrawScene(World& world);
    void DrawUi(const std::vector<UiDrawItem>& items);

    // Where Draw takes the frame's UI from (none until set).
    void SetUiSource(UiSource source);
    // The F3 overlay shows the last frame time and memory from STATS (may be null) and draw calls.
    void SetOverlay(bool shown, const FrameStats* stats);
    bool OverlayShown() const;
    // Draw calls of the last whole frame. The renderer logs the average and the most at exit.
    int DrawCalls() const;
    // With SKIP, a frame with no camera whose UI draw list, window size and overlay are as in
    // the last frame drawn is not drawn again, and DrewLastFrame says false: the caller then
    // leaves the display as it is (no Present). Off unless asked for: a screenshot needs each frame.
    void SetSkipUnchanged(bool skip);
    bool DrewLastFrame() const;
    // The next frame is drawn whatever it shows (the window was uncovered and lost its picture).
    void Redraw();

private:
    struct Impl;
    explicit Renderer(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
