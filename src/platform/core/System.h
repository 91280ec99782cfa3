#pragma once
// An engine package that takes part in the frame: input, UI clicks, network, physics, audio, drawing. Each
// sits in its own slot of the world (World::Slot), and the world calls it at that slot's stage of
// World::RunFrame, never anywhere else; the engine assembly (platform/engine/Engine.h) is what
// plugs them in. A package implements the calls of its own stage and leaves the rest empty.
namespace engine {

class World;

class System {
public:
    virtual ~System() = default;
    // Input, Clicks and Net: first thing in the frame; input is sampled, clicks are handed out,
    // then finished network transfers deliver their results.
    virtual void BeginFrame(World&) {}
    // Physics, once per fixed step after the FixedUpdate hooks: move the simulation on...
    virtual void FixedStep(World&, float /*fixedSeconds*/) {}
    // ...then tell behaviours about the contacts of that step.
    virtual void ReportContacts(World&) {}
    // Audio and Draw, after LateUpdate, audio first; read-only towards the scene.
    virtual void Draw(World&) {}
};

}  // namespace engine
