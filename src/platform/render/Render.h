#pragma once
// What the renderer draws, as plain components that content and game code set and that work the
// same headless: nothing here touches a window or OpenGL. The renderer (Renderer.h) reads them each
// drawn frame; headless runs never draw, but particle systems still advance so that IsPlaying ends.
//
//   MeshRenderer  a mesh and its material slots; slot 1 and later are drawn over slot 0 blended by
//                 their _Color alpha (how the dirt and soap layers of the vehicles show)
//   StaticBatch   on a root: the renderers below it are scenery that never moves, merged into a
//                 few world-space buffers when first drawn (Batching.h)
//   Camera        the active camera is the running one with the highest depth (ties: first made)
//   Light         a directional light shining along its object's forward (+Z) axis, plus ambient
//   ParticleSystem soft round (or star) billboards from a fixed pool, their colour and size
//                 eased from start to end over each one's life (ParticleDraw.h draws them)
//   GroundTrail    ribbons of quads laid on the ground (skid marks), pooled, fading with age
#include "platform/core/Behaviour.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/assets/Assets.h"

#include <cstdint>
#include <vector>

namespace engine {

template <typename T>
class Schema;

class MeshRenderer final : public Component {
public:
    static void Describe(Schema<MeshRenderer>& s);
    Ref<Mesh> mesh;
    std::vector<Ref<Material>> materials;
    bool enabled = true;
};

// Put on the root of scenery (the town): its single-slot renderers are merged by material and cut
// into square cells of CELLSIZE metres on the ground, so the renderer draws a cell of a material
// with one call and skips cells out of view. The merge is redone when renderers below join or
// leave (made, destroyed, enabled, activated) or change mesh or material, never when they move:
// moving an object under a StaticBatch is not supported (what is drawn stays where it was merged).
// Material colours and textures still change live. A StaticBatch below another one adds nothing.
class StaticBatch final : public Component {
public:
    static void Describe(Schema<StaticBatch>& s);
    float cellSize = 100.0f;  // metres; 0 or less: one cell per material
};

class Camera final : public Behaviour {
public:
    static void Describe(Schema<Camera>& s);
    // Takes the level's sky (SkyChoice) when it wakes after the level chose it. Awake cameras are
    // listed from waking to their destruction, so Active reads a few cameras, not the world.
    void Awake() override;
    void OnDestroy() override;
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    int depth = 0;
    // The sky behind everything: a vertical gradient from the horizon up.
    Color skyTop{0.45f, 0.68f, 0.92f, 1.0f};
    Color skyHorizon{0.82f, 0.9f, 0.97f, 1.0f};
    // Where the haze begins, as a share of the view's reach (it is thickest at the far clip).
    float fogStart = 0.35f;

    // The running camera with the highest depth in WORLD, or null.
    static Camera* Active(World& world);
    // The view ray through POINT, in pixels of the 1280x720 reference (origin bottom left), as the
    // camera draws into the current screen (the 3D view fills it; the reference is letterboxed).
    void ScreenPointToRay(Vec2 point, Vec3& origin, Vec3& direction) const;

private:
    // When the camera was made (a copy is made anew): of running cameras of one depth, Active
    // takes the first made, whatever order they woke in.
    struct MadeOrder {
        MadeOrder() : at(Next()) {}
        MadeOrder(const MadeOrder&) : at(Next()) {}
        MadeOrder& operator=(const MadeOrder&) { return *this; }
        static std::uint64_t Next();
        std::uint64_t at;
    };
    MadeOrder made_;
};

class Light final : public Behaviour {
public:
    static void Describe(Schema<Light>& s);
    Color color{1.0f, 0.97f, 0.9f, 1.0f};
    float intensity = 1.0f;
    Color ambient{0.42f, 0.45f, 0.5f, 1.0f};
};

// An emitter over a fixed pool of MAXPARTICLES: RATE particles a second for DURATION seconds (or
// for ever when LOOP) plus BURST at once on Play, each living LIFETIME seconds, moving up its
// object's +Y at STARTSPEED with SPREAD of it sideways, from anywhere in a box of EMITBOX (its
// object's axes, centred on it; zero: the point itself), pulled down by GRAVITY and slowed by DRAG.
// Colour goes from startColor to startColor times endColor over a particle's life (the default
// keeps the colour and fades it out), size from startSize to startSize times endScale. JITTER
// varies each particle's size, speed and life by up to that share. The pool is made on the first
// emission; a full pool emits nothing more until particles die, so emitting never allocates again.
class ParticleSystem final : public Behaviour {
public:
    static void Describe(Schema<ParticleSystem>& s);
    Color startColor{1, 1, 1, 1};
    Color endColor{1, 1, 1, 0};  // multiplies startColor at the end of a particle's life
    float startSize = 0.3f;
    float endScale = 1.0f;
    float startSpeed = 2.0f;
    float spread = 0.25f;    // sideways speed, as a share of startSpeed
    Vec3 emitBox{0, 0, 0};   // metres along the object's right, up and forward
    float gravity = 0.0f;    // m/s² down the world's Y
    float drag = 0.0f;       // share of the velocity lost a second
    float jitter = 0.0f;     // 0..1
    float lifetime = 1.0f;
    float rate = 30.0f;
    int burst = 0;
    float duration = 2.0f;
    bool loop = false;
    bool playOnAwake = false;
    bool additive = false;   // drawn adding light (sparks, flames) instead of blending over
    bool star = false;       // a four-pointed glint instead of the soft disc
    float stretch = 0.0f;    // seconds: each is drawn as long as the way it moves in that time (water)
    int maxParticles = 256;

    struct Particle {
        Vec3 position;
        Vec3 velocity;
        float age = 0;
        float life = 1;   // seconds this one lives
        float size = 1;   // share of startSize
    };

    void Play();
    // Stops emitting; particles already out live on, so IsPlaying stays true until the last dies.
    void Stop();
    bool IsPlaying() const { return emitting_ || !particles_.empty(); }
    bool IsEmitting() const { return emitting_; }
    const std::vector<Particle>& Particles() const { return particles_; }
    // One particle at POSITION moving at VELOCITY (world), for code that places them itself (the
    // dust under a wheel); false when the pool is full.
    bool Emit(Vec3 position, Vec3 velocity);
    // COUNT particles from the object's position as the emitter would send them.
    void EmitFromOrigin(int count);

    void Awake() override;
    void Update() override;

private:
    float Random01();
    void Reserve();

    std::vector<Particle> particles_;
    bool emitting_ = false;
    float emitted_ = 0;   // seconds since Play
    float owed_ = 0;      // fractional particles not yet emitted
    unsigned seed_ = 1;
};

// Ribbons laid on the ground: each strip continues from its last point until lifted, one quad a
// step, from a ring of MAXQUADS (the oldest is reused). A quad fades out over FADESECONDS. The
// colour's alpha is the darkest a fresh mark is.
class GroundTrail final : public Behaviour {
public:
    static constexpr int kStrips = 8;
    static void Describe(Schema<GroundTrail>& s);
    Color color{0.08f, 0.08f, 0.08f, 0.55f};
    float width = 0.25f;
    float fadeSeconds = 8.0f;
    float minStep = 0.3f;  // metres a strip moves before it lays the next quad
    float maxStep = 3.0f;  // a longer jump (a vehicle put back on the road) starts the strip anew
    int maxQuads = 512;

    struct Quad {
        Vec3 corners[4];  // the last edge's left and right, then this one's
        float born = -1;  // the trail's clock when laid; below 0: unused
        float strength = 1;
    };

    // Continues STRIP (0..kStrips-1) to POINT on a surface of NORMAL, crossing SIDE; STRENGTH 0..1
    // scales the alpha. The first mark after a lift only starts the strip.
    void Mark(int strip, Vec3 point, Vec3 normal, Vec3 side, float strength = 1.0f);
    void Lift(int strip);
    const std::vector<Quad>& Quads() const { return quads_; }
    float Clock() const { return clock_; }

    void Update() override;

private:
    struct Strip {
        bool down = false;
        Vec3 left, right, point;
    };
    std::vector<Quad> quads_;
    Strip strips_[kStrips];
    std::size_t next_ = 0;
    float clock_ = 0;
};

}  // namespace engine
