#pragma once
// The path follower: walks its object along a path, the positions of the `points` objects in
// order, at `speed` metres a second of game time (a paused game holds it), facing the way it goes.
// Paused, it stops wherever it is for as long as it takes, and goes on from the same spot on a
// resume. The path is straight legs between the points; at the last point it stays.
// Starting (the first frame it runs) puts the object on the first point.
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/SchemaFwd.h"
#include "platform/tween/Tween.h"

#include <cstddef>
#include <vector>

namespace engine {

class SplineMover final : public Tween {
public:
    static void Describe(Schema<SplineMover>& s);

    std::vector<Ref<GameObject>> points;
    float speed = 1.5f;
    bool paused = false;

    void Start() override;
    void Update() override;

    void Pause() { paused = true; }
    void Resume() { paused = false; }
    // The point being walked to; points.size() once the walk is over.
    std::size_t NextPoint() const { return next_; }

private:
    std::size_t next_ = 0;
};

}  // namespace engine
