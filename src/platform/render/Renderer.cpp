#include "platform/render/Renderer.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/paint/Paint.h"
#include "platform/render/Batching.h"
#include "platform/render/FrameStats.h"
#include "platform/render/Mipmaps.h"
#include "platform/render/Reflection.h"
#include "platform/render/ParticleDraw.h"
#include "platform/render/Render.h"
#include "platform/render/Screen.h"
#include "platform/render/Shader.h"
#include "platform/render/ShadowMap.h"
#include "platform/render/Target.h"
#include "platform/render/TextCache.h"
#include "platform/render/UiGeometry.h"
#include "platform/render/Window.h"
#include "platform/store/Store.h"
#include "platform/ui/UiImages.h"

#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>
#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine {
namespace {

bool SameRect(const UiRect& a, const UiRect& b) { return a.min == b.min && a.max == b.max; }

bool SameItem(const UiDrawItem& a, const UiDrawItem& b) {
    return a.kind == b.kind && SameRect(a.rect, b.rect) && a.color == b.color && SameRect(a.clip, b.clip) &&
           a.rotation == b.rotation && a.pivot == b.pivot && a.sprite == b.sprite && a.fillMethod == b.fillMethod &&
           a.fillAmount == b.fillAmount && a.sourceMin == b.sourceMin && a.sourceMax == b.sourceMax && a.text == b.text && a.font.Get() == b.font.Get() &&
           a.fontSize == b.fontSize && a.alignment == b.alignment && a.wordWrap == b.wordWrap;
}

bool SameUi(const std::vector<UiDrawItem>& a, const std::vector<UiDrawItem>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), SameItem);
}

// Software GL runs the vertex stage, clipping and triangle set-up on the calling thread, and what
// it costs there grows with each vertex's outputs: the shadow map's coordinates are found by the
// fragment from its world position rather than handed on, and the two texture coordinates share
// one output.
const char* const kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
#ifndef BARE
out vec3 vWorld;
#endif
out vec3 vNormal;
#ifdef TEXTURED
uniform vec4 uTextureTransform;  // scale xy, offset zw
out vec4 vUv;  // the texture's in xy, the paint surface's (the mesh's own) in zw
#endif
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
#ifndef BARE
    vWorld = world.xyz;
#endif
    vNormal = uNormalMatrix * aNormal;
#ifdef TEXTURED
    vUv = vec4(aUv * uTextureTransform.xy + uTextureTransform.zw, aUv);
#endif
    gl_Position = uViewProjection * world;
}
)";

// Built up to eight times: with TEXTURED for materials with a picture or a paint mask, and without
// for the plain colours nearly all the town wears; with SHADOWED (and SOFT, four lookups where one
// serves otherwise) at the qualities that draw the sun's shadow, or BARE at the one that draws
// neither shadow, rim nor fog: then the world position is not handed on either, one output less
// for every pixel to interpolate. Software GL shades each fragment
// on the CPU, and a texture lookup, even of one white texel, and the paint branch were a third of
// that work.
// Lambert from one directional light, darkened where the shadow maps say the sun is hidden, over
// an ambient lit as a hemisphere from the sky's colours (the dome above, the ground's bounce
// below), a faint rim in the sky's colour, and distance fog.
const char* const kMeshFragment = R"(#version 330 core
#ifndef BARE
in vec3 vWorld;
#endif
in vec3 vNormal;
uniform vec4 uColor;
#ifdef TEXTURED
in vec4 vUv;
uniform sampler2D uTexture;
uniform sampler2D uPaint;    // a paint surface masking this layer (unit 1)
uniform vec4 uPaintMask;     // coverage = dot(texel, mask), or 1 minus that; mask all 0: not masked
uniform float uPaintInvert;  // 0, or 1 for the inverted coverage
uniform vec4 uPaintHighlight;  // mixed over the covered layer by its alpha
#endif
#ifdef SHADOWED
uniform sampler2DShadow uShadow;  // the still scenery and everything else over it (unit 2)
uniform mat4 uShadowMatrix;   // world to the maps' texture space (0..1 on every axis)
uniform float uShadowOffset;  // metres along the normal, so a lit face does not shadow itself
uniform float uShadowTexel;   // a texel of the map, in its texture space
#endif
uniform vec3 uLightDirection;  // the way the light travels
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;     // the ambient a face turned straight up takes
uniform vec3 uAmbientGround;  // and one turned straight down
uniform vec3 uSkyColor;
uniform vec3 uEye;
uniform vec3 uFogColor;
uniform vec2 uFog;  // start and end distance; no fog when end is not beyond start
out vec4 fragColor;
#ifdef SHADOWED
// The share of the sun that reaches WORLD. Each lookup compares four texels and blends them, a
// soft edge a texel wide; SOFT takes four of them a texel apart, an edge three texels wide.
// Towards the edge of the box the shadow fades out rather than stopping at a line. Software GL
// runs both sides of a branch, so there is none.
float Sunlit(vec3 world, vec3 n) {
    vec3 at = (uShadowMatrix * vec4(world + n * uShadowOffset, 1.0)).xyz;
    vec3 from = abs(at - 0.5);
    float fade = smoothstep(0.42, 0.5, max(max(from.x, from.y), from.z));
#ifdef SOFT
    float d = uShadowTexel;
    float lit = (texture(uShadow, at + vec3(-d, -d, 0.0)) + texture(uShadow, at + vec3(d, -d, 0.0)) +
                 texture(uShadow, at + vec3(-d, d, 0.0)) + texture(uShadow, at + vec3(d, d, 0.0))) * 0.25;
#else
    float lit = texture(uShadow, at);
#endif
    return mix(lit, 1.0, fade);
}
#endif
void main() {
#ifdef TEXTURED
    vec4 base = uColor * texture(uTexture, vUv.xy);
    if (uPaintMask != vec4(0.0)) {
        base.a *= clamp(abs(uPaintInvert - dot(texture(uPaint, vUv.zw), uPaintMask)), 0.0, 1.0);
        base.rgb = mix(base.rgb, uPaintHighlight.rgb, uPaintHighlight.a);
    }
#else
    vec4 base = uColor;
#endif
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    float diffuse = max(dot(n, -uLightDirection), 0.0);
#ifdef SHADOWED
    diffuse *= Sunlit(vWorld, n);
#endif
    vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    vec3 lit = base.rgb * (ambient + uLightColor * diffuse);
#ifndef BARE
    vec3 toEye = normalize(uEye - vWorld);
    // Cubed by hand: software GL builds pow from a logarithm and an exponential for every pixel.
    float edge = 1.0 - max(dot(n, toEye), 0.0);
    lit += uSkyColor * (edge * edge * edge * 0.12);
    if (uFog.y > uFog.x) {
        float fog = smoothstep(uFog.x, uFog.y, distance(uEye, vWorld)) * 0.85;
        lit = mix(lit, uFogColor, fog);
    }
#endif
    fragColor = vec4(lit, base.a);
}
)";

// One triangle over the whole screen at the far plane, so that it fills only the pixels nothing
// else covered; each pixel looks up how high its view ray points.
const char* const kSkyVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = corner;
    gl_Position = vec4(corner, 1.0, 1.0);
}
)";

const char* const kSkyFragment = R"(#version 330 core
in vec2 vNdc;
uniform mat4 uInverseViewProjection;
uniform vec3 uTop;
uniform vec3 uHorizon;
out vec4 fragColor;
void main() {
    vec4 nearPoint = uInverseViewProjection * vec4(vNdc, -1.0, 1.0);
    vec4 farPoint = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
    vec3 ray = normalize(farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w);
    float height = smoothstep(0.0, 0.65, ray.y);
    fragColor = vec4(mix(uHorizon, uTop, sqrt(height)), 1.0);
}
)";

// The scene drawn below the window's size, stretched over it with linear filtering.
const char* const kStretchVertex = R"(#version 330 core
out vec2 vUv;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = corner;
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const kStretchFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uScene;
out vec4 fragColor;
void main() { fragColor = vec4(texture(uScene, vUv).rgb, 1.0); }
)";

const char* const kUiVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
uniform mat4 uProjection;
out vec2 vUv;
void main() {
    vUv = aUv;
    gl_Position = uProjection * vec4(aPosition, 0.0, 1.0);
}
)";

const char* const kUiFragment = R"(#version 330 core
in vec2 vUv;
uniform vec4 uColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = uColor * texture(uTexture, vUv); }
)";

Vec3 Rgb(const Color& c) { return {c.r, c.g, c.b}; }
Vec4 Rgba(const Color& c) { return {c.r, c.g, c.b, c.a}; }

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ebo = 0;
    GLsizei indexCount = 0;
    Bounds bounds;  // in mesh space
    Vec3 centre{0, 0, 0};  // of the bounds
};

// One material's merged scenery on the GPU; the vertex and index lists are dropped once uploaded.
struct GpuBatch {
    GLuint vao = 0, vbo = 0, ebo = 0;
    MaterialBatch merged;
};

// What the renderer keeps of one StaticBatch root between frames.
struct BatchCache {
    Ref<StaticBatch> owner;
    std::uint64_t signature = 0;
    std::vector<GpuBatch> buffers;
};

std::uint64_t Key(ObjectId id) { return (std::uint64_t(id.generation) << 32) | id.index; }

// Lays out the attributes of the mesh shader over the bound vertex buffer.
void MeshAttributes() {
    const GLsizei stride = 8 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
}

struct View {
    Mat4 viewProjection{1.0f};
    Mat4 inverseViewProjection{1.0f};
    Vec3 eye{0, 0, 0};
    Vec3 right{1, 0, 0};
    Vec3 up{0, 1, 0};
    Color skyTop, skyHorizon;
    Vec2 fog{0, 0};
    // Merged scenery closer than its radius times this is drawn; farther, it is too small to see.
    float detailPerMetre = 0;
    float farFormMetres = 1e30f;  // a merged cell farther away is drawn with its pieces' far forms
};

// A piece of opaque work: a run of a merged batch's cells, or one renderer.
struct OpaqueDraw {
    const GpuBatch* batch = nullptr;  // null: ENTRY
    std::uint32_t firstIndex = 0, indexCount = 0;
    const DrawEntry* entry = nullptr;
    float key = 0;  // squared distance of the bounds' centre from the eye
};

// The components the renderer draws from, found by walking the world only when its structure
// changed (World::StructureVersion): a walk of the town costs more than the frame's own work.
// Whatever is a plain field (enabled flags, meshes, materials, a camera's depth) is read each frame.
struct SceneLists {
    const World* world = nullptr;
    std::uint64_t version = 0;
    std::vector<Camera*> cameras;
    std::vector<Light*> lights;
    std::vector<MeshRenderer*> renderers;
    struct Root {
        StaticBatch* batch;
        std::vector<const MeshRenderer*> candidates;
    };
    std::vector<Root> roots;  // the outermost StaticBatches
    // The renderers not drawn through a batch, as of SIGNATURE (the batches' signatures combined).
    std::vector<MeshRenderer*> singles;
    std::uint64_t signature = 0;
    bool singlesKnown = false;
};

// A paint surface's mask over a layer (mask all 0: none).
struct PaintUse {
    Vec4 mask{0.0f}, highlight{0.0f};
    float invert = 0;
    GLuint texture = 0;
};

struct SceneLight {
    Vec3 direction{0, -1, 0};
    Vec3 color{0, 0, 0};
    Vec3 ambient{0.5f, 0.5f, 0.5f};
    bool sun = false;  // a running Light: only that casts shadows
};

// The ambient as a hemisphere of the sky: faces turned up take the dome's colour (the mean of its
// top and horizon, kept at the brightness of a white sky and half saturated, so a blue sky cools
// the light without dimming it), faces turned down the ground's warm bounce tinted by the horizon.
// Both are scaled by the light's own ambient colour.
void SkyAmbient(const Color& top, const Color& horizon, const Vec3& ambient, Vec3& sky, Vec3& ground) {
    const Vec3 dome = (Rgb(top) + Rgb(horizon)) * 0.5f;
    const float luminance = std::max(glm::dot(dome, Vec3(0.2126f, 0.7152f, 0.0722f)), 0.05f);
    sky = ambient * glm::mix(Vec3(0.95f), dome * (0.95f / luminance), 0.5f);
    ground = ambient * glm::mix(Vec3(0.62f, 0.58f, 0.52f), Rgb(horizon) * 0.6f, 0.3f);
}

}  // namespace

void SortBackToFront(std::vector<DrawEntry>& entries, const Vec3& eye) {
    std::stable_sort(entries.begin(), entries.end(), [&eye](const DrawEntry& a, const DrawEntry& b) {
        const Vec3 da = a.centre - eye, db = b.centre - eye;
        return glm::dot(da, da) > glm::dot(db, db);
    });
}

struct Renderer::Impl {
    Window& window;
    std::filesystem::path textureFolder;
    // The mesh shader's builds, by [shadow lookups: none, one, four (soft); or 3, bare][textured]:
    // a frame draws with the pair its quality asks for.
    std::unique_ptr<Shader> meshPrograms[4][2];
    int shadowKind = 0;  // this frame's

    std::unique_ptr<Shader> skyShader, uiShader;
    std::unique_ptr<ParticleDraw> particles;
    std::unique_ptr<Shader> stretchShader;
    std::unique_ptr<ShadowMap> shadows;  // null when the driver refused one: no shadows then
    const Shader* meshInUse = nullptr;    // of the frame's pair; null: neither is bound
    Mat4 meshModel{1.0f};
    glm::mat3 meshNormal{1.0f};
    std::unordered_map<const Mesh*, GpuMesh> meshes;
    std::map<std::string, GLuint> textures;  // by file; 0: could not be read
    GLuint white = 0;
    GLuint meshSampler = 0, uiSampler = 0;
    GLuint nearestSampler = 0;  // a scene stretched at a quality that asks for no smoothing
    GLuint emptyVao = 0;
    GLuint streamVao = 0, streamVbo = 0;  // the UI: rewritten for every draw
    TextCache text;
    Renderer::UiSource uiSource;
    bool overlay = false;
    bool skipUnchanged = false;
    bool drewLast = false, drewBefore = false;
    int lastWidth = 0, lastHeight = 0;
    std::vector<UiDrawItem> lastUi;  // of the last frame drawn
    const FrameStats* stats = nullptr;
    int drawCalls = 0, lastDrawCalls = 0;
    long long framesDrawn = 0, drawCallsInAll = 0;
    int mostDrawCalls = 0;
    std::vector<DrawEntry> opaque, transparent;
    std::unordered_map<std::uint64_t, BatchCache> batches;  // by the StaticBatch's id
    SceneLists lists;
    std::vector<const GpuBatch*> opaqueBatches;
    struct PaintTexture {
        GLuint texture = 0;
        std::uint32_t generation = 0;
        bool seen = false;
    };
    std::unordered_map<const PaintSurface*, PaintTexture> paintTextures;  // of the running surfaces
    std::vector<OpaqueDraw> opaqueDraws;
    std::vector<GLsizei> runCounts;  // of a shadow pass's multi-draw
    std::vector<const void*> runOffsets;
    OffscreenTarget target;  // a scene drawn at less than the window's size goes here, then is stretched
    std::unique_ptr<Reflection> reflection;  // the mirrors' pass (Reflection.h)
    int drawnWidth = 0, drawnHeight = 0;     // the pixels the scene is drawn at this frame

    explicit Impl(Window& w) : window(w) {}

    SceneLists& Lists(World& world) {
        if (lists.world == &world && lists.version == world.StructureVersion()) return lists;
        lists = {};
        lists.world = &world;
        lists.version = world.StructureVersion();
        lists.cameras = world.FindObjectsOfType<Camera>();
        lists.lights = world.FindObjectsOfType<Light>();
        lists.renderers = world.FindObjectsOfType<MeshRenderer>();
        for (StaticBatch* batch : world.FindObjectsOfType<StaticBatch>()) {
            const GameObject& root = batch->GetGameObject();
            if (root.GetComponent<StaticBatch>() != batch) continue;
            const Transform* parent = root.GetTransform().Parent();
            if (parent && parent->GetGameObject().GetComponentInParent<StaticBatch>()) continue;
            lists.roots.push_back({batch, StaticCandidates(root)});
        }
        return lists;
    }

    // What Camera::Active finds, from the lists.
    Camera* ActiveCamera(World& world) {
        Camera* best = nullptr;
        for (Camera* camera : Lists(world).cameras) {
            if (camera->Runs() && (!best || camera->depth > best->depth)) best = camera;
        }
        return best;
    }

    ~Impl() {
        if (framesDrawn > 0) {
            Log::Info("[render] ", framesDrawn, " frames drawn, ", drawCallsInAll / framesDrawn,
                      " draw calls a frame on average, ", mostDrawCalls, " at most");
        }
        for (auto& [key, cache] : batches) Free(cache);
        for (auto& [surface, paint] : paintTextures) glDeleteTextures(1, &paint.texture);
        for (auto& [mesh, gpu] : meshes) {
            glDeleteVertexArrays(1, &gpu.vao);
            glDeleteBuffers(1, &gpu.vbo);
            glDeleteBuffers(1, &gpu.ebo);
        }
        for (auto& [file, texture] : textures) {
            if (texture) glDeleteTextures(1, &texture);
        }
        glDeleteTextures(1, &white);
        glDeleteSamplers(1, &meshSampler);
        glDeleteSamplers(1, &uiSampler);
        glDeleteSamplers(1, &nearestSampler);
        glDeleteVertexArrays(1, &emptyVao);
        glDeleteVertexArrays(1, &streamVao);
        glDeleteBuffers(1, &streamVbo);
    }

    // The off-screen target at WIDTH x HEIGHT; false (and the scene is drawn straight into the
    // window) when the driver refuses it.
    bool UseTarget(int width, int height) {
        if (target.Use(width, height)) return true;
        Log::Warning("[render] no off-screen target of ", width, "x", height, ": the scene is drawn at full size");
        return false;
    }

    // The eight builds of the mesh shader, the defines put after the version line.
    bool BuildMeshPrograms(std::string& error) {
        const auto withDefines = [](const char* source, const char* defines) {
            const std::string text = source;
            return "#version 330 core\n" + std::string(defines) + text.substr(text.find('\n') + 1);
        };
        const char* const shadowDefines[4] = {"", "#define SHADOWED\n", "#define SHADOWED\n#define SOFT\n", "#define BARE\n"};
        const char* const shadowNames[4] = {"", "shadowed ", "soft-shadowed ", "bare "};
        for (int kind = 0; kind < 4; ++kind) {
            for (const bool textured : {false, true}) {
                const std::string defines = std::string(textured ? "#define TEXTURED\n" : "") + shadowDefines[kind];
                const std::string name = std::string(shadowNames[kind]) + (textured ? "mesh" : "plain mesh");
                meshPrograms[kind][textured] = Shader::Build(name, withDefines(kMeshVertex, defines.c_str()).c_str(),
                                                             withDefines(kMeshFragment, defines.c_str()).c_str(), error);
                if (!meshPrograms[kind][textured]) return false;
            }
        }
        return true;
    }

    void Setup() {
        const unsigned char pixel[4] = {255, 255, 255, 255};
        glGenTextures(1, &white);
        glBindTexture(GL_TEXTURE_2D, white);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        const auto sampler = [](GLint minify, GLint magnify, GLint wrap) {
            GLuint made = 0;
            glGenSamplers(1, &made);
            glSamplerParameteri(made, GL_TEXTURE_MIN_FILTER, minify);
            glSamplerParameteri(made, GL_TEXTURE_MAG_FILTER, magnify);
            glSamplerParameteri(made, GL_TEXTURE_WRAP_S, wrap);
            glSamplerParameteri(made, GL_TEXTURE_WRAP_T, wrap);
            return made;
        };
        meshSampler = sampler(GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR, GL_REPEAT);
        uiSampler = sampler(GL_LINEAR, GL_LINEAR, GL_CLAMP_TO_EDGE);
        nearestSampler = sampler(GL_NEAREST, GL_NEAREST, GL_CLAMP_TO_EDGE);
        glGenVertexArrays(1, &emptyVao);
        glGenVertexArrays(1, &streamVao);
        glGenBuffers(1, &streamVbo);
    }

    // ---- assets

    const GpuMesh& Upload(const Mesh& mesh) {
        if (const auto found = meshes.find(&mesh); found != meshes.end()) return found->second;
        const std::size_t count = mesh.positions.size();
        std::vector<float> vertices;
        vertices.reserve(count * 8);
        for (std::size_t i = 0; i < count; ++i) {
            const Vec3 p = mesh.positions[i];
            const Vec3 n = i < mesh.normals.size() ? mesh.normals[i] : Vec3(0, 1, 0);
            const Vec2 uv = i < mesh.uvs.size() ? mesh.uvs[i] : Vec2(0, 0);
            vertices.insert(vertices.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y});
        }
        GpuMesh gpu;
        gpu.indexCount = static_cast<GLsizei>(mesh.indices.size());
        gpu.bounds = MeshBounds(mesh);
        gpu.centre = count ? gpu.bounds.Centre() : Vec3(0);
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &gpu.vbo);
        glGenBuffers(1, &gpu.ebo);
        glBindVertexArray(gpu.vao);
        glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(float)), vertices.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ebo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh.indices.size() * sizeof(std::uint32_t)), mesh.indices.data(),
                     GL_STATIC_DRAW);
        MeshAttributes();
        glBindVertexArray(0);
        return meshes.emplace(&mesh, gpu).first->second;
    }

    static void Free(BatchCache& cache) {
        for (GpuBatch& buffer : cache.buffers) {
            glDeleteVertexArrays(1, &buffer.vao);
            glDeleteBuffers(1, &buffer.vbo);
            glDeleteBuffers(1, &buffer.ebo);
        }
        cache.buffers.clear();
    }

    // Merges what GATHER found under BATCH's root and replaces the buffers CACHE had.
    void Rebuild(BatchCache& cache, StaticBatch& batch, const BatchGather& gather) {
        Free(cache);
        cache.owner = batch;
        cache.signature = gather.signature;
        std::size_t bytes = 0, cells = 0;
        for (MaterialBatch& merged : MergeStaticBatch(gather.renderers, batch.cellSize)) {
            GpuBatch& buffer = cache.buffers.emplace_back();
            glGenVertexArrays(1, &buffer.vao);
            glGenBuffers(1, &buffer.vbo);
            glGenBuffers(1, &buffer.ebo);
            glBindVertexArray(buffer.vao);
            glBindBuffer(GL_ARRAY_BUFFER, buffer.vbo);
            glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(merged.vertices.size() * sizeof(float)), merged.vertices.data(),
                         GL_STATIC_DRAW);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer.ebo);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(merged.indices.size() * sizeof(std::uint32_t)),
                         merged.indices.data(), GL_STATIC_DRAW);
            MeshAttributes();
            glBindVertexArray(0);
            bytes += merged.vertices.size() * sizeof(float) + merged.indices.size() * sizeof(std::uint32_t);
            cells += merged.cells.size();
            merged.vertices = {};
            merged.indices = {};
            buffer.merged = std::move(merged);
        }
        Log::Info("[render] StaticBatch on '", batch.GetGameObject().Path(), "': ", gather.renderers.size(),
                  " renderers merged into ", cache.buffers.size(), " buffers of ", cells, " cells, ",
                  (bytes + 512) / 1024, " KB");
    }

    // The texture for an image file under the texture folder; white when it cannot be read.
    GLuint Texture(const std::string& name) {
        if (name.empty()) return white;
        if (UiImages::IsImageName(name)) return RuntimeImage(name);
        const std::string file = (textureFolder / name).string();
        if (const auto found = textures.find(file); found != textures.end()) return found->second ? found->second : white;
        // Content names a picture in the texture folder, never a path elsewhere on the disk.
        const std::filesystem::path relative(name);
        if (relative.is_absolute() || std::find(relative.begin(), relative.end(), "..") != relative.end()) {
            Log::Warning("[render] texture \"", name, "\" is not a file in ", textureFolder.string());
            textures.emplace(file, 0);
            return white;
        }
        int width = 0, height = 0, channels = 0;
        // Images are stored top row first; texture coordinates have v up.
        stbi_set_flip_vertically_on_load(1);
        unsigned char* pixels = stbi_load(file.c_str(), &width, &height, &channels, 4);
        GLuint texture = 0;
        if (!pixels) {
            Log::Warning("[render] cannot read texture ", file, ": ", stbi_failure_reason());
        } else {
            glGenTextures(1, &texture);
            glBindTexture(GL_TEXTURE_2D, texture);
            UploadWithMipmaps(pixels, width, height);
            stbi_image_free(pixels);
        }
        textures.emplace(file, texture);
        return texture ? texture : white;
    }

    // A picture the game made while running; its name is never reused, so it is uploaded once.
    GLuint RuntimeImage(const std::string& name) {
        if (const auto found = textures.find(name); found != textures.end()) return found->second ? found->second : white;
        const DecodedImage* image = UiImages::Find(name);
        GLuint texture = 0;
        if (image && image->Ok()) {
            // Stored top row first; texture coordinates have v up, as for the files.
            const std::size_t row = static_cast<std::size_t>(image->width) * 4;
            std::vector<std::uint8_t> flipped(image->rgba.size());
            for (int y = 0; y < image->height; ++y) {
                std::copy_n(image->rgba.data() + static_cast<std::size_t>(image->height - 1 - y) * row, row,
                            flipped.data() + static_cast<std::size_t>(y) * row);
            }
            glGenTextures(1, &texture);
            glBindTexture(GL_TEXTURE_2D, texture);
            UploadWithMipmaps(flipped.data(), image->width, image->height);
        }
        textures.emplace(name, texture);
        return texture ? texture : white;
    }

    // ---- the scene

    static bool IsTransparent(const MeshRenderer& renderer) {
        const Material* base = renderer.materials.empty() ? nullptr : renderer.materials.front().Get();
        return base && base->GetColor("_Color").a < 0.999f;
    }

    bool FindView(World& world, View& view, float aspect) {
        Camera* camera = ActiveCamera(world);
        if (!camera) return false;
        const Transform& t = camera->GetTransform();
        const Mat4 worldFromCamera = glm::translate(Mat4(1.0f), t.Position()) * glm::mat4_cast(t.Rotation());
        // Our cameras look along +Z; OpenGL's look along -Z.
        const Mat4 viewMatrix = glm::scale(Mat4(1.0f), Vec3(1, 1, -1)) * glm::inverse(worldFromCamera);
        const QualitySettings quality = Screen::Current().Settings();
        const float nearClip = std::max(camera->nearClip, 1e-4f);
        float farClip = std::max(camera->farClip, nearClip * 1.001f);
        // A shorter view ends in the fog, and the far clip culls what lies beyond it.
        if (quality.drawDistance > 0) farClip = std::max(std::min(farClip, quality.drawDistance), nearClip * 1.001f);
        const Mat4 projection = glm::perspective(glm::radians(std::clamp(camera->fieldOfView, 1.0f, 179.0f)), aspect,
                                                 nearClip, farClip);
        view.viewProjection = projection * viewMatrix;
        view.inverseViewProjection = glm::inverse(view.viewProjection);
        view.eye = t.Position();
        view.right = t.Right();
        view.up = t.Up();
        view.skyTop = camera->skyTop;
        view.skyHorizon = camera->skyHorizon;
        // A little haze over the far part of the view, reaching its thickest at the far clip.
        if (quality.fog) view.fog = {nearClip + (farClip - nearClip) * std::clamp(camera->fogStart, 0.0f, 0.99f), farClip};
        // A radius of r metres at d metres covers r / d * pixels / (2 tan(fov / 2)) of the scene's pixels.
        const float scenePixels = float(window.DrawableHeight()) * std::clamp(quality.renderScale, 0.1f, 1.0f);
        view.farFormMetres = quality.farFormDistance > 0 ? quality.farFormDistance : 1e30f;
        if (quality.detailPixels > 0 && scenePixels > 0) {
            const float halfView = glm::radians(std::clamp(camera->fieldOfView, 1.0f, 179.0f)) * 0.5f;
            view.detailPerMetre = quality.detailPixels * 2.0f * std::tan(halfView) / scenePixels;
        }
        return true;
    }

    SceneLight FindLight(World& world) {
        for (Light* light : Lists(world).lights) {
            if (!light->Runs()) continue;
            return {glm::normalize(light->GetTransform().Forward()), Rgb(light->color) * light->intensity,
                    Rgb(light->ambient), true};
        }
        // A scene without a light still reads as solid shapes: soft light from above and behind.
        return {glm::normalize(Vec3(0.3f, -1.0f, 0.5f)), Vec3(0.6f), Vec3(0.55f)};
    }

    // After the opaque meshes: the depth test leaves it only the pixels they did not cover.
    void DrawSky(const View& view) {
        skyShader->Use();
        skyShader->Set("uInverseViewProjection", view.inverseViewProjection);
        skyShader->Set("uTop", Rgb(view.skyTop));
        skyShader->Set("uHorizon", Rgb(view.skyHorizon));
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_FALSE);
        glDisable(GL_BLEND);
        glBindVertexArray(emptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++drawCalls;
    }

    // The mesh program with or without texture and paint; the model goes along to a newly bound one.
    void MeshProgram(bool textured) {
        const Shader* wanted = meshPrograms[shadowKind][textured].get();
        if (wanted == meshInUse) return;
        wanted->Use();
        meshInUse = wanted;
        wanted->Set("uModel", meshModel);
        wanted->Set("uNormalMatrix", meshNormal);
    }

    void SetModel(const Mat4& model, const glm::mat3& normal) {
        meshModel = model;
        meshNormal = normal;
        if (!meshInUse) return;
        meshInUse->Set("uModel", model);
        meshInUse->Set("uNormalMatrix", normal);
    }

    // The colour and texture are read now, so a material changed this frame shows this frame.
    void UseMaterial(const Material* material, const PaintUse& paint = {}) {
        const Color color = material ? material->GetColor("_Color") : Color{};
        TextureSlot slot;
        if (material && material->HasTexture("_MainTex")) slot = material->GetTexture("_MainTex");
        const GLuint texture = Texture(slot.texture);
        const bool textured = texture != white || paint.mask != Vec4(0.0f);
        MeshProgram(textured);
        meshInUse->Set("uColor", Rgba(color));
        if (!textured) return;
        meshInUse->Set("uTextureTransform", Vec4(slot.scale.x, slot.scale.y, slot.offset.x, slot.offset.y));
        glBindTexture(GL_TEXTURE_2D, texture);
        if (paint.texture) {
            glActiveTexture(GL_TEXTURE1);
            glBindTexture(GL_TEXTURE_2D, paint.texture);
            glActiveTexture(GL_TEXTURE0);
        }
        meshInUse->Set("uPaintMask", paint.mask);
        meshInUse->Set("uPaintInvert", paint.invert);
        meshInUse->Set("uPaintHighlight", paint.highlight);
    }

    void DrawSlot(const GpuMesh& gpu, const Material* material, const PaintUse& paint) {
        UseMaterial(material, paint);
        glDrawElements(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr);
        ++drawCalls;
    }

    // The cells of BUFFER in view as opaque work, each without the pieces too small to see from
    // EYE; neighbouring cells in the index list drawn whole make one run.
    void QueueBatch(const GpuBatch& buffer, const Frustum& frustum, const View& view) {
        OpaqueDraw run{.batch = &buffer};
        Bounds bounds;
        const auto close = [&] {
            if (run.indexCount == 0) return;
            const Vec3 toCentre = bounds.Centre() - view.eye;
            run.key = glm::dot(toCentre, toCentre);
            opaqueDraws.push_back(run);
            run.indexCount = 0;
            bounds = {};
        };
        for (const BatchCell& cell : buffer.merged.cells) {
            if (!frustum.Intersects(cell.bounds)) {
                close();
                continue;
            }
            const float distance = DistanceTo(cell.bounds, view.eye);
            const IndexRange& range = distance > view.farFormMetres ? cell.far : cell;
            const std::uint32_t count =
                view.detailPerMetre > 0 ? range.IndicesAtLeast(distance * view.detailPerMetre) : range.indexCount;
            if (count == 0) {
                close();
                continue;
            }
            if (run.indexCount > 0 && run.firstIndex + run.indexCount != range.firstIndex) close();
            if (run.indexCount == 0) run.firstIndex = range.firstIndex;
            run.indexCount += count;
            bounds.Add(cell.bounds);
            if (count < range.indexCount) close();
        }
        close();
    }

    // Opaque work nearest first, so that what it hides fails the depth test before it is shaded.
    // The sort is stable: work at the same distance keeps the order it had, as coplanar layers need.
    void DrawOpaque(const View& view, const Frustum& frustum) {
        opaqueDraws.clear();
        for (const GpuBatch* buffer : opaqueBatches) QueueBatch(*buffer, frustum, view);
        for (const DrawEntry& entry : opaque) {
            const Vec3 toCentre = entry.centre - view.eye;
            opaqueDraws.push_back({.entry = &entry, .key = glm::dot(toCentre, toCentre)});
        }
        std::stable_sort(opaqueDraws.begin(), opaqueDraws.end(),
                         [](const OpaqueDraw& a, const OpaqueDraw& b) { return a.key < b.key; });
        const GpuBatch* bound = nullptr;
        bool worldSpace = false;
        for (const OpaqueDraw& draw : opaqueDraws) {
            if (draw.entry) {
                DrawRenderer(*draw.entry, false);
                worldSpace = false;
                bound = nullptr;
                continue;
            }
            if (!worldSpace) {
                // Merged vertices are in world space already.
                worldSpace = true;
                SetModel(Mat4(1.0f), glm::mat3(1.0f));
                glDisable(GL_BLEND);
                glDepthMask(GL_TRUE);
            }
            if (bound != draw.batch) {
                bound = draw.batch;
                glBindVertexArray(bound->vao);
                UseMaterial(bound->merged.material);
                Cull(bound->merged.closed, false);
            }
            glDrawElements(GL_TRIANGLES, GLsizei(draw.indexCount), GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(std::uintptr_t(draw.firstIndex) * sizeof(std::uint32_t)));
            ++drawCalls;
        }
    }

    // Back faces of a closed solid are hidden behind its front ones, unless it is see-through.
    // A mirroring model turns its windings over.
    static void Cull(bool cull, bool mirrored) {
        cull ? glEnable(GL_CULL_FACE) : glDisable(GL_CULL_FACE);
        glFrontFace(mirrored ? GL_CCW : GL_CW);
    }

    // Slot 0 as the body; later slots over it, blended, without writing depth.
    void DrawRenderer(const DrawEntry& entry, bool transparent) {
        const MeshRenderer& renderer = *entry.renderer;
        const GpuMesh& gpu = Upload(entry.far ? *renderer.mesh->farForm : *renderer.mesh);
        Cull(renderer.mesh->closed && !transparent, glm::determinant(glm::mat3(entry.model)) < 0);
        SetModel(entry.model, glm::transpose(glm::inverse(glm::mat3(entry.model))));
        glBindVertexArray(gpu.vao);
        const std::size_t slots = std::max<std::size_t>(renderer.materials.size(), 1);
        for (std::size_t i = 0; i < slots; ++i) {
            const Material* material = i < renderer.materials.size() ? renderer.materials[i].Get() : nullptr;
            if (i > 0 && (!material || material->GetColor("_Color").a <= 0.0f)) continue;
            const bool blended = transparent || i > 0;
            blended ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
            glDepthMask(blended ? GL_FALSE : GL_TRUE);
            DrawSlot(gpu, material, FindPaint(renderer, i > 0 ? material : nullptr));
        }
    }

    // Queues RENDERER for this frame unless its bounds lie out of view.
    // Queues RENDERER for this frame unless its bounds lie out of view or cover fewer than the
    // quality's detail pixels; beyond the far-form distance a round shape goes as its far form, as
    // merged scenery does (people and props are round shapes mostly, and singly drawn).
    void Enqueue(const MeshRenderer& renderer, const Frustum& frustum, const View& view) {
        const Mat4 model = renderer.GetTransform().LocalToWorld();
        const GpuMesh& gpu = Upload(*renderer.mesh);
        const Bounds bounds = TransformBounds(gpu.bounds, model);
        if (!frustum.Intersects(bounds)) return;
        const float distance = DistanceTo(bounds, view.eye);
        if (view.detailPerMetre > 0 && glm::length(bounds.high - bounds.low) * 0.5f < distance * view.detailPerMetre) return;
        const Vec3 centre = Vec3(model * Vec4(gpu.centre, 1.0f));
        const bool far = renderer.mesh->farForm && distance > view.farFormMetres;
        (IsTransparent(renderer) ? transparent : opaque).push_back({&renderer, model, centre, far});
    }

    // Brings every StaticBatch root's buffers up to date and takes its renderers off the list of
    // single ones. A material that is transparent this frame has its renderers sorted and drawn
    // one by one, like any transparent object.
    void PrepareBatches(World& world, const Frustum& frustum, const View& view) {
        for (auto entry = batches.begin(); entry != batches.end();) {
            if (entry->second.owner) {
                ++entry;
                continue;
            }
            Free(entry->second);
            entry = batches.erase(entry);
        }
        SceneLists& found = Lists(world);
        std::uint64_t signature = 0;
        for (const SceneLists::Root& root : found.roots) {
            const std::uint64_t rootSignature = StaticBatchSignature(root.candidates);
            BatchCache& cache = batches[Key(root.batch->Id())];
            if (!cache.owner || cache.signature != rootSignature) Rebuild(cache, *root.batch, GatherStaticBatch(root.candidates));
            signature = signature * 0x100000001b3ull + rootSignature;
            for (const GpuBatch& buffer : cache.buffers) {
                const Material* material = buffer.merged.material;
                if (!material || material->GetColor("_Color").a >= 0.999f) {
                    opaqueBatches.push_back(&buffer);
                    continue;
                }
                for (const MeshRenderer* renderer : buffer.merged.renderers) Enqueue(*renderer, frustum, view);
            }
        }
        if (found.singlesKnown && found.signature == signature) return;
        std::unordered_set<const MeshRenderer*> batched;
        for (const SceneLists::Root& root : found.roots) {
            const BatchGather gather = GatherStaticBatch(root.candidates);
            batched.insert(gather.renderers.begin(), gather.renderers.end());
        }
        found.singles.clear();
        for (MeshRenderer* renderer : found.renderers) {
            if (!batched.contains(renderer)) found.singles.push_back(renderer);
        }
        found.signature = signature;
        found.singlesKnown = true;
    }

    // Paint surfaces send only the texels changed since the last frame; a new or rebaked surface
    // goes whole. Textures of surfaces that stopped running are let go.
    void UploadPaint(World& world) {
        for (auto& [surface, paint] : paintTextures) paint.seen = false;
        glActiveTexture(GL_TEXTURE1);
        for (PaintSurface* surface : PaintSurface::Running(world)) {
            if (!surface->Ready()) continue;
            PaintTexture& paint = paintTextures[surface];
            paint.seen = true;
            const int side = surface->Side();
            const PaintRect dirty = surface->TakeDirty();
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            if (!paint.texture || paint.generation != surface->Generation()) {
                if (!paint.texture) glGenTextures(1, &paint.texture);
                glBindTexture(GL_TEXTURE_2D, paint.texture);
                glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, side, side, 0, GL_RGBA, GL_UNSIGNED_BYTE, surface->Pixels().data());
                paint.generation = surface->Generation();
            } else if (!dirty.Empty()) {
                glBindTexture(GL_TEXTURE_2D, paint.texture);
                glPixelStorei(GL_UNPACK_ROW_LENGTH, side);
                glTexSubImage2D(GL_TEXTURE_2D, 0, dirty.x, dirty.y, dirty.width, dirty.height, GL_RGBA, GL_UNSIGNED_BYTE,
                                surface->Pixels().data() + (std::size_t(dirty.y) * std::size_t(side) + std::size_t(dirty.x)) * 4);
                glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
            }
        }
        for (auto entry = paintTextures.begin(); entry != paintTextures.end();) {
            if (entry->second.seen) {
                ++entry;
                continue;
            }
            glDeleteTextures(1, &entry->second.texture);
            entry = paintTextures.erase(entry);
        }
        glActiveTexture(GL_TEXTURE0);
    }

    // How the running paint surface of RENDERER's object masks the layer MATERIAL, if both ask for it.
    PaintUse FindPaint(const MeshRenderer& renderer, const Material* material) const {
        PaintUse paint;
        if (!material || !material->HasColor("_PaintMask")) return paint;
        const PaintSurface* surface = renderer.GetGameObject().GetComponent<PaintSurface>();
        const auto found = surface && surface->Runs() ? paintTextures.find(surface) : paintTextures.end();
        if (found == paintTextures.end()) return paint;
        paint.mask = Rgba(material->GetColor("_PaintMask"));
        paint.highlight = Rgba(surface->highlight);
        if (material->HasColor("_PaintMaskInvert") && material->GetColor("_PaintMaskInvert").r > 0.5f) paint.invert = 1;
        paint.texture = found->second.texture;
        return paint;
    }

    static Reflection::Frame MirrorFrame(const View& view, const SceneLight& light, int width, int height) {
        return {.viewProjection = view.viewProjection, .eye = view.eye, .skyTop = view.skyTop,
                .skyHorizon = view.skyHorizon, .lightDirection = light.direction, .lightColor = light.color,
                .ambient = light.ambient, .sceneWidth = width, .sceneHeight = height,
                .scale = Screen::Current().Settings().reflectionScale};
    }

    // The frame's work lists: paint sent, merged scenery up to date, renderers in view sorted.
    void PrepareMeshes(World& world, const View& view, const Frustum& frustum) {
        UploadPaint(world);
        opaque.clear();
        transparent.clear();
        opaqueBatches.clear();
        PrepareBatches(world, frustum, view);
        for (MeshRenderer* renderer : Lists(world).singles) {
            if (!renderer->enabled || !renderer->mesh || renderer->mesh->indices.empty()) continue;
            Enqueue(*renderer, frustum, view);
        }
        SortBackToFront(transparent, view.eye);
    }

    // ---- the sun's shadow (ShadowMap.h): drawn after the scene, for the next frame's, into its own maps

    // Casters' back faces are culled as in the scene; the light's view does not mirror, so the
    // windings that face it are the other way round from the camera's.
    static void ShadowCull(bool cull, bool mirrored) {
        cull ? glEnable(GL_CULL_FACE) : glDisable(GL_CULL_FACE);
        glFrontFace(mirrored ? GL_CW : GL_CCW);
    }

    // The still map, when its box or the merged scenery changed: every opaque merged cell in the
    // box, in its far forms and without the pieces smaller than a caster needs to be.
    void DrawStillCasters(const ShadowFit& fit, int resolution, std::uint64_t signature) {
        ShadowMap& map = *shadows;
        if (map.stillValid && map.stillSignature == signature && SameShadowBox(map.stillFit, fit)) return;
        map.BeginStill(fit, resolution);
        map.stillSignature = signature;
        const Frustum box = Frustum::FromViewProjection(fit.lightViewProjection);
        const float smallest = fit.texelMetres * 2.0f;  // thinner than two texels casts nothing seen
        std::uint32_t first = 0, count = 0;  // a run of neighbouring cells drawn whole is one run
        const auto close = [&] {
            if (count == 0) return;
            runCounts.push_back(GLsizei(count));
            runOffsets.push_back(reinterpret_cast<const void*>(std::uintptr_t(first) * sizeof(std::uint32_t)));
            count = 0;
        };
        for (const GpuBatch* buffer : opaqueBatches) {
            runCounts.clear();
            runOffsets.clear();
            for (const BatchCell& cell : buffer->merged.cells) {
                const std::uint32_t casting = box.Intersects(cell.bounds) ? cell.far.IndicesAtLeast(smallest) : 0;
                if (casting == 0 || (count > 0 && first + count != cell.far.firstIndex)) close();
                if (casting == 0) continue;
                if (count == 0) first = cell.far.firstIndex;
                count += casting;
                if (casting < cell.far.indexCount) close();
            }
            close();
            if (runCounts.empty()) continue;
            glBindVertexArray(buffer->vao);
            ShadowCull(buffer->merged.closed, false);
            glMultiDrawElements(GL_TRIANGLES, runCounts.data(), GL_UNSIGNED_INT, runOffsets.data(), GLsizei(runCounts.size()));
            ++drawCalls;
        }
        map.End();
    }

    // Every frame: the still map copied into the one the scene reads, and the opaque single
    // renderers whose bounds reach into the box drawn over it.
    void DrawMovingCasters(World& world, const ShadowFit& fit, int resolution) {
        ShadowMap& map = *shadows;
        map.BeginMoving(fit, resolution);
        const Frustum box = Frustum::FromViewProjection(fit.lightViewProjection);
        const float smallest = fit.texelMetres * 2.0f;
        const Shader& depth = map.DepthProgram();
        for (MeshRenderer* renderer : Lists(world).singles) {
            if (!renderer->enabled || !renderer->mesh || renderer->mesh->indices.empty() || IsTransparent(*renderer)) continue;
            const Mat4 model = renderer->GetTransform().LocalToWorld();
            // A shadow's outline is soft: the far form's facets cannot be told from the near one's.
            const GpuMesh& gpu = Upload(renderer->mesh->farForm ? *renderer->mesh->farForm : *renderer->mesh);
            const Bounds bounds = TransformBounds(gpu.bounds, model);
            if (glm::length(bounds.high - bounds.low) * 0.5f < smallest || !box.Intersects(bounds)) continue;
            map.MarkCaster(bounds.low, bounds.high);
            depth.Set("uModel", model);
            ShadowCull(renderer->mesh->closed, glm::determinant(glm::mat3(model)) < 0);
            glBindVertexArray(gpu.vao);
            glDrawElements(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr);
            ++drawCalls;
        }
        map.End();
    }

    // How this frame's shadow is looked up (0: none).
    static int ShadowKind(const SceneLight& light, const QualitySettings& quality) {
        if (!light.sun || quality.shadowResolution <= 0 || quality.shadowReach <= 0) return 0;
        return quality.softShadows ? 2 : 1;
    }

    // Both maps drawn for this frame's view, for the next frame's scene to read (ShadowMap.h).
    void DrawShadows(World& world, const View& view, const SceneLight& light) {
        const QualitySettings quality = Screen::Current().Settings();
        const ShadowFit fit = FitShadow(view.eye, light.direction, quality.shadowReach, quality.shadowResolution);
        DrawStillCasters(fit, quality.shadowResolution, Lists(world).signature);
        DrawMovingCasters(world, fit, quality.shadowResolution);
        glBindVertexArray(0);
        glDisable(GL_CULL_FACE);
    }

    // ---- the main pass: opaque work nearest first, the sky, transparent work farthest first

    void DrawMeshes(const View& view, const Frustum& frustum, const SceneLight& light, const ShadowFit* fit) {
        Vec3 ambientSky, ambientGround;
        SkyAmbient(view.skyTop, view.skyHorizon, light.ambient, ambientSky, ambientGround);
        for (const auto& shader : meshPrograms[shadowKind]) {
            shader->Use();
            shader->Set("uViewProjection", view.viewProjection);
            shader->Set("uTexture", 0);
            shader->Set("uPaint", 1);
            shader->Set("uPaintMask", Vec4(0.0f));
            shader->Set("uLightDirection", light.direction);
            shader->Set("uLightColor", light.color);
            shader->Set("uAmbientSky", ambientSky);
            shader->Set("uAmbientGround", ambientGround);
            shader->Set("uSkyColor", Rgb(view.skyTop));
            shader->Set("uEye", view.eye);
            shader->Set("uFogColor", Rgb(view.skyHorizon));
            shader->Set("uFog", view.fog);
            if (!fit) continue;
            // Clip space -1..1 to texture space 0..1.
            const Mat4 toTexture = glm::scale(glm::translate(Mat4(1.0f), Vec3(0.5f)), Vec3(0.5f));
            shader->Set("uShadowMatrix", toTexture * fit->lightViewProjection);
            shader->Set("uShadowOffset", fit->texelMetres * 1.5f);
            shader->Set("uShadowTexel", 1.0f / float(Screen::Current().Settings().shadowResolution));
            shader->Set("uShadow", 2);
        }
        if (fit) shadows->Bind(2, shadowKind == 2 || Screen::Current().Settings().smoothShadows);
        meshInUse = nullptr;
        glActiveTexture(GL_TEXTURE0);
        glBindSampler(0, meshSampler);
        glBindSampler(1, uiSampler);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);  // the layers over slot 0 lie at exactly its depth
        // Meshes wind counter-clockwise seen from outside; the flip to OpenGL's -Z view mirrors that.
        glFrontFace(GL_CW);
        DrawOpaque(view, frustum);
        if (reflection) drawCalls += reflection->DrawMirrors(MirrorFrame(view, light, drawnWidth, drawnHeight));
        Cull(false, false);
        DrawSky(view);
        // The sky's shader took over: the transparent meshes set theirs again.
        meshInUse = nullptr;
        for (const DrawEntry& entry : transparent) DrawRenderer(entry, true);
        meshInUse = nullptr;
        Cull(false, false);
        glDepthMask(GL_TRUE);
    }

    void Clear(int width, int height) {
        glViewport(0, 0, width, height);
        glDepthMask(GL_TRUE);
        const Camera defaults;
        glClearColor(defaults.skyHorizon.r, defaults.skyHorizon.g, defaults.skyHorizon.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    // Below full render scale the scene goes to a smaller target first, stretched over the window
    // afterwards; the UI is drawn over it at the window's own size.
    void Scene(World& world) {
        const int width = window.DrawableWidth(), height = window.DrawableHeight();
        View view;
        const bool viewed = width > 0 && height > 0 && FindView(world, view, float(width) / float(height));
        const QualitySettings quality = Screen::Current().Settings();
        const float scale = std::clamp(quality.renderScale, 0.1f, 1.0f);
        const int sceneWidth = std::max(1, int(std::lround(float(width) * scale)));
        const int sceneHeight = std::max(1, int(std::lround(float(height) * scale)));
        Frustum frustum;
        SceneLight light;
        shadowKind = 0;
        if (viewed) {
            frustum = Frustum::FromViewProjection(view.viewProjection);
            PrepareMeshes(world, view, frustum);
            light = FindLight(world);
            if (shadows) shadowKind = ShadowKind(light, quality);
            // The first frame to show a shadow has no map from the one before: it waits for one.
            if (shadowKind && !shadows->Readable(quality.shadowResolution)) DrawShadows(world, view, light);
            if (shadowKind == 0 && !quality.rim && !quality.fog) shadowKind = 3;
        }
        // The mirrors' picture before anything of the frame: software GL then starts the frame
        // from a clear instead of reading back the one it had begun.
        if (viewed && reflection) {
            drawCalls += reflection->Render(world, MirrorFrame(view, light, sceneWidth, sceneHeight), Lists(world).renderers);
        }
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        if (!viewed) {
            Clear(width, height);
            return;
        }
        // A stretched scene covers every pixel of the window, so the window is not cleared first:
        // software GL would spend a pass of its own on that clear, every thread woken for it.
        const bool scaled = (sceneWidth != width || sceneHeight != height) && !target.Refused() &&
                            UseTarget(sceneWidth, sceneHeight);
        scaled ? Clear(sceneWidth, sceneHeight) : Clear(width, height);
        drawnWidth = scaled ? sceneWidth : width;
        drawnHeight = scaled ? sceneHeight : height;
        DrawMeshes(view, frustum, light, shadowKind == 1 || shadowKind == 2 ? &shadows->ReadFit() : nullptr);
        // On the smaller target the particles read the scene's depth and fade against it.
        const bool soft = scaled && target.UseColorOnly();
        drawCalls += particles->Draw(world, {view.viewProjection, view.eye, view.right, view.up, Rgb(view.skyHorizon),
                                             view.fog, 0.3f, quality.particleStep, soft ? target.DepthTexture() : 0u});
        // The next frame's shadow: software GL shades this frame's scene while its casters are sent.
        if (shadowKind == 1 || shadowKind == 2) {
            DrawShadows(world, view, light);
            glFrontFace(GL_CCW);
            // The window is bound again; a stretched scene goes there next.
            glViewport(0, 0, drawnWidth, drawnHeight);
        }
        if (!scaled) return;
        // Stretched by drawing it as a texture over the window: software GL's linear blit between
        // the two formats cost more than drawing the smaller scene saved.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, width, height);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        stretchShader->Use();
        stretchShader->Set("uScene", 0);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, target.Texture());
        glBindSampler(0, quality.smoothStretch ? uiSampler : nearestSampler);
        glBindVertexArray(emptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++drawCalls;
    }

    // ---- the UI

    void UiTriangles(const std::vector<UiVertex>& vertices) {
        if (vertices.empty()) return;
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(UiVertex)), vertices.data(), GL_STREAM_DRAW);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), nullptr);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(sizeof(Vec2)));
        glDrawArrays(GL_TRIANGLES, 0, GLsizei(vertices.size()));
        ++drawCalls;
    }

    void UiText(const UiDrawItem& item, const Letterbox& box) {
        const std::filesystem::path font = item.font ? item.font->file : std::filesystem::path();
        // Glyphs are rendered at the window's pixel size so that scaled text stays sharp.
        const int pixelSize = int(std::lround(std::clamp(float(item.fontSize) * box.scale, 1.0f, 4096.0f)));
        if (!text.HasFont(font, pixelSize)) return;
        const float scale = box.scale;
        const auto measure = [&](std::string_view run) { return text.Measure(font, pixelSize, run) / scale; };
        const std::vector<std::string> lines = LayoutLines(item.text, item.wordWrap, item.rect.Size().x, measure);
        const float lineHeight = float(text.LineHeight(font, pixelSize)) / scale;
        const Color tint = item.color;
        uiShader->Set("uColor", Vec4(1, 1, 1, tint.a));
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const TextCache::Line* line = text.Get(font, pixelSize, lines[i], tint);
            if (!line) continue;
            const Vec2 size = Vec2(float(line->width), float(line->height)) / scale;
            Vec2 at = LinePosition(item.rect, item.alignment, size.x, lineHeight, int(i), int(lines.size()));
            at = glm::round(at * scale) / scale;  // whole window pixels: no blurred glyphs
            glBindTexture(GL_TEXTURE_2D, line->texture);
            // SDL renders the top row first.
            UiTriangles({{at, {0, 1}},
                         {at + Vec2(size.x, 0), {1, 1}},
                         {at + size, {1, 0}},
                         {at, {0, 1}},
                         {at + size, {1, 0}},
                         {at + Vec2(0, size.y), {0, 0}}});
        }
    }

    // Scrolling lists show only what lies inside them; everything else may use the whole screen.
    void Clip(const UiRect& clip, const Letterbox& box) {
        if (clip == kReferenceRect) {
            glDisable(GL_SCISSOR_TEST);
            return;
        }
        glEnable(GL_SCISSOR_TEST);
        // The letterbox margins are the same above and below, so the top-left origin serves as
        // the bottom-left one GL counts from.
        glScissor(GLint(std::lround(box.origin.x + clip.min.x * box.scale)),
                  GLint(std::lround(box.origin.y + clip.min.y * box.scale)),
                  GLsizei(std::lround(clip.Size().x * box.scale)), GLsizei(std::lround(clip.Size().y * box.scale)));
    }

    void Ui(const std::vector<UiDrawItem>& items) {
        for (const std::string& gone : UiImages::TakeRemoved()) {
            if (const auto found = textures.find(gone); found != textures.end()) {
                if (found->second) glDeleteTextures(1, &found->second);
                textures.erase(found);
            }
        }
        const int width = window.DrawableWidth(), height = window.DrawableHeight();
        if (items.empty() || width <= 0 || height <= 0) return;
        const Letterbox box = Letterbox::Fit(float(width), float(height));
        glViewport(GLint(std::lround(box.origin.x)), GLint(std::lround(box.origin.y)), GLsizei(std::lround(box.size.x)),
                   GLsizei(std::lround(box.size.y)));
        uiShader->Use();
        uiShader->Set("uProjection", glm::ortho(0.0f, 1280.0f, 0.0f, 720.0f));
        uiShader->Set("uTexture", 0);
        glActiveTexture(GL_TEXTURE0);
        glBindSampler(0, uiSampler);
        glDisable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
        glEnable(GL_BLEND);
        // Set here and not only by the scene: a screen the UI covers wholly draws no scene first.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glBindVertexArray(streamVao);
        glBindBuffer(GL_ARRAY_BUFFER, streamVbo);
        glEnableVertexAttribArray(0);
        glEnableVertexAttribArray(1);
        for (const UiDrawItem& item : items) {
            if (item.color.a <= 0) continue;
            Clip(item.clip, box);
            if (item.kind == UiDrawItem::Kind::Text) {
                UiText(item, box);
                continue;
            }
            uiShader->Set("uColor", Rgba(item.color));
            glBindTexture(GL_TEXTURE_2D, Texture(item.sprite));
            std::vector<UiVertex> triangles = FillTriangles(item.rect, item.fillMethod, item.fillAmount);
            for (UiVertex& vertex : triangles) vertex.uv = item.SourceUv(vertex.uv);
            RotateAbout(triangles, item.rotation, item.pivot);
            UiTriangles(triangles);
        }
        glDisable(GL_SCISSOR_TEST);
        glViewport(0, 0, width, height);
        glDepthMask(GL_TRUE);
    }

    std::vector<UiDrawItem> OverlayItems() const {
        char line[160];
        const double ms = stats ? stats->LastSeconds() * 1000.0 : 0.0;
        const double mb = double(stats ? stats->LastResidentBytes() : FrameStats::ResidentBytes()) / (1024.0 * 1024.0);
        std::snprintf(line, sizeof line, "frame %.2f ms\ndraw calls %d\nmemory %.1f MB", ms, lastDrawCalls, mb);
        UiDrawItem back;
        back.rect = {{8, 720 - 92}, {250, 720 - 8}};
        back.color = {0, 0, 0, 0.55f};
        UiDrawItem words;
        words.kind = UiDrawItem::Kind::Text;
        words.rect = {{18, 720 - 88}, {246, 720 - 12}};
        words.text = line;
        words.fontSize = 18;
        words.alignment = TextAnchor::UpperLeft;
        words.wordWrap = false;
        return {back, words};
    }
};

std::unique_ptr<Renderer> Renderer::Create(Window& window, std::filesystem::path textureFolder, std::string& error) {
    auto impl = std::make_unique<Impl>(window);
    impl->textureFolder = std::move(textureFolder);
    if (!impl->BuildMeshPrograms(error)) return nullptr;
    impl->skyShader = Shader::Build("sky", kSkyVertex, kSkyFragment, error);
    if (impl->skyShader) impl->particles = ParticleDraw::Create(error);
    if (impl->particles) impl->stretchShader = Shader::Build("stretch", kStretchVertex, kStretchFragment, error);
    if (impl->stretchShader) impl->uiShader = Shader::Build("ui", kUiVertex, kUiFragment, error);
    if (!impl->uiShader) return nullptr;
    std::string why;
    impl->shadows = ShadowMap::Create(why);
    if (!impl->shadows) Log::Warning("[render] no sun shadows: ", why);
    Impl* const self = impl.get();
    impl->reflection = Reflection::Create(
        [self](const Mesh& mesh) {
            const GpuMesh& gpu = self->Upload(mesh);
            return Reflection::GpuMeshView{gpu.vao, int(gpu.indexCount)};
        },
        [self](const Material* material, Vec4& transform) {
            TextureSlot slot;
            if (material && material->HasTexture("_MainTex")) slot = material->GetTexture("_MainTex");
            transform = Vec4(slot.scale.x, slot.scale.y, slot.offset.x, slot.offset.y);
            return self->Texture(slot.texture);
        },
        error);
    if (!impl->reflection) return nullptr;
    impl->Setup();
    return std::unique_ptr<Renderer>(new Renderer(std::move(impl)));
}

Renderer::Renderer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Renderer::~Renderer() = default;

void Renderer::Draw(World& world) {
    Screen::Current().ReadQuality(Store::Current());
    // A screen of UI alone that is just as it was last frame is left on the display: software GL
    // spends a core or more redrawing an idle menu.
    std::vector<UiDrawItem> ui;
    if (impl_->uiSource) ui = impl_->uiSource(world);
    const bool covered = MergeScreenFills(ui);
    const bool still = impl_->skipUnchanged && !impl_->overlay && !impl_->ActiveCamera(world) && impl_->drewBefore &&
                       impl_->lastWidth == impl_->window.DrawableWidth() &&
                       impl_->lastHeight == impl_->window.DrawableHeight() && SameUi(ui, impl_->lastUi);
    impl_->drewLast = !still;
    if (still) return;
    impl_->drewBefore = true;
    impl_->lastWidth = impl_->window.DrawableWidth();
    impl_->lastHeight = impl_->window.DrawableHeight();
    impl_->drawCalls = 0;
    // A screen the UI covers wholly (a loading screen) leaves the scene under it undrawn.
    covered ? impl_->Clear(impl_->window.DrawableWidth(), impl_->window.DrawableHeight()) : DrawScene(world);
    if (impl_->uiSource) DrawUi(ui);
    if (impl_->overlay) DrawUi(impl_->OverlayItems());
    impl_->text.EndFrame();
    impl_->lastDrawCalls = impl_->drawCalls;
    ++impl_->framesDrawn;
    impl_->drawCallsInAll += impl_->drawCalls;
    impl_->mostDrawCalls = std::max(impl_->mostDrawCalls, impl_->drawCalls);
    impl_->lastUi = std::move(ui);
}

void Renderer::SetSkipUnchanged(bool skip) { impl_->skipUnchanged = skip; }

bool Renderer::DrewLastFrame() const { return impl_->drewLast; }

void Renderer::Redraw() { impl_->drewBefore = false; }

void Renderer::DrawScene(World& world) { impl_->Scene(world); }
void Renderer::DrawUi(const std::vector<UiDrawItem>& items) { impl_->Ui(items); }
void Renderer::SetUiSource(UiSource source) { impl_->uiSource = std::move(source); }

void Renderer::SetOverlay(bool shown, const FrameStats* stats) {
    impl_->overlay = shown;
    impl_->stats = stats;
}

bool Renderer::OverlayShown() const { return impl_->overlay; }
int Renderer::DrawCalls() const { return impl_->lastDrawCalls; }

}  // namespace engine
