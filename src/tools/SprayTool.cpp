/*
 * Steers a spray tool by the first touch and paints where its ray lands. Update chooses the
 * targets: the rest position while not playing, otherwise the result of GetHit, which also starts
 * the effects and the brushes. MoveAndLookTool then eases the tool towards DesiredPosition and
 * DesiredLookAtPosition, the two values that link both halves, so it runs last.
 */
#include "tools/SprayTool.h"

#include "level/LevelManger.h"

#include "platform/core/Clock.h"
#include "platform/core/Schema.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"

#include <cmath>

namespace game {
namespace {

// The effect and the effects below it, as one spray.
void PlayAll(engine::ParticleSystem* fx) {
    if (!fx) return;
    for (engine::ParticleSystem* part : fx->GetGameObject().GetComponentsInChildren<engine::ParticleSystem>()) {
        // PlayTool comes through here on every touched frame; skipping parts that already emit
        // avoids calling Play on them again.
        if (!part->IsEmitting()) part->Play();
    }
}

void StopAll(engine::ParticleSystem* fx) {
    if (!fx) return;
    for (engine::ParticleSystem* part : fx->GetGameObject().GetComponentsInChildren<engine::ParticleSystem>()) part->Stop();
}

}  // namespace

void SprayTool::Describe(engine::Schema<SprayTool>& s) {
    s.Field("isPlaying", &SprayTool::isPlaying)
        .Field("m_Camera", &SprayTool::m_Camera)
        .Field("Tool", &SprayTool::Tool)
        .Field("ToolThrowFx", &SprayTool::ToolThrowFx)
        .Field("ToolApplyFx", &SprayTool::ToolApplyFx)
        .Field("painters", &SprayTool::painters)
        .Field("m_ToolLayer", &SprayTool::m_ToolLayer)
        .Field("m_ToolDistance", &SprayTool::m_ToolDistance)
        .Field("rayDistance", &SprayTool::rayDistance)
        .Field("DefaultPosition", &SprayTool::DefaultPosition)
        .Field("byDefault", &SprayTool::byDefault)
        .Field("dampening", &SprayTool::dampening)
        .Field("DesiredPosition", &SprayTool::DesiredPosition)
        .Field("DesiredLookAtPosition", &SprayTool::DesiredLookAtPosition)
        .Method("IsPlaying", &SprayTool::SetIsPlaying)
        .Method("Dampening", &SprayTool::SetDampening)
        .Method("PlayTool", static_cast<void (SprayTool::*)()>(&SprayTool::PlayTool))
        .Method("StopTool", &SprayTool::StopTool);
}

// The object that moves is Tool when set, else the one carrying this behaviour.
engine::Transform& SprayTool::Moved() const { return Tool ? Tool->GetTransform() : GetTransform(); }

void SprayTool::Start() {
    if (LevelManger* driver = LevelManger::instance) m_Camera = driver->paintCamera;
    if (!m_Camera) return;
    const engine::Transform& camera = m_Camera->GetTransform();
    // The rest position is the second child of the camera's first child. If that hierarchy is not
    // there, DefaultPosition keeps its present value.
    if (camera.ChildCount() > 0 && camera.GetChild(0).ChildCount() > 1) {
        DefaultPosition = camera.GetChild(0).GetChild(1).GetGameObject();
    }
}

// While playing without a touch, the targets stay where the last hit or rest position put them.
void SprayTool::Update() {
    if (!isPlaying) {
        StopTool();
        MoveToolToDefaultPosition();
    } else if (const engine::Input* input = engine::Input::Current(); input && input->TouchCount() > 0) {
        GetHit(input->GetTouch(0).position);
    }
    MoveAndLookTool();
}

void SprayTool::GetHit(engine::Vec2 screenPoint) {
    engine::Camera* camera = engine::Camera::Active(GetWorld());
    if (!camera) return;
    engine::Vec3 origin, direction;
    camera->ScreenPointToRay(screenPoint, origin, direction);
    // Assumed aim for a miss: the far end of the ray. A hit replaces it with the point struck.
    DesiredLookAtPosition = origin + direction * rayDistance;
    auto* physics = dynamic_cast<engine::PhysicsWorld*>(GetWorld().Plugged(engine::World::Slot::Physics));
    engine::RaycastHit hit;
    // On a miss the tool turns towards the ray's end but keeps its target position, and nothing is
    // painted.
    if (!physics || !physics->Raycast(origin, direction, rayDistance, hit, std::uint32_t(m_ToolLayer))) {
        PlayTool();
        return;
    }
    // Holds the tool off the surface along its normal: on a floor at height 0 with a distance of
    // 0.3, it hovers at 0.3.
    DesiredPosition = hit.point + hit.normal * m_ToolDistance;
    DesiredLookAtPosition = hit.point;
    PlayTool(hit);
}

void SprayTool::PlayTool(const engine::RaycastHit& PaintHit) {
    PlayAll(ToolThrowFx.Get());
    if (ToolApplyFx && !ToolApplyFx->IsEmitting()) ToolApplyFx->Play();
    // The negated normal points the brushes into the surface. Each call paints once with every
    // brush, so a held touch paints every frame.
    for (const engine::PaintBrush& brush : painters) brush.Paint(GetWorld(), PaintHit.point, -PaintHit.normal, 1.0f);
}

void SprayTool::PlayTool() {
    PlayAll(ToolThrowFx.Get());
    if (ToolApplyFx) ToolApplyFx->Stop();
}

void SprayTool::StopTool() {
    StopAll(ToolThrowFx.Get());
    if (ToolApplyFx) ToolApplyFx->Stop();
}

// Aims the resting tool along the camera's forward direction. Without a rest object the targets
// are left alone.
void SprayTool::MoveToolToDefaultPosition() {
    if (!DefaultPosition) return;
    const engine::Vec3 rest = DefaultPosition->GetTransform().Position();
    const engine::Vec3 forward = m_Camera ? m_Camera->GetTransform().Forward() : engine::kForward;
    DesiredLookAtPosition = rest + forward * rayDistance;
    DesiredPosition = rest;
}

void SprayTool::MoveAndLookTool() {
    engine::Transform& tool = Moved();
    // The exponential makes the easing independent of frame rate: with dampening 5, one step of
    // 0.2 seconds and two of 0.1 both leave about 37% of the distance. A negative dampening jumps
    // straight to the target, and zero holds the tool still.
    const float f = dampening < 0 ? 1.0f : 1.0f - std::exp(-dampening * Time().Delta());
    const engine::Vec3 look = DesiredLookAtPosition - tool.Position();
    // A look vector of almost no length has no direction to normalise, so the rotation is kept.
    if (glm::dot(look, look) > 1e-10f) {
        tool.SetRotation(glm::slerp(tool.Rotation(), engine::LookRotation(glm::normalize(look)), f));
    }
    tool.SetPosition(glm::mix(tool.Position(), DesiredPosition, f));
}

}  // namespace game

ENGINE_REGISTER(game::SprayTool)
