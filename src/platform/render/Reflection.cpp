/*
 * Draws mirrors in two calls per frame that share the plane, the list of shown mirrors and the
 * picture held in Impl. Render picks one plane through Choose, collects the nearby renderers
 * through Gather and draws them, reflected and cut off at the plane, into the offscreen picture.
 * DrawMirrors then lays that picture over the chosen mirrors, so it has to follow Render in the
 * same frame, with the same camera and scene size. An empty list of shown mirrors is how Render
 * tells DrawMirrors that there is nothing to do. PlaneOf and ReflectionMatrix hold the geometry
 * and touch no GL state.
 */
#include "platform/render/Reflection.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Schema.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/assets/Assets.h"
#include "platform/render/Batching.h"
#include "platform/render/Render.h"
#include "platform/render/Shader.h"
#include "platform/render/Target.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace engine {

void PlanarMirror::Describe(Schema<PlanarMirror>& s) {
    s.Field("normal", &PlanarMirror::normal).Field("reach", &PlanarMirror::reach);
}

namespace {

// Both passes' vertices: the reflected world, whose clip plane (enabled for that pass alone)
// drops what lies behind the mirror, and the mirrors drawn over themselves.
const char* const kVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
uniform vec4 uTextureTransform;
uniform vec4 uPlane;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vUv = aUv * uTextureTransform.xy + uTextureTransform.zw;
    gl_ClipDistance[0] = dot(world.xyz, uPlane.xyz) - uPlane.w;
    gl_Position = uViewProjection * world;
}
)";

// The reflected world: plain colour (or its picture) lit by the sun over a flat ambient. The
// picture is small and blended over a surface, so the rim and the hemisphere of the main pass
// would not show.
const char* const kReflectedFragment = R"(#version 330 core
in vec3 vNormal;
in vec2 vUv;
uniform vec4 uColor;
uniform sampler2D uTexture;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec4 fragColor;
void main() {
    vec4 base = uColor * texture(uTexture, vUv);
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    float diffuse = max(dot(n, -uLightDirection), 0.0);
    fragColor = vec4(base.rgb * (uAmbient + uLightColor * diffuse), 1.0);
}
)";

// The mirror over itself: only the face that looks along the mirror's normal takes the picture,
// found where the pixel lies on the screen, since the reflected view shares the eye's projection.
const char* const kMirrorFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
uniform sampler2D uPicture;
uniform vec2 uScreenSize;
uniform vec3 uMirrorNormal;
uniform vec4 uTint;  // rgb tints the picture, a blends it
uniform vec3 uEye;
out vec4 fragColor;
void main() {
    if (dot(normalize(vNormal), uMirrorNormal) < 0.95) discard;
    vec3 picture = texture(uPicture, gl_FragCoord.xy / uScreenSize).rgb * uTint.rgb;
    float facing = abs(dot(normalize(uEye - vWorld), uMirrorNormal));
    fragColor = vec4(picture, uTint.a * mix(1.0, 0.75, facing));
}
)";

Vec3 Rgb(const Color& c) { return {c.r, c.g, c.b}; }

// Metres from its origin to the edge of the largest thing a mirror should show (a building's wall).
constexpr float kLargestNear = 30.0f;

// Works axis by axis: the gap is zero where the boxes overlap and otherwise the space between
// their facing sides. Gaps of 3 in x, 0 in y and 4 in z give 5; touching boxes give 0.
float Distance(const Bounds& a, const Bounds& b) {
    const Vec3 gap = glm::max(Vec3(0.0f), glm::max(a.low - b.high, b.low - a.high));
    return glm::length(gap);
}

// The largest distance in front of PLANE of any corner of BOUNDS.
float Front(const Bounds& bounds, const Vec4& plane) {
    // Each axis takes the box side that lies farther along the normal, so one corner stands for
    // all eight. For an upward plane at height 0.1 and a box whose top is at 2 the result is 1.9;
    // zero or less means that no part of the box is in front.
    const Vec3 n(plane);
    const Vec3 farthest(n.x >= 0 ? bounds.high.x : bounds.low.x, n.y >= 0 ? bounds.high.y : bounds.low.y,
                        n.z >= 0 ? bounds.high.z : bounds.low.z);
    return glm::dot(n, farthest) - plane.w;
}

// Looks at the first material alone, the one the reflected pass draws with, and counts a renderer
// without one as opaque. That pass runs with blending off and writes alpha 1, so a see-through
// surface would come out solid in the picture.
bool Transparent(const MeshRenderer& renderer) {
    const Material* base = renderer.materials.empty() ? nullptr : renderer.materials.front().Get();
    return base && base->GetColor("_Color").a < 0.999f;
}

// Filled by Choose and read by DrawMirrors later in the frame. The matrix and the tint are copies,
// but the renderer is a borrowed pointer that must outlive both calls.
struct MirrorDraw {
    const MeshRenderer* renderer = nullptr;
    Mat4 model{1.0f};
    Color tint{1, 1, 1, 0.5f};
};

// The distance to the mirrors' box is kept as the key by which Gather cuts the list down.
struct ReflectedDraw {
    const MeshRenderer* renderer = nullptr;
    Mat4 model{1.0f};
    float distance = 0;
};

}  // namespace

// The state that outlives a call. Meshes and material textures are reached through the two lent
// functions; the shaders, the samplers and the picture are held here.
struct Reflection::Impl {
    MeshSource meshes;
    TextureSource textures;
    std::unique_ptr<Shader> reflected, mirror;
    OffscreenTarget picture;
    GLuint pictureSampler = 0, textureSampler = 0;
    std::unordered_map<const Mesh*, Bounds> meshBounds;
    // The world and structure version for which `mirrors` was last listed.
    const World* listedWorld = nullptr;
    std::uint64_t listedVersion = 0;
    std::vector<PlanarMirror*> mirrors;
    // This frame's mirror plane and the mirrors that show its picture; empty: none this frame.
    Vec4 plane{0, 1, 0, 0};
    std::vector<MirrorDraw> shown;
    std::vector<ReflectedDraw> drawList;

    // Needs the GL context current. GL ignores names that are still zero, so this also serves a
    // Create that failed before it made the samplers.
    ~Impl() {
        glDeleteSamplers(1, &pictureSampler);
        glDeleteSamplers(1, &textureSampler);
    }

    // Measures a mesh on first sight and keeps the box under the mesh's address. The returned
    // reference survives later insertions, since an unordered_map does not move its elements when
    // it grows.
    const Bounds& BoundsOf(const Mesh& mesh) {
        if (const auto found = meshBounds.find(&mesh); found != meshBounds.end()) return found->second;
        return meshBounds.emplace(&mesh, MeshBounds(mesh)).first->second;
    }

    // Searches the world only when it is a different one or its structure version has changed;
    // otherwise the kept list is returned as it is.
    const std::vector<PlanarMirror*>& Mirrors(World& world) {
        if (listedWorld != &world || listedVersion != world.StructureVersion()) {
            listedWorld = &world;
            listedVersion = world.StructureVersion();
            mirrors = world.FindObjectsOfType<PlanarMirror>();
        }
        return mirrors;
    }

    // Gives the renderer whose mesh carries the mirror, or null when there is nothing to show. The
    // checks run on every frame, so switching a renderer off or taking its mesh away takes effect
    // without a new list.
    static const MeshRenderer* Surface(const PlanarMirror& mirror) {
        const MeshRenderer* renderer = mirror.GetGameObject().GetComponent<MeshRenderer>();
        if (!mirror.Runs() || !renderer || !renderer->enabled || !renderer->mesh || renderer->mesh->indices.empty()) return nullptr;
        return renderer;
    }

    // The nearest mirror in view that faces the eye, and every mirror in its plane.
    bool Choose(World& world, const Frame& frame, Bounds& chosenBounds, float& reach) {
        shown.clear();
        const Frustum frustum = Frustum::FromViewProjection(frame.viewProjection);
        struct Candidate {
            const PlanarMirror* mirror;
            const MeshRenderer* renderer;
            Mat4 model;
            Vec4 plane;
            Bounds bounds;
            float distance;
        };
        std::vector<Candidate> candidates;
        for (const PlanarMirror* mirror : Mirrors(world)) {
            const MeshRenderer* renderer = Surface(*mirror);
            if (!renderer) continue;
            const Mat4& model = renderer->GetTransform().LocalToWorld();
            const Bounds& local = BoundsOf(*renderer->mesh);
            const Bounds bounds = TransformBounds(local, model);
            // Clamping the eye into the box gives the box's closest point, so a large floor counts
            // by its nearest part and not by its centre. With the eye inside the box the distance
            // is 0.
            const Vec3 nearest = glm::clamp(frame.eye, bounds.low, bounds.high);
            const float distance = glm::length(nearest - frame.eye);
            if (distance > kShowMetres || !frustum.Intersects(bounds)) continue;
            // The plane is needed before the facing test: the dot product minus w is the eye's
            // height over the mirror's face, and an eye within 0.01 of the face is left out too.
            const Vec4 facePlane = PlaneOf(local, mirror->normal, model);
            if (glm::dot(Vec3(facePlane), frame.eye) - facePlane.w <= 0.01f) continue;  // seen from behind
            candidates.push_back({mirror, renderer, model, facePlane, bounds, distance});
        }
        if (candidates.empty()) return false;
        const Candidate& nearest = *std::min_element(candidates.begin(), candidates.end(),
                                                     [](const Candidate& a, const Candidate& b) { return a.distance < b.distance; });
        // The nearest mirror sets the plane and the reach for its whole group; the reach of the
        // others is not used.
        plane = nearest.plane;
        reach = nearest.mirror->reach;
        chosenBounds = {};
        for (const Candidate& c : candidates) {
            // Same plane means normals within about 2.6 degrees and offsets within 0.02 of the
            // nearest mirror's. With that one at 4.00, a window at 4.01 joins the group and one at
            // 4.05 is passed over.
            if (glm::dot(Vec3(c.plane), Vec3(plane)) < 0.999f || std::abs(c.plane.w - plane.w) > 0.02f) continue;
            const Material* material = c.renderer->materials.empty() ? nullptr : c.renderer->materials.front().Get();
            Color tint{1, 1, 1, 0.5f};
            // An alpha of zero or less takes the mirror out: it is not drawn, and it does not
            // widen the bounds used for the screen share and for Gather.
            if (material && material->HasColor("_Mirror")) tint = material->GetColor("_Mirror");
            if (tint.a <= 0) continue;
            shown.push_back({c.renderer, c.model, tint});
            chosenBounds.Add(c.bounds);
        }
        // A mirror that covers a sliver of the screen is not worth its pass: the picture costs
        // software GL the same whatever share of the screen shows it.
        if (shown.empty() || ScreenShare(chosenBounds, frame.viewProjection) < kLeastScreenShare) {
            shown.clear();
            return false;
        }
        return true;
    }

    // The share of the screen the box BOUNDS covers, as its corners project (1 when one lies
    // behind the eye).
    static float ScreenShare(const Bounds& bounds, const Mat4& viewProjection) {
        Vec2 low(1e30f), high(-1e30f);
        for (int corner = 0; corner < 8; ++corner) {
            const Vec3 p((corner & 1) ? bounds.high.x : bounds.low.x, (corner & 2) ? bounds.high.y : bounds.low.y,
                         (corner & 4) ? bounds.high.z : bounds.low.z);
            const Vec4 clip = viewProjection * Vec4(p, 1.0f);
            // Dividing by a w near or below zero would throw the corner to a wrong place on the
            // screen, so such a box counts as covering everything.
            if (clip.w <= 1e-4f) return 1.0f;
            const Vec2 ndc = Vec2(clip) / clip.w;
            low = glm::min(low, ndc);
            high = glm::max(high, ndc);
        }
        // Clamping leaves only the part on screen, and the whole screen is 2 by 2 units, hence the
        // division by 4. A box from -0.5 to 0.5 across and from 0 to 0.2 up covers 1.0 * 0.2 / 4 =
        // 0.05.
        const Vec2 size = glm::clamp(high, -1.0f, 1.0f) - glm::clamp(low, -1.0f, 1.0f);
        return std::max(size.x, 0.0f) * std::max(size.y, 0.0f) / 4.0f;
    }

    // The renderers drawn one by one that come within REACH of the mirrors, in front of the plane
    // and in the reflected view: the nearest few.
    void Gather(const std::vector<MeshRenderer*>& renderers, const Bounds& mirrorBounds, float reach, const Frustum& frustum) {
        drawList.clear();
        // The box for a cheap first test on origins: with a reach of 15 it goes 45 metres beyond
        // the mirrors on every side. The real distance between bounds is checked further down.
        Bounds near = mirrorBounds;
        near.Add(mirrorBounds.low - Vec3(reach + kLargestNear));
        near.Add(mirrorBounds.high + Vec3(reach + kLargestNear));
        for (const MeshRenderer* renderer : renderers) {
            if (!renderer->enabled || !renderer->mesh || renderer->mesh->indices.empty()) continue;
            const Mat4& model = renderer->GetTransform().LocalToWorld();
            const Vec3 at(model[3]);
            // Most of the town is far off: its origin tells before its bounds are carried over.
            if (glm::any(glm::lessThan(at, near.low)) || glm::any(glm::greaterThan(at, near.high))) continue;
            if (Transparent(*renderer)) continue;
            // A mirror shown this frame is not drawn into its own picture.
            if (std::any_of(shown.begin(), shown.end(), [&](const MirrorDraw& m) { return m.renderer == renderer; })) continue;
            const Bounds bounds = TransformBounds(BoundsOf(*renderer->mesh), model);
            const float distance = Distance(bounds, mirrorBounds);
            if (distance > reach || Front(bounds, plane) <= 0 || !frustum.Intersects(bounds)) continue;
            drawList.push_back({renderer, model, distance});
        }
        // The size check also keeps the middle iterator inside the list. nth_element moves the
        // nearest kMostReflected to the front in no particular order, which is enough because the
        // depth test settles what hides what.
        if (drawList.size() > std::size_t(kMostReflected)) {
            std::nth_element(drawList.begin(), drawList.begin() + kMostReflected, drawList.end(),
                             [](const ReflectedDraw& a, const ReflectedDraw& b) { return a.distance < b.distance; });
            drawList.resize(std::size_t(kMostReflected));
        }
    }

    // What the mirror shows where nothing near is reflected: the sky, seen upwards from a floor
    // and along the horizon from a window.
    Color SkySeen(const Frame& frame) const {
        // A floor has plane.y 1 and gets a colour 80% of the way from horizon to top; an upright
        // window has 0 and gets the horizon alone. Planes facing downwards are clamped to 0.
        const float up = std::clamp(plane.y, 0.0f, 1.0f);
        const Vec3 c = glm::mix(Rgb(frame.skyHorizon), Rgb(frame.skyTop), up * 0.8f);
        return {c.x, c.y, c.z, 1};
    }
};

Vec4 Reflection::PlaneOf(const Bounds& meshBounds, const Vec3& localNormal, const Mat4& model) {
    // A normal too short to have a direction falls back to kUp, because dividing by its length
    // would give no usable vector.
    const float length = glm::length(localNormal);
    const Vec3 n = length > 1e-6f ? localNormal / length : kUp;
    const Vec3 half = meshBounds.Empty() ? Vec3(0) : (meshBounds.high - meshBounds.low) * 0.5f;
    const Vec3 centre = meshBounds.Empty() ? Vec3(0) : meshBounds.Centre();
    // Goes from the centre out to where the box ends along n. With half sizes of 2, 0.1 and 3 and
    // n pointing up, that is 0.1 above the centre; an empty mesh uses its origin.
    const Vec3 localPoint = centre + n * glm::dot(half, glm::abs(n));
    const Vec3 point = Vec3(model * Vec4(localPoint, 1.0f));
    // The inverse transpose keeps the normal at right angles to the face under uneven scaling,
    // where the model matrix itself would tilt it. The model must not be scaled to zero on an
    // axis, or it has no inverse.
    const Vec3 worldNormal = glm::normalize(glm::transpose(glm::inverse(glm::mat3(model))) * n);
    return {worldNormal, glm::dot(worldNormal, point)};
}

// Writes p - 2 (dot(n, p) - w) n as a matrix, which is a reflection only for a unit normal. For
// the plane y = 1 the y scale becomes -1 and the offset 2, so a point at height 3 goes to -3 + 2 =
// -1.
Mat4 Reflection::ReflectionMatrix(const Vec4& plane) {
    const Vec3 n(plane);
    Mat4 m(1.0f);
    for (int column = 0; column < 3; ++column) {
        for (int row = 0; row < 3; ++row) m[column][row] = (row == column ? 1.0f : 0.0f) - 2.0f * n[row] * n[column];
    }
    m[3] = Vec4(2.0f * plane.w * n, 1.0f);
    return m;
}

std::unique_ptr<Reflection> Reflection::Create(MeshSource meshes, TextureSource textures, std::string& error) {
    auto impl = std::make_unique<Impl>();
    impl->meshes = std::move(meshes);
    impl->textures = std::move(textures);
    impl->reflected = Shader::Build("reflected", kVertex, kReflectedFragment, error);
    // Tried only when the first shader was built, so the single null check below covers either
    // failure.
    if (impl->reflected) impl->mirror = Shader::Build("mirror", kVertex, kMirrorFragment, error);
    if (!impl->mirror) return nullptr;
    // A sampler object overrides the filter and wrap settings of the texture bound to its unit.
    // Clamping keeps linear filtering at the picture's border from mixing in the opposite edge.
    glGenSamplers(1, &impl->pictureSampler);
    glSamplerParameteri(impl->pictureSampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glSamplerParameteri(impl->pictureSampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glSamplerParameteri(impl->pictureSampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(impl->pictureSampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Material textures may be tiled by their scale and offset, so this sampler repeats, and it
    // uses mipmaps because the picture shows them small.
    glGenSamplers(1, &impl->textureSampler);
    glSamplerParameteri(impl->textureSampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glSamplerParameteri(impl->textureSampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glSamplerParameteri(impl->textureSampler, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glSamplerParameteri(impl->textureSampler, GL_TEXTURE_WRAP_T, GL_REPEAT);
    return std::unique_ptr<Reflection>(new Reflection(std::move(impl)));
}

Reflection::Reflection(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here, where Impl is a complete type, as the unique_ptr needs in order to delete it.
Reflection::~Reflection() = default;

int Reflection::Render(World& world, const Frame& frame, const std::vector<MeshRenderer*>& renderers) {
    Impl& d = *impl_;
    // Cleared before the first return, so each way out without a picture leaves DrawMirrors
    // nothing to draw.
    d.shown.clear();
    if (frame.scale <= 0 || frame.sceneWidth <= 0 || frame.sceneHeight <= 0) return 0;
    Bounds mirrorBounds;
    float reach = 0;
    if (!d.Choose(world, frame, mirrorBounds, reach)) return 0;
    // World points are mirrored first and then seen through the eye's own camera, so a reflection
    // falls on the same part of the picture as the mirror covers on the screen. The frustum taken
    // from this matrix can test boxes where they stand, unreflected.
    const Mat4 reflectedViewProjection = frame.viewProjection * ReflectionMatrix(d.plane);
    d.Gather(renderers, mirrorBounds, reach, Frustum::FromViewProjection(reflectedViewProjection));

    GLint boundFramebuffer = 0, viewport[4] = {0, 0, 0, 0}, boundSampler = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &boundFramebuffer);
    glGetIntegerv(GL_VIEWPORT, viewport);
    // The sampler binding is read for the active unit, so unit 0 has to be selected first.
    glActiveTexture(GL_TEXTURE0);
    glGetIntegerv(GL_SAMPLER_BINDING, &boundSampler);
    // A scene of 1280 by 720 at a scale of 0.5 gives a picture of 640 by 360; a tiny one still
    // gets a pixel each way.
    const int w = std::max(1, int(std::lround(float(frame.sceneWidth) * frame.scale)));
    const int h = std::max(1, int(std::lround(float(frame.sceneHeight) * frame.scale)));
    // Read before Use, so that a target already refused earlier is not reported again on each
    // frame.
    const bool refusedBefore = d.picture.Refused();
    if (!d.picture.Use(w, h)) {
        if (!refusedBefore) Log::Warning("[render] no target for the mirrors' picture of ", w, "x", h, ": mirrors show their own colour");
        glBindFramebuffer(GL_FRAMEBUFFER, GLuint(boundFramebuffer));
        d.shown.clear();
        return 0;
    }
    int calls = 0;
    glViewport(0, 0, w, h);
    const Color sky = d.SkySeen(frame);
    glClearColor(sky.r, sky.g, sky.b, 1.0f);
    // glClear leaves the depth buffer alone while depth writes are off, so they are turned on
    // first.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!d.drawList.empty()) {
        const Shader& shader = *d.reflected;
        shader.Use();
        shader.Set("uViewProjection", reflectedViewProjection);
        shader.Set("uPlane", d.plane);
        shader.Set("uTexture", 0);
        shader.Set("uLightDirection", frame.lightDirection);
        shader.Set("uLightColor", frame.lightColor);
        shader.Set("uAmbient", frame.ambient);
        glBindSampler(0, d.textureSampler);
        // Without the cut at the plane, things behind the mirror would be reflected to the eye's
        // side of it and hide the true reflection.
        glEnable(GL_CLIP_DISTANCE0);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDisable(GL_BLEND);
        // The reflection turns every winding over: front faces wind the other way round, and both
        // sides are drawn, as open shapes need.
        glDisable(GL_CULL_FACE);
        glFrontFace(GL_CCW);
        for (const ReflectedDraw& draw : d.drawList) {
            const GpuMeshView gpu = d.meshes(*draw.renderer->mesh);
            const Material* material = draw.renderer->materials.empty() ? nullptr : draw.renderer->materials.front().Get();
            Vec4 transform(1, 1, 0, 0);
            const GLuint texture = d.textures(material, transform);
            shader.Set("uModel", draw.model);
            shader.Set("uNormalMatrix", glm::transpose(glm::inverse(glm::mat3(draw.model))));
            shader.Set("uTextureTransform", transform);
            const Color c = material ? material->GetColor("_Color") : Color{};
            shader.Set("uColor", Vec4(c.r, c.g, c.b, 1.0f));
            glBindTexture(GL_TEXTURE_2D, texture);
            glBindVertexArray(gpu.vao);
            glDrawElements(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr);
            ++calls;
        }
        glDisable(GL_CLIP_DISTANCE0);
        glFrontFace(GL_CW);
    }
    // Puts back the framebuffer, the viewport and unit 0's sampler. After a pass with draws,
    // blending and face culling stay off, so whatever is drawn next has to set the state it needs.
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(boundFramebuffer));
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    glBindSampler(0, GLuint(boundSampler));
    return calls;
}

// Uses the plane, tints and picture left by Render. No blend function is chosen here, so the one
// already set applies.
int Reflection::DrawMirrors(const Frame& frame) {
    Impl& d = *impl_;
    if (d.shown.empty()) return 0;
    GLint boundSampler = 0;
    glActiveTexture(GL_TEXTURE0);
    glGetIntegerv(GL_SAMPLER_BINDING, &boundSampler);
    const Shader& shader = *d.mirror;
    shader.Use();
    shader.Set("uViewProjection", frame.viewProjection);
    shader.Set("uPicture", 0);
    // The scene's size and not the picture's, because gl_FragCoord counts scene pixels: pixel 960
    // of 1280 looks up 0.75, whatever size the picture has.
    shader.Set("uScreenSize", Vec2(float(frame.sceneWidth), float(frame.sceneHeight)));
    shader.Set("uMirrorNormal", Vec3(d.plane));
    shader.Set("uEye", frame.eye);
    glBindTexture(GL_TEXTURE_2D, d.picture.Texture());
    glBindSampler(0, d.pictureSampler);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Depth is tested but not written, so the offset depths below never reach the buffer.
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    // Drawn again over itself: pulled a little towards the eye so that it wins the depth test
    // against its own first drawing, merged or not.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -2.0f);
    int calls = 0;
    for (const MirrorDraw& draw : d.shown) {
        const GpuMeshView gpu = d.meshes(*draw.renderer->mesh);
        shader.Set("uModel", draw.model);
        shader.Set("uNormalMatrix", glm::transpose(glm::inverse(glm::mat3(draw.model))));
        shader.Set("uTint", Vec4(draw.tint.r, draw.tint.g, draw.tint.b, std::clamp(draw.tint.a, 0.0f, 1.0f)));
        glBindVertexArray(gpu.vao);
        glDrawElements(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr);
        ++calls;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    // Turned back on because a later depth clear would otherwise do nothing.
    glDepthMask(GL_TRUE);
    glBindSampler(0, GLuint(boundSampler));
    return calls;
}

}  // namespace engine

ENGINE_REGISTER(engine::PlanarMirror)
