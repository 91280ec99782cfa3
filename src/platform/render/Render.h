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
//   ParticleSystem billboards that start in its object's position with startColor
#include "platform/core/Behaviour.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/assets/Assets.h"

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
};

class Light final : public Behaviour {
public:
    static void Describe(Schema<Light>& s);
    Color color{1.0f, 0.97f, 0.9f, 1.0f};
    float intensity = 1.0f;
    Color ambient{0.42f, 0.45f, 0.5f, 1.0f};
};

// A simple emitter: RATE particles a second for DURATION seconds (or for ever when LOOP), each
// living LIFETIME seconds, moving up its object's +Y at STARTSPEED with a little spread.
class ParticleSystem final : public Behaviour {
public:
    static void Describe(Schema<ParticleSystem>& s);
    Color startColor{1, 1, 1, 1};
    float startSize = 0.3f;
    float startSpeed = 2.0f;
    float lifetime = 1.0f;
    float rate = 30.0f;
    float duration = 2.0f;
    bool loop = false;
    bool playOnAwake = false;

    struct Particle {
        Vec3 position;
        Vec3 velocity;
        float age = 0;
    };

    void Play();
    // Stops emitting; particles already out live on, so IsPlaying stays true until the last dies.
    void Stop();
    bool IsPlaying() const { return emitting_ || !particles_.empty(); }
    bool IsEmitting() const { return emitting_; }
    const std::vector<Particle>& Particles() const { return particles_; }

    void Awake() override;
    void Update() override;

private:
    std::vector<Particle> particles_;
    bool emitting_ = false;
    float emitted_ = 0;   // seconds since Play
    float owed_ = 0;      // fractional particles not yet emitted
    unsigned seed_ = 1;
};

}  // namespace engine
