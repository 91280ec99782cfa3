#include "autopilot/PaintSweep.h"

#include "autopilot/BotInput.h"
#include "level/LevelManger.h"
#include "tools/OrbitCamera.h"
#include "tools/PaintProperties.h"
#include "tools/PaintableProgressDisplay.h"
#include "tools/SprayTool.h"
#include "tools/ToolPositioner.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/Physics.h"
#include "platform/render/Render.h"
#include "platform/ui/Layout.h"
#include "platform/ui/UiInput.h"

#include <algorithm>
#include <cmath>

namespace autopilot {
namespace {

constexpr float kScreenW = 1280, kScreenH = 720;
constexpr int kSweepFinger = 0, kSecondFinger = 1;
// Turning drags keep this far from the screen's edges; a drag that would cross it lifts and starts again.
constexpr float kDragMargin = 120;
// A turn that has not got its way in this many frames (a pitch at its limit) ends anyway.
constexpr int kTurnFrames = 240;
constexpr int kMinSettleFrames = 8;

game::PaintableProgressDisplay* Tracker(const engine::GameObject& body) {
    const auto* paint = body.GetComponent<game::PaintProperties>();
    return paint ? paint->progressDisplay.Get() : nullptr;
}

bool Done(const game::PaintableProgressDisplay& tracker) {
    return tracker.IsConditionSatisfy || tracker.singleCall || tracker.isDone;
}

bool Within(const engine::GameObject* object, const engine::GameObject& root) {
    for (const engine::Transform* t = object ? &object->GetTransform() : nullptr; t; t = t->Parent()) {
        if (&t->GetGameObject() == &root) return true;
    }
    return false;
}

// A finger at AT presses nothing of the HUD: no widget is there, or only the camera's touch pad
// or a picture that takes no press.
bool FreeOfUi(engine::World& world, engine::Vec2 at, const engine::GameObject* pad) {
    const engine::UiHit hit = engine::RaycastUi(world, at);
    if (!hit || hit.object == pad) return true;
    if (engine::UiInput::PressTarget(*hit.object)) return false;
    const engine::Component* drag = engine::UiInput::DragTarget(*hit.object);
    return !drag || &drag->GetGameObject() == pad;
}

// The touch pad takes a two-finger drag started at AT.
bool OnPad(engine::World& world, engine::Vec2 at, const engine::GameObject* pad) {
    const engine::UiHit hit = engine::RaycastUi(world, at);
    if (!hit || !pad) return false;
    const engine::Component* drag = engine::UiInput::DragTarget(*hit.object);
    return hit.object == pad || (drag && &drag->GetGameObject() == pad);
}

float AngleGone(float from, float now) { return std::abs(now - from); }

}  // namespace

bool PaintSweep::Step(engine::World& world, BotInput& input) {
    const game::LevelManger* driver = game::LevelManger::instance;
    engine::GameObject* body = driver ? driver->paintVehicle.Get() : nullptr;
    game::PaintableProgressDisplay* tracker = body ? Tracker(*body) : nullptr;
    if (phase_ == Phase::Done) return true;
    if (tracker && Done(*tracker)) {
        LiftAll(input);
        phase_ = Phase::Done;
        return true;
    }
    const game::ToolPositioner* router = game::ToolPositioner::Instance(world);
    const game::OrbitCamera* orbit = router ? router->Cam.Get() : nullptr;
    // The tools are out, the inspection camera is the one looking, and the tracker has taken its
    // start: only then does a finger count.
    const bool ready = tracker && tracker->Enabled() && tracker->AllRegistered && orbit && driver->paintCamera &&
                       driver->paintCamera->ActiveInHierarchy() && driver->PaintSprey &&
                       driver->PaintSprey->ActiveInHierarchy();
    if (!ready) {
        LiftAll(input);
        if (phase_ != Phase::Waiting) phase_ = Phase::Waiting;
        return false;
    }
    coverage_ = tracker->sumRatio;

    switch (phase_) {
        case Phase::Waiting:
            rows_.clear();
            probe_ = 0;
            phase_ = Phase::Looking;
            [[fallthrough]];
        case Phase::Looking:
            Look(world, *body);
            break;
        case Phase::Sweeping: SweepFrame(input); break;
        case Phase::Turning:
            if (turnFrames_ == 0) BeginTurn(*orbit);
            TurnFrame(world, input, *orbit);
            break;
        case Phase::Settling:
            ++settle_;
            if (settle_ >= settings_.settleFrames ||
                (settle_ >= kMinSettleFrames && std::abs(orbit->currentYaw - orbit->yaw) < 1 &&
                 std::abs(orbit->currentPitch - orbit->pitch) < 1)) {
                ++views_;
                rows_.clear();
                probe_ = 0;
                phase_ = Phase::Looking;
            }
            break;
        case Phase::Done: break;
    }
    return false;
}

// A few rays a frame through the probe grid, aimed as the tool in hand aims its own.
void PaintSweep::Look(engine::World& world, const engine::GameObject& body) {
    const int cols = static_cast<int>(kScreenW / settings_.probeStepPx);
    const int lines = static_cast<int>(kScreenH / settings_.probeStepPx);
    if (rows_.empty()) rows_.assign(static_cast<std::size_t>(lines), Row{});
    // The inspection camera's own (the view the tool aims through); looking it up among every
    // object of the world would cost more than the rays.
    const game::LevelManger* driver = game::LevelManger::instance;
    engine::Camera* camera = driver && driver->paintCamera ? driver->paintCamera->GetComponentInChildren<engine::Camera>() : nullptr;
    auto* physics = dynamic_cast<engine::PhysicsWorld*>(world.Plugged(engine::World::Slot::Physics));
    const game::ToolPositioner* router = game::ToolPositioner::Instance(world);
    const game::SprayTool* tool = router && router->ToolOperation
                                      ? router->ToolOperation->GetGameObject().GetComponentInChildren<game::SprayTool>()
                                      : nullptr;
    const std::uint32_t mask = tool ? std::uint32_t(tool->m_ToolLayer) : ~0u;
    const float reach = tool ? tool->rayDistance : 20.0f;
    const engine::GameObject* pad = router && router->m_TouchPad ? &router->m_TouchPad->GetGameObject() : nullptr;
    for (int n = 0; n < settings_.probesPerFrame && probe_ < cols * lines; ++n, ++probe_) {
        if (!camera || !physics) continue;
        const int col = probe_ % cols, line = probe_ / cols;
        const engine::Vec2 at((col + 0.5f) * settings_.probeStepPx, (line + 0.5f) * settings_.probeStepPx);
        engine::Vec3 origin, direction;
        camera->ScreenPointToRay(at, origin, direction);
        engine::RaycastHit hit;
        if (physics->Raycast(origin, direction, reach, hit, mask) && Within(hit.object, body) && FreeOfUi(world, at, pad)) {
            Row& row = rows_[static_cast<std::size_t>(line)];
            row.minX = std::min(row.minX, at.x);
            row.maxX = std::max(row.maxX, at.x);
        }
    }
    if (probe_ < cols * lines) return;
    PlanSweep();
    viewSweeps_ = 0;
    viewFirstGain_ = 0;
    if (path_.empty()) {
        lost_ = true;
        phase_ = Phase::Turning;
        turnFrames_ = 0;
        return;
    }
    lost_ = false;
    found_ = true;
    phase_ = Phase::Sweeping;
}

// Rows RowStep apart over what the probes hit, each as wide as the probe rows beside it, walked
// back and forth as one stroke.
void PaintSweep::PlanSweep() {
    path_.clear();
    leg_ = 0;
    const float step = settings_.probeStepPx;
    int first = -1, last = -1;
    for (int line = 0; line < static_cast<int>(rows_.size()); ++line) {
        if (!rows_[static_cast<std::size_t>(line)].Hit()) continue;
        if (first < 0) first = line;
        last = line;
    }
    if (first < 0) return;
    const float top = (last + 1) * step, bottom = first * step;
    bool rightwards = true;
    for (float y = bottom + settings_.rowStepPx * 0.5f; y < top; y += settings_.rowStepPx) {
        Row span;
        for (int line = first; line <= last; ++line) {
            const Row& row = rows_[static_cast<std::size_t>(line)];
            if (row.Hit() && std::abs((line + 0.5f) * step - y) <= step) {
                span.minX = std::min(span.minX, row.minX);
                span.maxX = std::max(span.maxX, row.maxX);
            }
        }
        if (!span.Hit()) continue;
        const float left = std::max(1.0f, span.minX - step * 0.5f);
        const float right = std::min(kScreenW - 1, span.maxX + step * 0.5f);
        path_.emplace_back(rightwards ? left : right, y);
        path_.emplace_back(rightwards ? right : left, y);
        rightwards = !rightwards;
    }
}

void PaintSweep::SweepFrame(BotInput& input) {
    if (!down_) {
        finger_ = path_.front();
        leg_ = 1;
        input.TouchDown(kSweepFinger, finger_);
        down_ = true;
        sweepStart_ = coverage_;
        ++viewSweeps_;
        ++sweeps_;
        return;
    }
    if (leg_ >= path_.size()) {
        EndSweep(input);
        return;
    }
    const engine::Vec2 to = path_[leg_];
    const engine::Vec2 way = to - finger_;
    const float left = glm::length(way);
    if (left <= settings_.strideStepPx) {
        finger_ = to;
        ++leg_;
    } else {
        finger_ += way * (settings_.strideStepPx / left);
    }
    input.TouchMove(kSweepFinger, finger_);
}

// The finger comes up; the view is swept again while it still gains, else the camera turns.
void PaintSweep::EndSweep(BotInput& input) {
    input.TouchUp(kSweepFinger);
    down_ = false;
    const float gain = std::abs(coverage_ - sweepStart_);
    if (viewSweeps_ == 1) viewFirstGain_ = gain;
    const bool stalled = gain < settings_.stallGain || (viewSweeps_ > 1 && gain < settings_.stallShare * viewFirstGain_) ||
                         viewSweeps_ >= settings_.passesPerView;
    leg_ = 0;
    if (!stalled) return;  // the same path once more
    phase_ = Phase::Turning;
    turnFrames_ = 0;
}

// Every fourth turn tilts the camera instead (alternately up and down), so the roof and the sills
// come into view once the sides have been swept round.
void PaintSweep::BeginTurn(const game::OrbitCamera& orbit) {
    ++turns_;
    tilting_ = turns_ % 4 == 0;
    turnFrom_ = tilting_ ? orbit.pitch : orbit.yaw;
    turnAim_ = tilting_ ? settings_.tiltDegrees : settings_.turnDegrees;
    if (tilting_) {
        const float aimed = orbit.pitch + tiltSign_ * turnAim_;
        if (aimed > orbit.pitchMax || aimed < orbit.pitchMin) tiltSign_ = -tiltSign_;
    }
    dragging_ = false;
    turnFrames_ = 1;
}

// Where a turning drag begins: at the side it moves away from, on the touch pad.
engine::Vec2 PaintSweep::DragStart(engine::World& world) const {
    const game::ToolPositioner* router = game::ToolPositioner::Instance(world);
    const engine::GameObject* pad = router && router->m_TouchPad ? &router->m_TouchPad->GetGameObject() : nullptr;
    const float across[] = {0, -60, 60, -120, 120};
    for (const float off : across) {
        const engine::Vec2 at = tilting_ ? engine::Vec2(kScreenW * 0.5f + off, tiltSign_ > 0 ? kDragMargin : kScreenH - kDragMargin)
                                         : engine::Vec2(kScreenW - kDragMargin, kScreenH * 0.5f + off);
        if (OnPad(world, at, pad)) return at;
    }
    return tilting_ ? engine::Vec2(kScreenW * 0.5f, tiltSign_ > 0 ? kDragMargin : kScreenH - kDragMargin)
                    : engine::Vec2(kScreenW - kDragMargin, kScreenH * 0.5f);
}

void PaintSweep::TurnFrame(engine::World& world, BotInput& input, const game::OrbitCamera& orbit) {
    ++turnFrames_;
    const float gone = AngleGone(turnFrom_, tilting_ ? orbit.pitch : orbit.yaw);
    if (gone >= turnAim_ || turnFrames_ > kTurnFrames) {
        if (turnFrames_ > kTurnFrames && tilting_) tiltSign_ = -tiltSign_;
        LiftAll(input);
        turnFrames_ = 0;
        settle_ = 0;
        phase_ = Phase::Settling;
        return;
    }
    if (!dragging_) {
        drag_ = DragStart(world);
        input.TouchDown(kSweepFinger, drag_);
        input.TouchDown(kSecondFinger, drag_);
        dragging_ = true;
        return;
    }
    const engine::Vec2 next = drag_ + (tilting_ ? engine::Vec2(0, tiltSign_ * settings_.dragStepPx)
                                                : engine::Vec2(-settings_.dragStepPx, 0));
    if (next.x < kDragMargin || next.y < kDragMargin || next.y > kScreenH - kDragMargin) {
        LiftAll(input);  // out of room: the next frame puts the fingers down again at the start
        return;
    }
    drag_ = next;
    input.TouchMove(kSweepFinger, drag_);
    input.TouchMove(kSecondFinger, drag_);
}

void PaintSweep::LiftAll(BotInput& input) {
    if (input.Touching(kSweepFinger)) input.TouchUp(kSweepFinger);
    if (input.Touching(kSecondFinger)) input.TouchUp(kSecondFinger);
    down_ = false;
    dragging_ = false;
    if (phase_ == Phase::Sweeping) leg_ = 0;
}

}  // namespace autopilot
