/*
 * Lists the enabled road nodes in one list shared by the process and follows a node's chain links
 * to its neighbours, where a missing transform or a target without a RoadNode comes back as null.
 */
#include "platform/traffic/RoadNode.h"

#include "platform/core/GameObject.h"
#include "platform/core/Schema.h"

#include <algorithm>

namespace engine {
namespace {

std::vector<RoadNode*>& Registry() {
    static std::vector<RoadNode*> nodes;
    return nodes;
}

}  // namespace

void RoadNode::Describe(Schema<RoadNode>& s) {
    s.Field("previousNode", &RoadNode::previousNode)
        .Field("nextNode", &RoadNode::nextNode)
        .Field("branches", &RoadNode::branches)
        .Field("width", &RoadNode::width)
        .Field("mode", &RoadNode::mode);
}

RoadNode* NodeOf(const Ref<Transform>& transform) {
    Transform* t = transform.Get();
    return t ? t->GetGameObject().GetComponent<RoadNode>() : nullptr;
}

RoadNode* RoadNode::Along(bool forward) const { return NodeOf(forward ? nextNode : previousNode); }

// This is the live list, not a copy, so enabling or disabling a node while walking it can
// invalidate the iteration.
const std::vector<RoadNode*>& RoadNode::All() { return Registry(); }

void RoadNode::OnEnable() {
    std::vector<RoadNode*>& nodes = Registry();
    if (std::find(nodes.begin(), nodes.end(), this) == nodes.end()) nodes.push_back(this);
}

void RoadNode::OnDisable() {
    std::vector<RoadNode*>& nodes = Registry();
    nodes.erase(std::remove(nodes.begin(), nodes.end(), this), nodes.end());
}

}  // namespace engine

ENGINE_REGISTER(engine::RoadNode)
