/*
 * Holds the behaviour behind cameras, lights, particle systems and ground trails, and binds the
 * components' fields to schema names; nothing here calls GL. Cameras enter a shared list in Awake
 * and leave it in OnDestroy, and Active searches that list. Particle systems turn bursts and a
 * rate into particles through EmitFromOrigin and Emit, while Update moves them and removes the
 * expired ones. Ground trails keep their quads in a ring that Mark fills and Update expires by
 * age.
 */
#include "platform/render/Render.h"

#include "platform/core/GameObject.h"
#include "platform/core/Schema.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/render/Screen.h"
#include "platform/render/SkyChoice.h"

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

namespace {

// Every awake camera of every world: the spray tools ask for the active one each frame a finger is
// down, and walking the town for them was a tenth of a headless paint level.
std::vector<Camera*>& AwakeCameras() {
    // A static inside a function is made on the first call, so it is there for the first camera
    // whatever order files are initialised in.
    static std::vector<Camera*> cameras;
    return cameras;
}

}  // namespace

std::uint64_t Camera::MadeOrder::Next() {
    static std::uint64_t made = 0;
    return ++made;
}

void Camera::Awake() {
    AwakeCameras().push_back(this);
    SkyChoice::Dress(*this);
}

// The counterpart of Awake: a camera left in the list would be a dangling pointer for the next
// call of Active.
void Camera::OnDestroy() { std::erase(AwakeCameras(), this); }

// The greatest depth wins, and on equal depth the lower made number. Running cameras of depth 0, 1
// and 1, numbered 1, 2 and 3, give the second; null when none runs in this world.
Camera* Camera::Active(World& world) {
    Camera* best = nullptr;
    for (Camera* camera : AwakeCameras()) {
        if (&camera->GetWorld() != &world || !camera->Runs()) continue;
        if (!best || camera->depth > best->depth || (camera->depth == best->depth && camera->made_.at < best->made_.at)) {
            best = camera;
        }
    }
    return best;
}

void Camera::ScreenPointToRay(Vec2 point, Vec3& origin, Vec3& direction) const {
    const Screen& screen = Screen::Current();
    const float width = float(std::max(screen.width, 1)), height = float(std::max(screen.height, 1));
    const Vec2 pixel = Letterbox::Fit(width, height).ToWindow(point);  // top-left origin, y down
    const Vec2 ndc(pixel.x / width * 2.0f - 1.0f, 1.0f - pixel.y / height * 2.0f);
    // The field of view is the vertical one, so x is widened by the window's aspect. At 90 degrees
    // in a 1600 by 900 window, the middle of the right edge gives (1.78, 0, 1) before normalising
    // and turning. The clamp keeps the tangent finite and positive.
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
    s.Field("endColor", &ParticleSystem::endColor);
    s.Field("startSize", &ParticleSystem::startSize);
    s.Field("endScale", &ParticleSystem::endScale);
    s.Field("startSpeed", &ParticleSystem::startSpeed);
    s.Field("spread", &ParticleSystem::spread);
    s.Field("emitBox", &ParticleSystem::emitBox);
    s.Field("gravity", &ParticleSystem::gravity);
    s.Field("drag", &ParticleSystem::drag);
    s.Field("jitter", &ParticleSystem::jitter);
    s.Field("lifetime", &ParticleSystem::lifetime);
    s.Field("rate", &ParticleSystem::rate);
    s.Field("burst", &ParticleSystem::burst);
    s.Field("duration", &ParticleSystem::duration);
    s.Field("loop", &ParticleSystem::loop);
    s.Field("playOnAwake", &ParticleSystem::playOnAwake);
    s.Field("additive", &ParticleSystem::additive);
    s.Field("star", &ParticleSystem::star);
    s.Field("stretch", &ParticleSystem::stretch);
    s.Field("maxParticles", &ParticleSystem::maxParticles);
    s.Method("Play", &ParticleSystem::Play);
    s.Method("Stop", &ParticleSystem::Stop);
}

void ParticleSystem::Awake() {
    if (playOnAwake) Play();
}

// The pool is made on the first emission, not on waking: most systems of a scene (a vehicle's coin
// burst, a station's sprays) never play in a run.
void ParticleSystem::Reserve() {
    // The same clamp as in Emit, so the particles fit in the reserved memory and adding one does
    // not move the others.
    const std::size_t pool = std::size_t(std::clamp(maxParticles, 1, 8192));
    if (particles_.capacity() < pool) particles_.reserve(pool);
}

float ParticleSystem::Random01() {
    // A cheap deterministic generator so headless runs repeat exactly.
    seed_ = seed_ * 1664525u + 1013904223u;
    // Drops the low eight bits, the least random ones in a generator of this kind.
    return float(seed_ >> 8) / float(1u << 24);
}

// Restarts the clock and the owed fraction, but particles already in the air stay.
void ParticleSystem::Play() {
    emitting_ = true;
    emitted_ = 0;
    owed_ = 0;
    if (burst > 0) EmitFromOrigin(burst);
}

// Ends emission only; Update goes on moving and ageing the live particles.
void ParticleSystem::Stop() { emitting_ = false; }

// With the pool full the new particle is dropped and the result is false; no older one makes room.
bool ParticleSystem::Emit(Vec3 position, Vec3 velocity) {
    Reserve();
    if (int(particles_.size()) >= std::clamp(maxParticles, 1, 8192)) return false;
    const float j = std::clamp(jitter, 0.0f, 1.0f);
    // A lifetime of 2 with a jitter of 0.25 gives 1.5 to 2.5. The floor keeps the life above zero.
    const float life = std::max(lifetime * (1.0f + j * (Random01() * 2.0f - 1.0f)), 0.01f);
    const float size = std::max(1.0f + j * (Random01() * 2.0f - 1.0f), 0.05f);
    particles_.push_back({position, velocity, 0, life, size});
    return true;
}

void ParticleSystem::EmitFromOrigin(int count) {
    const Transform& t = GetTransform();
    const Vec3 origin = t.Position();
    const Vec3 up = t.Up(), right = t.Right(), forward = t.Forward();
    const float j = std::clamp(jitter, 0.0f, 1.0f);
    const bool inBox = emitBox != Vec3{0, 0, 0};
    for (int i = 0; i < count; ++i) {
        Vec3 from = origin;
        if (inBox) {
            from += right * ((Random01() - 0.5f) * emitBox.x) + up * ((Random01() - 0.5f) * emitBox.y) +
                    forward * ((Random01() - 0.5f) * emitBox.z);
        }
        // Evenly over a disc, so a wide spread is a cone and not a ring.
        const float a = Random01() * 6.2831853f;
        const float r = std::sqrt(Random01()) * spread;
        const Vec3 side = right * (std::cos(a) * r) + forward * (std::sin(a) * r);
        // The direction is not normalised: at the rim of a spread of 1 a particle leaves about
        // 1.41 times as fast as one going straight up. Emit fails only on a full pool, so the rest
        // of the count is given up.
        const float speed = startSpeed * (1.0f + j * (Random01() * 2.0f - 1.0f));
        if (!Emit(from, (up + side) * speed)) return;
    }
}

void ParticleSystem::Update() {
    const float dt = Time().Delta();
    // A drag of 2 over 0.1 s keeps 0.8 of the velocity. The clamp makes a long frame stop a
    // particle instead of reversing it.
    const float keep = std::clamp(1.0f - drag * dt, 0.0f, 1.0f);
    const Vec3 fall{0, -gravity * dt, 0};
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity = p.velocity * keep + fall;
        p.position += p.velocity * dt;
    }
    // Done before emitting, so the room of expired particles can be used in this frame.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });
    if (!emitting_) return;
    emitted_ += dt;
    if (!loop && emitted_ >= duration) {
        emitting_ = false;
        return;
    }
    // Carries the fraction over: a rate of 50 at 0.016 s owes 0.8 and emits none, then 1.6 emits
    // one and keeps 0.6.
    owed_ += rate * dt;
    const int count = int(owed_);
    owed_ -= float(count);
    EmitFromOrigin(count);
}

void GroundTrail::Describe(Schema<GroundTrail>& s) {
    s.Field("color", &GroundTrail::color);
    s.Field("width", &GroundTrail::width);
    s.Field("fadeSeconds", &GroundTrail::fadeSeconds);
    s.Field("minStep", &GroundTrail::minStep);
    s.Field("maxStep", &GroundTrail::maxStep);
    s.Field("maxQuads", &GroundTrail::maxQuads);
}

void GroundTrail::Mark(int strip, Vec3 point, Vec3 normal, Vec3 side, float strength) {
    if (strip < 0 || strip >= kStrips) return;
    // The ring gets its full size on the first mark and is not resized after that.
    if (quads_.empty()) quads_.resize(std::size_t(std::clamp(maxQuads, 1, 16384)));
    Strip& s = strips_[strip];
    // Lifted a little off the surface so the mark wins the depth test against it.
    const Vec3 lifted = point + normal * 0.02f;
    const float sideLength = glm::length(side);
    const Vec3 across = sideLength > 1e-5f ? side * (width * 0.5f / sideLength) : Vec3{width * 0.5f, 0, 0};
    const Vec3 left = lifted - across, right = lifted + across;
    // A first touch or a jump beyond maxStep starts a new ribbon without a quad. A step below
    // minStep leaves the strip's last point alone, so slow movement adds up until it is long
    // enough.
    const float step = glm::length(point - s.point);
    if (!s.down || step > maxStep) {
        s = {true, left, right, point};
        return;
    }
    if (step < minStep) return;
    // Once the ring is full this overwrites the oldest quad. The new quad starts on the last one's
    // end edge, so the ribbon has no gaps.
    Quad& q = quads_[next_];
    next_ = (next_ + 1) % quads_.size();
    q.corners[0] = s.left;
    q.corners[1] = s.right;
    q.corners[2] = right;
    q.corners[3] = left;
    q.born = clock_;
    q.strength = std::clamp(strength, 0.0f, 1.0f);
    s = {true, left, right, point};
}

void GroundTrail::Lift(int strip) {
    if (strip >= 0 && strip < kStrips) strips_[strip].down = false;
}

void GroundTrail::Update() {
    clock_ += Time().Delta();
    for (Quad& q : quads_) {
        // A negative birth time marks an empty slot; next_ alone decides which slot is written
        // next.
        if (q.born >= 0 && clock_ - q.born >= fadeSeconds) q.born = -1;
    }
}

}  // namespace engine

ENGINE_REGISTER(engine::MeshRenderer)
ENGINE_REGISTER(engine::StaticBatch)
ENGINE_REGISTER(engine::Camera)
ENGINE_REGISTER(engine::Light)
ENGINE_REGISTER(engine::ParticleSystem)
ENGINE_REGISTER(engine::GroundTrail)
