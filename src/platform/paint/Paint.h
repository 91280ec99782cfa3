#pragma once
// Painting into meshes: a PaintSurface is an RGBA8 texture in its mesh's own texture space, kept on
// the CPU and drawn by the renderer as the mask of a paint-layer material; a PaintBrush paints the
// texels whose point on the surface lies within its world radius of a hit, so one stroke crosses
// texture seams; a ChannelCounter reports the fraction of a surface whose red, green or alpha is
// set (128 or more). Counts are kept exact stroke by stroke: a stroke adjusts them from the texels
// it changed, and nothing ever recounts a surface on its own. Each tile of texels knows which
// channels it holds wholly at 0 or at 255, so a stroke over finished work (adding to what is full,
// taking from what is empty) passes those tiles by.
//
//   PaintSurface   on an object with a MeshRenderer. `size` texels a side (a power of two). It
//                  paints the mask of the material in slot `layerSlot`: it starts as that material's
//                  "_PaintStart" colour says (else as `color`), and starts over whenever another
//                  material takes that slot. Disabled, it takes no paint and the renderer draws the
//                  layer without a mask. The texel map is baked on first use and again when the
//                  mesh, the size or the object's scale changes. Parts listed in `coveredBy` (a
//                  cabin standing on a body) hide what lies within their mesh bounds: those texels
//                  no nozzle can reach are left off the surface.
//   PaintBrush     a record: colour, channels ("rgba" letters), radius in world units, hardness
//                  (1 a hard edge, 0 soft from the centre), opacity, blend.
//   ChannelCounter on a surface's object (or naming one): the three ratios.
//   ChannelCounterWatcher  a list of counters on another object, entries removable.
//
// A layer material masked by a surface carries "_PaintMask" (weights of r, g, b, a): its cover is
// dot(texel, weights), or 1 minus that when its "_PaintMaskInvert" reads red 1; the cover (clamped
// to 0..1) multiplies the layer's alpha. Materials without "_PaintMask" are drawn whole.
#include "platform/core/Behaviour.h"
#include "platform/core/Component.h"
#include "platform/core/Enum.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/SchemaFwd.h"
#include "platform/paint/TexelMap.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class Material;
class Mesh;
class World;

ENGINE_ENUM(PaintBlend, Replace = 0, Add = 1, Subtract = 2, Alpha = 3)

struct PaintBrush {
    static void Describe(Schema<PaintBrush>& s);

    Color color{1, 1, 1, 1};
    std::string channels = "rgba";  // which channels it writes
    float radius = 0.1f;            // world units
    float hardness = 0.5f;
    float opacity = 1.0f;
    PaintBlend blend = PaintBlend::Replace;

    // Paints every running surface of WORLD within reach of POINT, pressing along DIRECTION (into
    // the body: faces turned away from it take none) with PRESSURE 0..1. The number of texels
    // changed.
    std::size_t Paint(World& world, Vec3 point, Vec3 direction, float pressure) const;
    // Bits 1 r, 2 g, 4 b, 8 a of CHANNELS.
    unsigned ChannelMask() const;
};

// Channel indexes of a texel.
enum PaintChannel : int { kRed = 0, kGreen = 1, kBlue = 2, kAlpha = 3 };

struct PaintRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool Empty() const { return width <= 0 || height <= 0; }
};

class PaintSurface final : public Behaviour {
public:
    static void Describe(Schema<PaintSurface>& s);

    int size = 256;
    Color color{0, 0, 0, 0};  // the start when the layer material has no "_PaintStart"
    int layerSlot = 1;
    std::vector<Ref<GameObject>> coveredBy;
    // Drawn over the layer where it covers, by this colour's alpha: where work is left (none at 0).
    Color highlight{0, 0, 0, 0};

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // Bakes or starts over if the mesh, size, scale or layer material changed since. False when
    // the surface cannot take paint (no mesh, no texture coordinates, a size not a power of two).
    bool Sync();
    // Paints one stroke at a world POINT, pressed along the world DIRECTION: texels whose surface
    // faces away from it are left alone (a zero DIRECTION, or none given, paints every way). The
    // texels it changed.
    std::size_t Stroke(const PaintBrush& brush, Vec3 point, Vec3 direction, float pressure);
    std::size_t Stroke(const PaintBrush& brush, Vec3 point, float pressure);
    // Every texel of the square := COLOR (the counts follow).
    void Fill(const Color& color);

    // Texels on the surface, and how many of them have CHANNEL set, as kept stroke by stroke.
    std::uint32_t TexelCount() const { return map_.texels; }
    std::uint32_t SetCount(int channel) const { return counts_[std::size_t(channel)]; }
    float Ratio(int channel) const;
    // The same count taken from every texel: what tests hold the kept counts against.
    std::uint32_t Recount(int channel) const;

    const std::vector<std::uint8_t>& Pixels() const { return pixels_; }
    int Side() const { return map_.size; }
    bool Ready() const { return ready_; }
    // Changed texels since the last call, as one rectangle; the renderer uploads just that.
    PaintRect TakeDirty();
    // Bumped whenever the texture is made anew (baked at another size): upload it whole.
    std::uint32_t Generation() const { return generation_; }

    // Every surface running in WORLD.
    static std::vector<PaintSurface*> Running(const World& world);
    // Why MESH cannot carry a surface of SIZE, or empty: for the validator.
    static std::string Problem(const Mesh* mesh, int size);

private:
    void Refill();
    std::function<bool(const Vec3&)> Coverers() const;

    TexelMap map_;
    std::vector<std::uint8_t> pixels_;
    std::array<std::uint32_t, 4> counts_{};
    const Mesh* bakedMesh_ = nullptr;
    Vec3 bakedScale_{0, 0, 0};
    int bakedSize_ = 0;
    const Material* layer_ = nullptr;
    bool started_ = false;
    bool ready_ = false;
    bool warned_ = false;
    std::vector<std::uint32_t> stamps_;  // per tile: the last stroke that painted it
    // Per tile: the channels all its texels hold at 255 or at 0 (StrokeLoop.h's TileLimits), so
    // that strokes over finished work cost little.
    std::vector<std::uint8_t> limits_;
    std::uint32_t stamp_ = 0;
    // Nothing changed: the first corner beyond any texel, the last before any.
    static constexpr int kNoDirt = 1 << 30;
    int dirtyX0_ = kNoDirt, dirtyY0_ = kNoDirt, dirtyX1_ = -kNoDirt, dirtyY1_ = -kNoDirt;
    std::uint32_t generation_ = 0;
};

class ChannelCounter final : public Behaviour {
public:
    static void Describe(Schema<ChannelCounter>& s);

    Ref<PaintSurface> surface;  // none: the one on this object
    // What the surface reported at the last late tick, for scripts; game code asks Ratio.
    float ratioR = 0, ratioG = 0, ratioA = 0;

    float Ratio(int channel) const;
    float RatioR() const { return Ratio(kRed); }
    float RatioG() const { return Ratio(kGreen); }
    float RatioA() const { return Ratio(kAlpha); }
    PaintSurface* Surface() const;

    void LateUpdate() override;
};

class ChannelCounterWatcher final : public Component {
public:
    static void Describe(Schema<ChannelCounterWatcher>& s);
    std::vector<Ref<ChannelCounter>> counters;
};

}  // namespace engine
