#pragma once
// The shops' moving parts: a tween that carries its object between two local poses and can be
// played either way, as the tyre shop drives its gear and wheel tools in and out. The shop only
// enables, disables and starts them; where a part goes and how fast is content.
//  - `phase` 0 is `from`, 1 is `to`; a play runs at 1 / `seconds` a second of game time (so a
//    paused game holds the parts) and stops at its end, unless `loop` starts it over from the far
//    end, as a spinning tool does;
//  - a play does not jump: playing back from halfway takes half the time;
//  - a disabled tween holds its object where it is and keeps its direction for the next enable.
// PositionTween moves the local position, RotationTween the local Euler angles.
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/SchemaFwd.h"

namespace game {

class StationTween : public engine::Behaviour {
public:
    engine::Vec3 from{0, 0, 0};
    engine::Vec3 to{0, 0, 0};
    float seconds = 1;
    bool loop = false;

    void Update() override;

    void PlayForward();
    void PlayReverse();
    float Phase() const { return phase_; }
    // +1 forward, -1 in reverse, 0 at rest.
    int Direction() const { return direction_; }

protected:
    template <typename T>
    static void DescribeTween(engine::Schema<T>& s);
    virtual void Apply(const engine::Vec3& value) = 0;

private:
    float phase_ = 0;
    int direction_ = 0;
};

template <typename T>
void StationTween::DescribeTween(engine::Schema<T>& s) {
    s.Field("from", &StationTween::from)
        .Field("to", &StationTween::to)
        .Field("seconds", &StationTween::seconds)
        .Field("loop", &StationTween::loop)
        .Method("PlayForward", &StationTween::PlayForward)
        .Method("PlayReverse", &StationTween::PlayReverse);
}

class PositionTween final : public StationTween {
public:
    static void Describe(engine::Schema<PositionTween>& s);

protected:
    void Apply(const engine::Vec3& value) override;
};

class RotationTween final : public StationTween {
public:
    static void Describe(engine::Schema<RotationTween>& s);

protected:
    void Apply(const engine::Vec3& value) override;
};

}  // namespace game
