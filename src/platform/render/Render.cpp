#include "platform/render/Render.h"

#include "platform/core/GameObject.h"
#include "platform/core/Schema.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/render/Screen.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace engine {

void MeshRenderer::Describe(Schema<MeshRenderer>& s) {
    s.Field("mesh", &MeshRenderer::mesh);
    s.Field("materials", &MeshRenderer::materials);
    s.Field("enabled", &MeshRenderer::enabled);
}

void StaticBatch::Describe(Schema<StaticBatch>& s) { s.Field("cellSize", &StaticBatch::cellSize); }

void Camera::Describe(Schema<Camera>& s) {
    s.Field("fieldOfView", &Camera::fieldOfView);
    s.Field("nearClip", &Camera::nearClip);
    s.Field("farClip", &Camera::farClip);
    s.Field("depth", &Camera::depth);
    s.Field("skyTop", &Camera::skyTop);
    s.Field("skyHorizon", &Camera::skyHorizon);
    s.Field("fogStart", &Camera::fogStart);
}

Camera* Camera::Active(World& world) {
    // Tools ask every frame a finger is down; walking the whole town each time was a fifth of a
    // headless paint level. The set of cameras only changes with the world's structure, whose
    // versions are unique across worlds, so one remembered list serves until it moves.
    struct Known {
        std::uint64_t version = 0;
        std::vector<Camera*> cameras;
    };
    thread_local Known known;
    if (known.version != world.StructureVersion()) {
        known.cameras = world.FindObjectsOfType<Camera>();
        known.version = world.StructureVersion();
    }
    Camera* best = nullptr;
    for (Camera* camera : known.cameras) {
        if (camera->Runs() && (!best || camera->depth > best->depth)) best = camera;
    }
    return best;
}

void Camera::ScreenPointToRay(Vec2 point, Vec3& origin, Vec3& direction) const {
    const Screen& screen = Screen::Current();
    const float width = float(std::max(screen.width, 1)), height = float(std::max(screen.height, 1));
    const Vec2 pixel = Letterbox::Fit(width, height).ToWindow(point);  // top-left origin, y down
    const Vec2 ndc(pixel.x / width * 2.0f - 1.0f, 1.0f - pixel.y / height * 2.0f);
    const float tanHalf = std::tan(glm::radians(std::clamp(fieldOfView, 1.0f, 179.0f)) * 0.5f);
    const Transform& t = GetTransform();
    origin = t.Position();
    direction = glm::normalize(t.Rotation() * Vec3(ndc.x * tanHalf * width / height, ndc.y * tanHalf, 1.0f));
}

void Light::Describe(Schema<Light>& s) {
    s.Field("color", &Light::color);
    s.Field("intensity", &Light::intensity);
    s.Field("ambient", &Light::ambient);
}

void ParticleSystem::Describe(Schema<ParticleSystem>& s) {
    s.Field("startColor", &ParticleSystem::startColor);
    s.Field("startSize", &ParticleSystem::startSize);
    s.Field("startSpeed", &ParticleSystem::startSpeed);
    s.Field("lifetime", &ParticleSystem::lifetime);
    s.Field("rate", &ParticleSystem::rate);
    s.Field("duration", &ParticleSystem::duration);
    s.Field("loop", &ParticleSystem::loop);
    s.Field("playOnAwake", &ParticleSystem::playOnAwake);
    s.Method("Play", &ParticleSystem::Play);
    s.Method("Stop", &ParticleSystem::Stop);
}

void ParticleSystem::Awake() {
    if (playOnAwake) Play();
}

void ParticleSystem::Play() {
    emitting_ = true;
    emitted_ = 0;
    owed_ = 0;
}

void ParticleSystem::Stop() { emitting_ = false; }

void ParticleSystem::Update() {
    const float dt = Time().Delta();
    for (Particle& p : particles_) {
        p.age += dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [this](const Particle& p) { return p.age >= lifetime; });
    if (!emitting_) return;
    emitted_ += dt;
    if (!loop && emitted_ >= duration) {
        emitting_ = false;
        return;
    }
    owed_ += rate * dt;
    const Vec3 origin = GetTransform().Position();
    const Vec3 up = GetTransform().Up();
    while (owed_ >= 1.0f) {
        owed_ -= 1.0f;
        // A cheap deterministic spread so headless runs repeat exactly.
        seed_ = seed_ * 1664525u + 1013904223u;
        const float a = float(seed_ >> 8) / float(1u << 24) * 6.2831853f;
        const Vec3 side{std::cos(a) * 0.25f, 0, std::sin(a) * 0.25f};
        particles_.push_back({origin, (up + side) * startSpeed, 0});
    }
}

}  // namespace engine

ENGINE_REGISTER(engine::MeshRenderer)
ENGINE_REGISTER(engine::StaticBatch)
ENGINE_REGISTER(engine::Camera)
ENGINE_REGISTER(engine::Light)
ENGINE_REGISTER(engine::ParticleSystem)
