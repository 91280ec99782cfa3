/*
 * Spends each frame's walking distance along the legs between the points, with next_ as the index
 * of the point being walked to. Point positions are read afresh each frame, so a point that moves
 * is followed.
 */
#include "platform/tween/SplineMover.h"

#include "platform/core/Schema.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"

namespace engine {

void SplineMover::Describe(Schema<SplineMover>& s) {
    s.Field("points", &SplineMover::points)
        .Field("speed", &SplineMover::speed)
        .Field("paused", &SplineMover::paused)
        .Method("Pause", &SplineMover::Pause)
        .Method("Resume", &SplineMover::Resume);
}

void SplineMover::Start() {
    next_ = 0;
    // Without a first point next_ stays 0, and the walk begins where the object stands.
    if (!points.empty() && points[0]) {
        GetTransform().SetPosition(points[0]->GetTransform().Position());
        next_ = 1;
    }
}

void SplineMover::Update() {
    if (paused) return;
    float left = speed * GetWorld().Time().Delta();
    Transform& self = GetTransform();
    // One frame may pass several points: with 3 metres left and a leg of 1, it lands on the point
    // and walks 2 into the next leg.
    while (left > 0 && next_ < points.size()) {
        if (!points[next_]) {
            ++next_;  // a point that went away is skipped, not walked to
            continue;
        }
        const Vec3 here = self.Position();
        const Vec3 target = points[next_]->GetTransform().Position();
        const Vec3 leg = target - here;
        const float length = glm::length(leg);
        // A leg of no length ends here too, so the division below never meets 0.
        if (length <= left) {
            self.SetPosition(target);
            left -= length;
            ++next_;
            continue;
        }
        self.SetPosition(here + leg * (left / length));
        // The target is taken at the object's own height to keep it level; a straight climb has no
        // heading, so the old one stays.
        if (glm::length(Vec3(leg.x, 0, leg.z)) > 1e-4f) self.LookAt(Vec3(target.x, here.y, target.z));
        left = 0;
    }
}

}  // namespace engine

ENGINE_REGISTER(engine::SplineMover)
