#pragma once
// Tweens: small behaviours that move their own object while they run. Every one of them derives
// from Tween, which is how the renderer's static batcher knows to leave their subtrees unmerged.
//
// Rules they keep:
//  - ScaleTween (a pulse of the object's scale, for widgets) plays in unscaled time, so it goes
//    on while the game is paused;
//  - PositionTween, RotationTween (PoseTween.h) and SplineMover (SplineMover.h) move machinery
//    in game time: a paused game (time scale 0) holds them where they are;
//  - a tween only touches its own object's transform, and only while it runs (enabled, object
//    active in the hierarchy).
#include "platform/core/Behaviour.h"

namespace engine {

class Tween : public Behaviour {};

}  // namespace engine
