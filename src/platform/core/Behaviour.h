#pragma once
// A behaviour is a component the engine calls at fixed moments. It runs while it is enabled and
// its object is active in the hierarchy. Hooks, all optional:
//   Awake      once, the first time its object is active in the hierarchy
//   OnEnable   each time it starts running;  OnDisable  each time it stops (and before OnDestroy)
//   Start      once, in the Start phase of the first frame after it first runs
//   Update / LateUpdate  every frame;  FixedUpdate  every fixed step (none while time is paused)
//   OnTrigger*, OnCollisionEnter  from physics, after the fixed step
//   OnDestroy  at its destruction, if it was ever awoken
// Delayed calls (Invoke) name a method registered in the type's Schema, wait scaled time, survive
// disabling and deactivation, and die with the behaviour. Routines stop when the object is
// deactivated or destroyed, or by handle; disabling the behaviour alone does not stop them.
#include "platform/core/Component.h"
#include "platform/core/Routine.h"

#include <string_view>

namespace engine {

class Clock;
class Collider;
struct Collision;

class Behaviour : public Component {
public:
    Behaviour() = default;
    // A copy starts a fresh life: not awoken, not started, not running; `enabled` is copied.
    Behaviour(const Behaviour& other) : Component(other), enabled_(other.enabled_) {}
    Behaviour& operator=(const Behaviour&) { return *this; }

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, its object active in the hierarchy, and not destroyed.
    bool Runs() const { return running_; }
    bool Started() const { return started_; }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnApplicationPause(bool) {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

protected:
    Clock& Time() const;

    // Calls the registered method METHOD after SECONDS of scaled time. An unknown name is logged
    // here, at the call, not when it would have fired.
    void Invoke(std::string_view method, float seconds);
    void CancelInvoke(std::string_view method);
    void CancelInvoke();
    bool IsInvoking(std::string_view method) const;

    // Runs ROUTINE at once up to its first wait. Refused (logged, empty handle) when the object is
    // not active in the hierarchy.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& routine);
    void StopAllRoutines();

private:
    friend class World;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool running_ = false;
};

namespace hook {
inline constexpr unsigned kUpdate = 1u << 0;
inline constexpr unsigned kLateUpdate = 1u << 1;
inline constexpr unsigned kFixedUpdate = 1u << 2;
}  // namespace hook

// Which per-frame hooks T overrides, so the frame loop skips the empty ones. A hook T declares
// out of reach (private) is counted as overridden.
template <typename T>
constexpr unsigned OverriddenHooks() {
    if constexpr (!std::is_base_of_v<Behaviour, T>) {
        return 0;
    } else {
        unsigned mask = 0;
        if constexpr (requires { &T::Update; }) {
            if (!std::is_same_v<decltype(&T::Update), void (Behaviour::*)()>) mask |= hook::kUpdate;
        } else {
            mask |= hook::kUpdate;
        }
        if constexpr (requires { &T::LateUpdate; }) {
            if (!std::is_same_v<decltype(&T::LateUpdate), void (Behaviour::*)()>) mask |= hook::kLateUpdate;
        } else {
            mask |= hook::kLateUpdate;
        }
        if constexpr (requires { &T::FixedUpdate; }) {
            if (!std::is_same_v<decltype(&T::FixedUpdate), void (Behaviour::*)()>) mask |= hook::kFixedUpdate;
        } else {
            mask |= hook::kFixedUpdate;
        }
        return mask;
    }
}

template <typename T>
const ComponentOps& OpsOf() {
    static const ComponentOps ops{
        [] {
            if constexpr (std::is_copy_constructible_v<T>) {
                return +[](const Component& c) -> std::unique_ptr<Component> {
                    return std::make_unique<T>(static_cast<const T&>(c));
                };
            } else {
                return static_cast<std::unique_ptr<Component> (*)(const Component&)>(nullptr);
            }
        }(),
        OverriddenHooks<T>()};
    return ops;
}

}  // namespace engine
