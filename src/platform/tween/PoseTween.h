#pragma once
// Tweens between two local poses that can be played either way, as machinery that drives a part
// in, out and back again. Whoever uses them only enables, disables and plays them; where a part
// goes and how fast is content.
//  - `phase` 0 is `from`, 1 is `to`; a play runs at 1 / `seconds` a second of game time (so a
//    paused game holds the part) and stops at its end, unless `loop` starts it over from the far
//    end, as a spinning part does;
//  - a play does not jump: playing back from halfway takes half the time;
//  - `pingPong` turns a play back at either end instead, for good: a part that sweeps to and fro;
//  - a disabled tween holds its object where it is and keeps its direction for the next enable;
//    with `playOnEnable`, enabling one at rest plays it forward from `from`, so whoever only
//    switches a part on and off gets it moving.
// PositionTween moves the local position, RotationTween the local Euler angles.
#include "platform/core/Math.h"
#include "platform/core/SchemaFwd.h"
#include "platform/tween/Tween.h"

namespace engine {

class PoseTween : public Tween {
public:
    Vec3 from{0, 0, 0};
    Vec3 to{0, 0, 0};
    float seconds = 1;
    bool loop = false;
    bool pingPong = false;
    bool playOnEnable = false;

    void OnEnable() override;
    void Update() override;

    void PlayForward();
    void PlayReverse();
    float Phase() const { return phase_; }
    // +1 forward, -1 in reverse, 0 at rest.
    int Direction() const { return direction_; }

protected:
    template <typename T>
    static void DescribeTween(Schema<T>& s);
    virtual void Apply(const Vec3& value) = 0;

private:
    float phase_ = 0;
    int direction_ = 0;
};

template <typename T>
void PoseTween::DescribeTween(Schema<T>& s) {
    s.Field("from", &PoseTween::from)
        .Field("to", &PoseTween::to)
        .Field("seconds", &PoseTween::seconds)
        .Field("loop", &PoseTween::loop)
        .Field("pingPong", &PoseTween::pingPong)
        .Field("playOnEnable", &PoseTween::playOnEnable)
        .Method("PlayForward", &PoseTween::PlayForward)
        .Method("PlayReverse", &PoseTween::PlayReverse);
}

class PositionTween final : public PoseTween {
public:
    static void Describe(Schema<PositionTween>& s);

protected:
    void Apply(const Vec3& value) override;
};

class RotationTween final : public PoseTween {
public:
    static void Describe(Schema<RotationTween>& s);

protected:
    void Apply(const Vec3& value) override;
};

}  // namespace engine
