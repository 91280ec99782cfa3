#pragma once
// Planar mirrors: a wet floor, a shop window. A PlanarMirror on an object with a MeshRenderer makes
// the face of its mesh that looks along `normal` (in the object's own space) a mirror. The
// renderer then, each frame, for the nearest mirror in view within kShowMetres of the eye:
//   1. draws the world reflected in the mirror's plane into a picture of its own, at the quality's
//      reflectionScale of the scene's size each way (Screen.h: high quality only; 0: no mirrors), over a
//      clear in the sky's colour as the mirror sees it. Only the opaque renderers whose bounds
//      come within the mirror's `reach` are drawn (merged scenery as its own renderers: a few
//      boxes near the mirror cost less than a whole cell of the town), at most kMostReflected of
//      them, nearest first, their body slot alone, and nothing behind the plane: software GL pays
//      for every vertex of every pass;
//   2. after the opaque meshes, draws the mirrors of that plane (mirrors facing the same way in
//      the same plane share one picture: a row of shop windows) again over themselves, looking
//      the picture up where each pixel lies on the screen, tinted by the rgb of their material's
//      "_Mirror" colour and blended by its alpha (0.5 without it), a little more at grazing
//      angles, as wet stone and glass are.
// A mirror plane that covers under kLeastScreenShare of the screen (a shop window down the
// street) gets no picture: the pass costs software GL several milliseconds whatever it covers.
// Other mirrors in view show their own colour only. GL headers stay in the .cpp.
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/SchemaFwd.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Material;
class Mesh;
class MeshRenderer;
class World;
struct Bounds;

class PlanarMirror final : public Behaviour {
public:
    static void Describe(Schema<PlanarMirror>& s);

    Vec3 normal{0, 1, 0};  // the mirroring face, in the object's own space
    float reach = 15.0f;   // metres from the mirror within which things are reflected
};

// The renderer's mirror pass; made and used with the renderer's GL context current.
class Reflection {
public:
    static constexpr float kShowMetres = 60.0f;
    static constexpr int kMostReflected = 32;
    // A mirror plane whose mirrors' bounds cover less of the screen than this gets no picture.
    static constexpr float kLeastScreenShare = 0.02f;

    // What the renderer lends the pass: a mesh on the GPU, and a material's texture.
    struct GpuMeshView {
        unsigned vao = 0;
        int indexCount = 0;
    };
    using MeshSource = std::function<GpuMeshView(const Mesh&)>;
    // The texture of MATERIAL's _MainTex (the renderer's white one without), its scale and offset.
    using TextureSource = std::function<unsigned(const Material* material, Vec4& transform)>;

    // The frame as the renderer draws it.
    struct Frame {
        Mat4 viewProjection{1.0f};
        Vec3 eye{0, 0, 0};
        Color skyTop, skyHorizon;
        Vec3 lightDirection{0, -1, 0}, lightColor{1, 1, 1}, ambient{0.5f, 0.5f, 0.5f};
        int sceneWidth = 0, sceneHeight = 0;  // the pixels the scene is drawn at
        float scale = 0;                      // the quality's reflectionScale
    };

    // Null with ERROR when the shaders do not build.
    static std::unique_ptr<Reflection> Create(MeshSource meshes, TextureSource textures, std::string& error);
    ~Reflection();

    // Step 1: picks the mirror and draws its picture, then binds back the framebuffer and viewport
    // that were bound. RENDERERS are the world's active ones. Returns draw calls.
    int Render(World& world, const Frame& frame, const std::vector<MeshRenderer*>& renderers);
    // Step 2: the mirrors over themselves, into the bound framebuffer. Returns draw calls.
    int DrawMirrors(const Frame& frame);

    // The plane of the face of a mesh with MESHBOUNDS (in its own space) that looks along
    // LOCALNORMAL, carried into the world by MODEL: xyz its unit normal, w such that dot(xyz, p) = w
    // for a point p on it.
    static Vec4 PlaneOf(const Bounds& meshBounds, const Vec3& localNormal, const Mat4& model);
    // The matrix that reflects world points in PLANE.
    static Mat4 ReflectionMatrix(const Vec4& plane);

private:
    struct Impl;
    explicit Reflection(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
