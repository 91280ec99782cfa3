/*
 * Eases a model's rotation towards a drag target and steps a camera with the wheel, all in
 * FixedUpdate. The target is a committed angle (xEuler, yEuler) plus the current drag offset, and
 * smoothY and smoothZ follow it.
 */
#include "tools/RotateMobilePaint.h"

#include "tools/PointerInput.h"

#include "platform/core/Clock.h"
#include "platform/core/Schema.h"
#include "platform/core/Transform.h"

#include <algorithm>

namespace game {

void RotateMobilePaint::Describe(engine::Schema<RotateMobilePaint>& s) {
    s.Field("speed", &RotateMobilePaint::speed)
        .Field("camera", &RotateMobilePaint::camera)
        .Field("previous", &RotateMobilePaint::previous)
        .Field("differenceX", &RotateMobilePaint::differenceX)
        .Field("differenceZ", &RotateMobilePaint::differenceZ)
        .Field("xEuler", &RotateMobilePaint::xEuler)
        .Field("yEuler", &RotateMobilePaint::yEuler)
        .Field("smoothY", &RotateMobilePaint::smoothY)
        .Field("smoothZ", &RotateMobilePaint::smoothZ)
        .Field("lastPos", &RotateMobilePaint::lastPos)
        .Field("smooth", &RotateMobilePaint::smooth)
        .Field("i", &RotateMobilePaint::i);
}

void RotateMobilePaint::Start() {
    if (camera) smooth = camera->GetTransform().Position();
    const engine::Vec3 angles = GetTransform().EulerAngles();
    yEuler = angles.y;
    xEuler = angles.x;
    i = 0;
}

void RotateMobilePaint::FixedUpdate() {
    const engine::Input* input = engine::Input::Current();
    const float wheel = input ? input->ScrollDelta().y : 0.0f;
    engine::Transform& model = GetTransform();
    // The counter bounds the zoom: steps back need i of at least 1 and steps in stop at 8, each
    // moving the camera a quarter unit along the model's right axis.
    if (wheel < 0 && i >= 1) {
        if (camera) camera->GetTransform().SetPosition(camera->GetTransform().Position() + model.Right() / 4.0f);
        --i;
    } else if (wheel > 0 && i <= 7) {
        if (camera) camera->GetTransform().SetPosition(camera->GetTransform().Position() - model.Right() / 4.0f);
        ++i;
    }
    const engine::Vec2 at = input ? input->PointerPosition() : engine::Vec2(0, 0);
    // Commits the previous drag before a new one starts. A 50 pixel drag to the right leaves
    // differenceX at 10; the next press adds 10 to yEuler, and the block below resets the offset
    // to 0, so the target does not jump.
    if (input && input->GetPointerButtonDown(1)) {
        previous = {at.x, at.y, 0};
        xEuler -= differenceZ;
        yEuler += differenceX;
    }
    if (input && input->GetPointerButton(1)) {
        differenceX = (at.x - previous.x) / 5.0f;
        differenceZ = (at.y - previous.y) / 5.0f;
    }
    const float f = Time().FixedDelta() * speed;
    smoothY += (yEuler + differenceX - smoothY) * f;
    smoothZ += (xEuler - differenceZ - smoothZ) * f;
    // Only the applied tilt is limited; smoothZ itself can run past the range.
    model.SetEulerAngles({0, smoothY, std::clamp(smoothZ, -10.0f, 40.0f)});
}

}  // namespace game

ENGINE_REGISTER(game::RotateMobilePaint)
