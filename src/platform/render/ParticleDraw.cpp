/*
 * Turns ground trails and particle systems into world-space quads on the CPU and draws them in as
 * few calls as their order allows. Each frame the lists of systems and trails are refreshed if the
 * world changed, the quads are gathered into one vertex array, and that array is cut into runs
 * sharing a blend mode and sprite. One upload then serves all runs, which index it through a fixed
 * buffer made at setup. Creation, drawing and destruction all need the GL context current.
 */
#include "platform/render/ParticleDraw.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/render/Render.h"
#include "platform/render/Shader.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace engine {
namespace {

// Corners arrive already in world space, so there is no model matrix. The corner value of -1 to 1
// becomes a texture coordinate of 0 to 1.
const char* const kVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aCorner;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
out vec3 vWorld;
void main() {
    vUv = aCorner * 0.5 + 0.5;
    vColor = aColor;
    vWorld = aPosition;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Additive light fades into fog by losing strength; blended colour fades towards the fog's.
const char* const kFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
in vec3 vWorld;
uniform sampler2D uSprite;
uniform vec3 uEye;
uniform vec3 uFogColor;
uniform vec2 uFog;
uniform vec2 uNearFade;
uniform int uAdditive;
out vec4 fragColor;
void main() {
    float d = distance(uEye, vWorld);
    float alpha = texture(uSprite, vUv).a * vColor.a * smoothstep(uNearFade.x, uNearFade.y, d);
    if (alpha <= 0.004) discard;
    vec3 color = vColor.rgb;
    if (uFog.y > uFog.x) {
        float f = smoothstep(uFog.x, uFog.y, d) * 0.85;
        if (uAdditive != 0) alpha *= 1.0 - f;
        else color = mix(color, uFogColor, f);
    }
    fragColor = vec4(color, alpha);
}
)";

constexpr int kSprite = 64;  // texels a side
// Quads drawn in a frame at most: past it the nearest systems' are left out (a busy wash bay draws
// under two thousand). Sized so the index buffer is made once (384 KB).
constexpr std::size_t kMaxQuads = 16384;
// Vertex and the attribute offsets in Setup must agree with this layout of 3 + 2 + 4 floats.
constexpr int kFloatsPerVertex = 9;  // position, corner, colour

// The same curve as GLSL's smoothstep. The edges must differ, since their difference is the
// divisor.
float Smooth(float edge0, float edge1, float x) {
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// A soft disc: full in the middle, falling smoothly to nothing at the rim, so overlapping puffs
// read as one cloud and not as a stack of coins.
float SoftDisc(float x, float y) {
    // The squared radius is enough here and saves a square root: halfway out it is 0.25, giving
    // 0.75 squared, about 0.56.
    const float r2 = x * x + y * y;
    if (r2 >= 1.0f) return 0.0f;
    const float k = 1.0f - r2;
    return k * k;
}

// A glint: a bright core and four thin rays along the axes.
float Star(float x, float y) {
    const float r2 = x * x + y * y;
    const float core = std::exp(-r2 * 22.0f);
    const float ax = std::fabs(x), ay = std::fabs(y);
    const float rays = std::exp(-ax * 30.0f) * (1.0f - ay) + std::exp(-ay * 30.0f) * (1.0f - ax);
    // At the centre core and rays add up to 2.8, hence the clamp. The last factor fades the outer
    // fifth of the radius to nothing, so the rays do not end in a hard edge at the quad's border.
    return std::clamp(core + 0.9f * rays, 0.0f, 1.0f) * (1.0f - Smooth(0.8f, 1.0f, std::sqrt(r2)));
}

GLuint MakeSprite(float (*shape)(float, float)) {
    std::vector<std::uint8_t> pixels(kSprite * kSprite * 4);
    for (int y = 0; y < kSprite; ++y) {
        for (int x = 0; x < kSprite; ++x) {
            // Sampled at texel centres, so the picture is symmetric: the first column is at -0.984
            // and the last at 0.984.
            const float u = (float(x) + 0.5f) / kSprite * 2.0f - 1.0f, v = (float(y) + 0.5f) / kSprite * 2.0f - 1.0f;
            std::uint8_t* p = &pixels[std::size_t(y * kSprite + x) * 4];
            // Only alpha carries the shape; the fragment shader takes its colour from the vertex.
            p[0] = p[1] = p[2] = 255;
            // The shape must return 0 to 1, or the value would not fit the byte.
            p[3] = std::uint8_t(std::lround(shape(u, v) * 255.0f));
        }
    }
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kSprite, kSprite, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // The sampler set up for these sprites filters between mipmap levels, so the levels have to
    // exist.
    glGenerateMipmap(GL_TEXTURE_2D);
    return texture;
}

// What one draw call covers of the frame's quads.
struct Run {
    std::size_t firstQuad = 0, quads = 0;
    bool additive = false, star = false;
};

}  // namespace

// Holds the GL objects and the frame's working lists. Quads are appended between Begin and End,
// and a quad's position in the vertex array is also its position in the index buffer.
struct ParticleDraw::Impl {
    std::unique_ptr<Shader> shader;
    GLuint vao = 0, vbo = 0, ebo = 0, sampler = 0, disc = 0, star = 0;
    std::size_t vboBytes = 0;

    // Found by walking the world only when its structure changed.
    const World* world = nullptr;
    // Only meaningful together with the world above, as two worlds may have equal versions.
    std::uint64_t version = 0;
    std::vector<ParticleSystem*> systems;
    std::vector<GroundTrail*> trails;

    // Kept between frames so that drawing allocates nothing once they have grown.
    std::vector<float> vertices;
    // In drawing order, which decides what covers what.
    std::vector<Run> runs;
    // Each system with its sort key, as Draw works it out.
    std::vector<std::pair<float, ParticleSystem*>> order;

    // GL ignores the name 0, so this also holds when the shader did not build and Setup never ran.
    ~Impl() {
        glDeleteVertexArrays(1, &vao);
        glDeleteBuffers(1, &vbo);
        glDeleteBuffers(1, &ebo);
        glDeleteSamplers(1, &sampler);
        glDeleteTextures(1, &disc);
        glDeleteTextures(1, &star);
    }

    void Setup() {
        disc = MakeSprite(SoftDisc);
        star = MakeSprite(Star);
        glGenSamplers(1, &sampler);
        glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        std::vector<std::uint32_t> indices(kMaxQuads * 6);
        for (std::uint32_t q = 0; q < kMaxQuads; ++q) {
            // Two triangles share the diagonal from corner 0 to corner 2: quad 1 uses vertices 4,
            // 5, 6 and 4, 6, 7. Corners must therefore be added in order around the quad.
            const std::uint32_t base = q * 4, at = q * 6;
            indices[at + 0] = base;
            indices[at + 1] = base + 1;
            indices[at + 2] = base + 2;
            indices[at + 3] = base;
            indices[at + 4] = base + 2;
            indices[at + 5] = base + 3;
        }
        glGenVertexArrays(1, &vao);
        glBindVertexArray(vao);
        glGenBuffers(1, &vbo);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glGenBuffers(1, &ebo);
        // The vertex array object records this binding, so it has to be bound first, and drawing
        // later needs only the vertex array.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(std::uint32_t)), indices.data(), GL_STATIC_DRAW);
        const GLsizei stride = kFloatsPerVertex * sizeof(float);
        glEnableVertexAttribArray(0);
        glEnableVertexAttribArray(1);
        glEnableVertexAttribArray(2);
        // These calls tie the attributes to the buffer bound now. It has no storage yet; Draw may
        // give it new storage at will, because the buffer's name stays the same.
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(5 * sizeof(float)));
        glBindVertexArray(0);
    }

    // The raw pointers are kept for as long as the version stands still, so whatever adds or
    // removes a system or trail has to change StructureVersion.
    void Find(World& w) {
        if (world == &w && version == w.StructureVersion()) return;
        world = &w;
        version = w.StructureVersion();
        systems = w.FindObjectsOfType<ParticleSystem>();
        trails = w.FindObjectsOfType<GroundTrail>();
    }

    // A quad takes 4 vertices of 9 floats, so 72 floats make 2 quads.
    std::size_t Quads() const { return vertices.size() / (4 * kFloatsPerVertex); }

    void Vertex(Vec3 p, float cx, float cy, const Vec4& c) {
        vertices.insert(vertices.end(), {p.x, p.y, p.z, cx, cy, c.x, c.y, c.z, c.w});
    }

    // Starts a run at the present end of the vertex array. The run before must have been ended:
    // until then its count is 0, and it would be dropped here as empty.
    void Begin(bool additive, bool starShape) {
        if (!runs.empty() && runs.back().quads == 0) runs.pop_back();
        runs.push_back({Quads(), 0, additive, starShape});
    }

    // Counts from the run's start, so a run that was ended, added to and ended again comes out
    // right.
    void End() { runs.back().quads = Quads() - runs.back().firstQuad; }

    void AddTrail(const GroundTrail& trail) {
        // The floor keeps the two edges given to Smooth apart. With 4 seconds a quad is full until
        // age 2, at half strength at 3 and gone at 4.
        const float fade = std::max(trail.fadeSeconds, 0.01f);
        const Vec4 base{trail.color.r, trail.color.g, trail.color.b, trail.color.a};
        for (const GroundTrail::Quad& q : trail.Quads()) {
            // A negative birth time marks a quad that is not to be drawn.
            if (q.born < 0 || Quads() >= kMaxQuads) continue;
            const float age = trail.Clock() - q.born;
            // Full for the first half of its time, then gone smoothly.
            const float alpha = base.w * q.strength * (1.0f - Smooth(0.5f * fade, fade, age));
            if (alpha <= 0.004f) continue;
            const Vec4 c{base.x, base.y, base.z, alpha};
            // Across the ribbon the disc's middle row: soft edges, full along.
            Vertex(q.corners[0], -1, 0, c);
            Vertex(q.corners[1], 1, 0, c);
            Vertex(q.corners[2], 1, 0, c);
            Vertex(q.corners[3], -1, 0, c);
        }
    }

    void AddSystem(const ParticleSystem& system, const ParticleView& view) {
        const auto& particles = system.Particles();
        const Vec4 start{system.startColor.r, system.startColor.g, system.startColor.b, system.startColor.a};
        const Vec4 end{system.endColor.r, system.endColor.g, system.endColor.b, system.endColor.a};
        // With a step of 3, particles 0, 3, 6 and so on are drawn. A step below 1 is raised to 1,
        // or the loop would not advance.
        const std::size_t step = std::size_t(std::max(1, view.step));
        for (std::size_t i = 0; i < particles.size() && Quads() < kMaxQuads; i += step) {
            const ParticleSystem::Particle& p = particles[i];
            // The floor on life avoids a division by zero.
            const float t = std::clamp(p.age / std::max(p.life, 1e-4f), 0.0f, 1.0f);
            // The end colour multiplies the start colour and does not replace it: a start of 0.8
            // with an end of 0.5 passes 0.6 halfway and finishes at 0.4.
            const Vec4 c = start * (Vec4(1.0f) + (end - Vec4(1.0f)) * t);
            if (c.w <= 0.004f) continue;
            // Half the side, since the corners are offset from the centre. A start size of 2, a
            // particle size of 1 and an end scale of 3 give 2 at half life.
            float half = 0.5f * system.startSize * p.size * (1.0f + (system.endScale - 1.0f) * t);
            // Never more than a small part of the view, however close it passes.
            const float distance = glm::length(p.position - view.eye);
            // At a distance of 5 the half side is at most 0.4.
            half = std::min(half, distance * 0.08f);
            if (half <= 0) continue;
            Vec3 r = view.right * half, u = view.up * half;
            if (system.stretch > 0) {
                // Long along the way it moves across the view, as wide as it would be round.
                const Vec2 across{glm::dot(p.velocity, view.right), glm::dot(p.velocity, view.up)};
                // A particle moving straight towards or away from the eye has almost no motion
                // across the view; it stays round, which also avoids dividing by zero below.
                const float moving = glm::length(across);
                if (moving > 1e-3f) {
                    const Vec2 along = across / moving;
                    // A speed of 10 with a stretch of 0.1 adds 0.5 at each end, before the cap of
                    // 0.3 times the distance.
                    const float length = std::min(half + 0.5f * moving * system.stretch, distance * 0.3f);
                    r = (view.right * along.x + view.up * along.y) * length;
                    // The direction of travel turned by a quarter in the view plane, so the quad
                    // stays a rectangle facing the view.
                    u = (view.up * along.x - view.right * along.y) * half;
                }
            }
            Vertex(p.position - r - u, -1, -1, c);
            Vertex(p.position + r - u, 1, -1, c);
            Vertex(p.position + r + u, 1, 1, c);
            Vertex(p.position - r + u, -1, 1, c);
        }
    }

    // Gathers, sorts, uploads and draws one frame's quads, and returns the number of draw calls
    // made.
    int Draw(World& w, const ParticleView& view) {
        Find(w);
        vertices.clear();
        runs.clear();
        // Trails come first, so particles are drawn over them. Blended systems with the disc
        // sprite may carry on in this same run.
        Begin(false, false);
        for (const GroundTrail* trail : trails) {
            if (trail->Runs()) AddTrail(*trail);
        }
        End();
        // Blended systems farthest first, so the near ones cover the far; added light in any order.
        order.clear();
        for (ParticleSystem* system : systems) {
            if (!system->Runs() || system->Particles().empty()) continue;
            // Distances are never negative, so -1 puts additive systems after all blended ones;
            // they are also the first to go short when the quad limit is reached. The distance is
            // that of the system's transform, and particles within a system keep their stored
            // order.
            const float key = system->additive ? -1.0f : glm::length(system->GetTransform().Position() - view.eye);
            order.emplace_back(key, system);
        }
        std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
            return a.first > b.first;
        });
        for (const auto& [key, system] : order) {
            // Only neighbours in the order can share a run: disc, star, disc takes three, since
            // merging the discs would break the order from far to near.
            if (runs.back().additive != system->additive || runs.back().star != system->star) {
                End();
                Begin(system->additive, system->star);
            }
            AddSystem(*system, view);
        }
        End();
        // Leaves before any GL state is touched.
        if (vertices.empty()) return 0;

        shader->Use();
        shader->Set("uViewProjection", view.viewProjection);
        shader->Set("uEye", view.eye);
        shader->Set("uFogColor", view.fogColor);
        shader->Set("uFog", view.fog);
        shader->Set("uSprite", 0);
        // Gone at the near plane, whole a couple of metres on: a puff the camera drives through
        // thins out instead of filling the screen.
        shader->Set("uNearFade", Vec2(view.nearClip + 0.2f, view.nearClip + 2.5f));
        glActiveTexture(GL_TEXTURE0);
        glBindSampler(0, sampler);
        glEnable(GL_DEPTH_TEST);
        // Particles are still hidden by what is in the depth buffer, but do not write to it, so
        // overlapping soft quads do not cut pieces out of each other.
        glDepthMask(GL_FALSE);
        glEnable(GL_BLEND);
        // Quads may be seen from either side. Culling stays off and blending on after the return,
        // so what is drawn next has to set its own.
        glDisable(GL_CULL_FACE);
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        const std::size_t bytes = vertices.size() * sizeof(float);
        if (bytes > vboBytes) {
            // Growing to at least double keeps new storage rare: 100 KB held and 120 KB needed
            // gives 200 KB.
            vboBytes = std::max(bytes, vboBytes * 2);
            glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vboBytes), nullptr, GL_STREAM_DRAW);
        }
        glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), vertices.data());
        int calls = 0;
        for (const Run& run : runs) {
            if (run.quads == 0) continue;
            if (run.additive) {
                // Colour is added in proportion to its alpha, while the target's own alpha is left
                // as it was.
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
            } else {
                // Alpha builds up as coverage: 0.5 drawn over 0.5 gives 0.75.
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            }
            shader->Set("uAdditive", run.additive ? 1 : 0);
            glBindTexture(GL_TEXTURE_2D, run.star ? star : disc);
            // The offset is in bytes, with 6 indices of 4 bytes to a quad, so a run starting at
            // quad 10 begins at byte 240.
            glDrawElements(GL_TRIANGLES, GLsizei(run.quads * 6), GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(run.firstQuad * 6 * sizeof(std::uint32_t)));
            ++calls;
        }
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glBindVertexArray(0);
        // Clearing the depth buffer obeys this mask too, so leaving it off would keep old depths
        // into the next frame.
        glDepthMask(GL_TRUE);
        return calls;
    }
};

// Returns null when the shader does not build. Setup comes after that check, so a failure leaves
// no sprites or buffers behind.
std::unique_ptr<ParticleDraw> ParticleDraw::Create(std::string& error) {
    auto impl = std::make_unique<Impl>();
    impl->shader = Shader::Build("particle", kVertex, kFragment, error);
    if (!impl->shader) return nullptr;
    impl->Setup();
    return std::unique_ptr<ParticleDraw>(new ParticleDraw(std::move(impl)));
}

ParticleDraw::ParticleDraw(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here because destroying the unique_ptr needs the complete Impl.
ParticleDraw::~ParticleDraw() = default;

int ParticleDraw::Draw(World& world, const ParticleView& view) { return impl_->Draw(world, view); }

}  // namespace engine
