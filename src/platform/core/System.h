#pragma once
// An engine package that takes part in the frame (input, physics, drawing). The world calls its
// systems in the order they were added, at the three places of the frame that belong to them.
namespace engine {

class World;

class System {
public:
    virtual ~System() = default;
    // Before anything else in the frame: sample input.
    virtual void BeginFrame(World&) {}
    // After the FixedUpdate hooks of each fixed step: step, then report contacts to behaviours.
    virtual void FixedStep(World&, float /*fixedSeconds*/) {}
    // After LateUpdate; read-only.
    virtual void Draw(World&) {}
};

}  // namespace engine
