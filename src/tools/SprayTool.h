#pragma once
// A hand tool that paints: while it plays it follows the first finger, aiming a ray from the main
// camera through it; on the body it stands off along the surface normal, sprays, and paints one
// stroke per brush at the hit each frame; in the air it only sprays. Stopped, it goes back to its
// rest position beside the camera. Its motion eases at a frame-rate-independent rate.
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/SchemaFwd.h"
#include "platform/paint/Paint.h"
#include "platform/render/Render.h"

#include <vector>

namespace engine {
struct RaycastHit;
}

namespace game {

class SprayTool final : public engine::Behaviour {
public:
    static void Describe(engine::Schema<SprayTool>& s);

    bool isPlaying = false;
    engine::Ref<engine::GameObject> m_Camera;
    engine::Ref<engine::GameObject> Tool;
    engine::Ref<engine::ParticleSystem> ToolThrowFx;
    engine::Ref<engine::ParticleSystem> ToolApplyFx;
    std::vector<engine::PaintBrush> painters;
    int m_ToolLayer = ~0;  // layer mask of what the aiming ray hits
    float m_ToolDistance = 0.3f;
    float rayDistance = 20;
    engine::Ref<engine::GameObject> DefaultPosition;
    bool byDefault = false;
    float dampening = 10;
    engine::Vec3 DesiredPosition{0, 0, 0};
    engine::Vec3 DesiredLookAtPosition{0, 0, 1};

    bool IsPlaying() const { return isPlaying; }
    void SetIsPlaying(bool playing) { isPlaying = playing; }
    float Dampening() const { return dampening; }
    void SetDampening(float value) { dampening = value; }

    void Start() override;
    void Update() override;

    void GetHit(engine::Vec2 screenPoint);
    void PlayTool(const engine::RaycastHit& PaintHit);
    void PlayTool();
    void StopTool();
    void MoveToolToDefaultPosition();
    void MoveAndLookTool();

private:
    engine::Transform& Moved() const;
};

}  // namespace game
