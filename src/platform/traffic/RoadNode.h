#pragma once
// Traffic: one node of the road network, a point on a road's centre line. Nodes chain along a road
// through `previousNode` and `nextNode`; a node at a crossing also names the nodes of the crossing
// road it joins (`branches`). Each node carries a small trigger sphere on a layer of its own, so a
// spawner finds the nodes near a point by a physics overlap.
//
// Rules it keeps:
//   - `width` is the lane offset: a car keeps that far to the right of the centre line on a
//     two-way road ("TwoWay"); any other mode is one way, along the `nextNode` links.
//   - Every node in the scene is listed in `All()` while it is awake and active, in the order
//     they woke; walkers pick their goals from it.
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

#include <string>
#include <vector>

namespace engine {

template <typename T>
class Schema;

class RoadNode final : public Behaviour {
public:
    static void Describe(Schema<RoadNode>& s);

    Ref<Transform> previousNode;
    Ref<Transform> nextNode;
    std::vector<Ref<Transform>> branches;
    float width = 3.5f;
    std::string mode = "TwoWay";

    bool TwoWay() const { return mode == "TwoWay"; }
    // The node's neighbour along the chain in the way a car on it travels: towards `nextNode` when
    // FORWARD, else towards `previousNode`.
    RoadNode* Along(bool forward) const;

    static const std::vector<RoadNode*>& All();

    void OnEnable() override;
    void OnDisable() override;
};

// The road node on TRANSFORM's object, or null.
RoadNode* NodeOf(const Ref<Transform>& transform);

}  // namespace engine
