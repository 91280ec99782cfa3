#pragma once
// The autopilot's hand in the paint view: one finger swept over the body in rows, and two fingers
// that turn the inspection camera when a sweep stops gaining. Where the body is on the screen is
// found the way the tool finds it, by aiming rays through a coarse grid of screen points (a few
// each frame, so a frame stays cheap); how far the job has come is the coverage tracker's average.
// It writes only fingers, through BotInput, and never reads a level's authored answers.
#include "platform/core/Math.h"

#include <cstdint>
#include <vector>

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace game {
class OrbitCamera;
class PaintableProgressDisplay;
}  // namespace game

namespace autopilot {

class BotInput;

struct SweepSettings {
    float probeStepPx = 40;   // the grid the body is looked for on
    int probesPerFrame = 24;  // rays aimed a frame while looking
    float rowStepPx = 20;     // between swept rows
    float strideStepPx = 20;  // the finger's travel a frame along a row
    int passesPerView = 3;    // sweeps of one view at most before the camera turns
    float stallShare = 0.2f;  // a sweep gaining under this share of the view's first one has stalled
    float stallGain = 0.002f; // and so has one gaining under this much coverage
    float turnDegrees = 90;   // what one turn of the camera aims for
    float tiltDegrees = 30;   // the pitch change after every full round
    float dragStepPx = 30;    // two-finger travel a frame
    int settleFrames = 40;    // at most, for the camera to ease into the new view
};

class PaintSweep {
public:
    enum class Phase { Waiting, Looking, Sweeping, Turning, Settling, Done };

    explicit PaintSweep(SweepSettings settings = {}) : settings_(settings) {}

    // This frame's fingers. True once the tracker's test holds (the job is done; fingers are up).
    bool Step(engine::World& world, BotInput& input);

    Phase CurrentPhase() const { return phase_; }
    // The tracker's average when last read, and how many views and sweeps it took so far.
    float Coverage() const { return coverage_; }
    int Views() const { return views_; }
    int Sweeps() const { return sweeps_; }
    // Nothing of the body was found in the last view looked at; or in any view so far.
    bool LostBody() const { return lost_; }
    bool NeverFound() const { return !found_; }

private:
    struct Row {
        float minX = 1e9f, maxX = -1e9f;
        bool Hit() const { return minX <= maxX; }
    };

    void Look(engine::World& world, const engine::GameObject& body);
    void PlanSweep();
    void SweepFrame(BotInput& input);
    void EndSweep(BotInput& input);
    void BeginTurn(const game::OrbitCamera& orbit);
    void TurnFrame(engine::World& world, BotInput& input, const game::OrbitCamera& orbit);
    engine::Vec2 DragStart(engine::World& world) const;
    void LiftAll(BotInput& input);

    SweepSettings settings_;
    Phase phase_ = Phase::Waiting;
    float coverage_ = 0;
    int views_ = 0;
    int sweeps_ = 0;
    bool lost_ = false;
    bool found_ = false;

    // Looking: the probe grid, row by row.
    std::vector<Row> rows_;
    int probe_ = 0;

    // Sweeping: the finger's path and where along it the finger is.
    std::vector<engine::Vec2> path_;
    std::size_t leg_ = 0;
    engine::Vec2 finger_{0, 0};
    bool down_ = false;
    int viewSweeps_ = 0;
    float viewFirstGain_ = 0;
    float sweepStart_ = 0;

    // Turning: which way, how far, and the fingers' place.
    int turns_ = 0;
    bool tilting_ = false;
    float turnFrom_ = 0;
    float turnAim_ = 0;
    float tiltSign_ = 1;
    engine::Vec2 drag_{0, 0};
    bool dragging_ = false;
    int turnFrames_ = 0;
    int settle_ = 0;
};

}  // namespace autopilot
