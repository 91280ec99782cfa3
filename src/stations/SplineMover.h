#pragma once
// Walks its object along a path: the positions of the `points` objects in order, at `speed`
// metres a second of game time, facing the way it goes. The workshop's mechanic walks this way
// and stops wherever he is told to pause, for as long as it takes; he goes on from the same spot
// on a resume. The path is straight legs between the points; at the last point he stays.
// Starting (the first frame it runs) puts the object on the first point.
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/SchemaFwd.h"

#include <cstddef>
#include <vector>

namespace game {

class SplineMover final : public engine::Behaviour {
public:
    static void Describe(engine::Schema<SplineMover>& s);

    std::vector<engine::Ref<engine::GameObject>> points;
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

}  // namespace game
