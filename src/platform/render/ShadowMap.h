#pragma once
// The sun's shadow: depth seen from the first running Light over a square round the eye, kept in
// two maps of one box, and the fit of that box (pure, so a test can run it without a window).
//
// Rules it keeps:
//  - the box is a square of twice the quality's shadow reach across, seen along the light, centred
//    on the eye snapped to steps of the light's plane (whole texels), so a still or slow eye keeps
//    the box bit for bit and shadow edges do not crawl as the view moves;
//  - the still map holds the still scenery (a StaticBatch's merged cells) and is drawn again only
//    when the box, the light, the resolution or the merged scenery changed: software GL pays for
//    every caster's vertices, and the town's are most of them;
//  - each frame the still map is copied into a moving one, and everything else (vehicles, people,
//    moving props) is drawn over the copy, which the mesh shader reads: one lookup a pixel where
//    two maps would take two. A moving map that already holds the still map as it is now gets
//    back only the squares its casters covered the last time it was drawn (CasterTexels), not
//    the whole map: software GL copies on the calling thread, and 2048 texels a side are 8 MB;
//  - the maps are drawn after the scene that reads them, for the next frame's scene (the moving
//    casters a frame late): software GL finishes a map before a pass that reads it may start, so a
//    map drawn just before the scene is a wait every frame, and one drawn after it is finished long
//    before it is read. Two moving maps take turns, so the one being drawn is never the one the
//    scene still reads;
//  - transparent objects cast no shadow.
#include "platform/core/Math.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Shader;

// Where the shadow box lies in a frame.
struct ShadowFit {
    Mat4 lightViewProjection{1.0f};  // world to the box's clip space (-1..1 on every axis)
    Vec3 centre{0, 0, 0};            // the snapped centre, in world space
    float texelMetres = 0;           // one texel of the map across, in world metres
    float stepMetres = 0;            // how far the eye moves in the light's plane before the box does
};

// The box for a view from EYE with the light travelling along LIGHTDIRECTION (normalised): REACH
// metres round the eye, at RESOLUTION texels a side. Casters up to CASTERHEIGHT metres towards
// the light beyond the square still cast into it.
ShadowFit FitShadow(const Vec3& eye, const Vec3& lightDirection, float reach, int resolution, float casterHeight = 80);

// Whether two fits are the same box: the still map drawn for one serves the other.
bool SameShadowBox(const ShadowFit& a, const ShadowFit& b);

// A square of a map's texels, from (x0, y0) up to but not including (x1, y1).
struct TexelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool Empty() const { return x1 <= x0 || y1 <= y0; }
};

// The texels of a map of RESOLUTION a side drawn for FIT that a caster within the world box LOW
// to HIGH may write, a texel more on every side for the rasteriser's edge rules; empty when the
// box lies wholly off the map.
TexelRect CasterTexels(const ShadowFit& fit, int resolution, const Vec3& low, const Vec3& high);


// The GL side: the two depth maps and the program that draws casters into them. Needs the GL
// context it was made in to be current.
class ShadowMap {
public:
    // Null with ERROR when the depth program does not build or the driver refuses a depth target.
    static std::unique_ptr<ShadowMap> Create(std::string& error);
    ~ShadowMap();
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;

    // Binds the still map (cleared) or the moving one not being read (the still one copied into
    // it) as the target at RESOLUTION texels a side (all remade when it changes) and makes the
    // depth program current with the box; casters are then drawn with DepthProgram's "uModel".
    // End goes back to the window's framebuffer; after a moving pass, its map is the one read.
    void BeginStill(const ShadowFit& fit, int resolution);
    void BeginMoving(const ShadowFit& fit, int resolution);
    // Each caster of a moving pass, by its world box, before or after it is drawn.
    void MarkCaster(const Vec3& low, const Vec3& high);
    void End();

    // Whether a moving map is ready at RESOLUTION, and the box it was drawn for (the scene's
    // lookups go through that box, not the frame's own, so a caster's shadow stays under it).
    bool Readable(int resolution) const { return reading_ >= 0 && resolution == resolution_; }
    const ShadowFit& ReadFit() const { return readFit_; }
    const Shader& DepthProgram() const { return *depth_; }

    // Binds the moving map last drawn to texture unit UNIT, for comparison: blended over the four
    // nearest texels when LINEAR, the nearest texel alone otherwise (one comparison a pixel where
    // software GL makes four).
    void Bind(int unit, bool linear) const;

    // The fit the still map holds, and the signature of the scenery drawn into it.
    bool stillValid = false;
    ShadowFit stillFit;
    std::uint64_t stillSignature = 0;

private:
    ShadowMap() = default;
    void Begin(unsigned texture, const Mat4& lightViewProjection, int resolution);
    bool Resize(int resolution);

    std::unique_ptr<Shader> depth_;
    unsigned framebuffer_ = 0, still_ = 0, moving_[2] = {0, 0};
    unsigned linear_ = 0, nearest_ = 0;  // the comparison samplers
    int reading_ = -1;  // the moving map the scene reads; -1: none drawn at this resolution
    int drawing_ = -1;  // the one a moving pass is drawing
    std::uint64_t stillDrawn_ = 0;           // counts the still map's passes
    std::uint64_t copied_[2] = {0, 0};       // the still pass each moving map holds (0: none)
    std::vector<TexelRect> covered_[2];      // the casters' texels drawn over that copy
    ShadowFit readFit_, drawFit_;
    int resolution_ = 0;
};

}  // namespace engine
