#pragma once
// The spin of a tool's head (the scraper's disc, the polisher's pad): a steady 1000 degrees a
// second while the tool plays, dying away smoothly once it stops. The two tools differ only in
// the axis their head turns about.
#include "platform/core/Behaviour.h"
#include "platform/core/Clock.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

namespace game {

class SpinningHead : public engine::Behaviour {
public:
    bool IsPlaying = false;
    engine::Ref<engine::GameObject> Rotator;
    float t = 0;  // degrees this frame

    void Play() { IsPlaying = true; }
    void Stop() { IsPlaying = false; }

    template <typename T>
    static void DescribeHead(auto& s) {
        s.Field("IsPlaying", &T::IsPlaying).Field("Rotator", &T::Rotator).Field("t", &T::t).Method("Play", &T::Play).Method("Stop", &T::Stop);
    }

protected:
    // One frame: the step follows the tool, and the head turns about its own LOCALAXIS.
    void Spin(const engine::Vec3& localAxis) {
        const float seconds = Time().Delta();
        t = IsPlaying ? seconds * 1000.0f : t + (0.0f - t) * seconds;
        if (!Rotator) return;
        engine::Transform& head = Rotator->GetTransform();
        head.SetLocalRotation(head.LocalRotation() * glm::angleAxis(glm::radians(t), localAxis));
    }
};

}  // namespace game
