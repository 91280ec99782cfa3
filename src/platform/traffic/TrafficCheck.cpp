/*
 * Reads a scene's traffic set-up and returns its mistakes as text lines, changing nothing in the
 * world. The controllers are gone through first, because the road material found there decides
 * which meshes count as road surface. Those surfaces are gathered once, then each node has its
 * links tested and after them its position. An empty result means that none of these tests found a
 * problem.
 */
#include "platform/traffic/TrafficCheck.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Render.h"
#include "platform/traffic/RoadNode.h"
#include "platform/traffic/TrafficController.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

std::string Place(const Component& component, const char* type, const std::string& field) {
    return component.GetGameObject().Path() + " (" + type + ")." + field;
}

// A road surface as its renderer's inverse pose and its mesh's bounds in its own space.
struct Surface {
    Mat4 toLocal;
    Vec3 lo, hi;
};

// With no material the list is empty, and Problems then skips the position test. A renderer counts
// as soon as one of its materials is the road's, and the bounds then cover its whole mesh,
// including parts drawn in other materials.
std::vector<Surface> RoadSurfaces(const World& world, const Material* road) {
    std::vector<Surface> surfaces;
    if (!road) return surfaces;
    for (const MeshRenderer* renderer : world.FindObjectsOfType<MeshRenderer>(true)) {
        const Mesh* mesh = renderer->mesh.Get();
        if (!mesh || mesh->positions.empty()) continue;
        const auto& materials = renderer->materials;
        if (std::none_of(materials.begin(), materials.end(), [&](const Ref<Material>& m) { return m.Get() == road; })) continue;
        // Both corners start at a real vertex rather than at zero, which would stretch the box to
        // the mesh's origin; the empty check above makes front() valid.
        Surface s{glm::inverse(renderer->GetGameObject().GetTransform().LocalToWorld()), mesh->positions.front(),
                  mesh->positions.front()};
        for (const Vec3& p : mesh->positions) {
            s.lo = glm::min(s.lo, p);
            s.hi = glm::max(s.hi, p);
        }
        surfaces.push_back(s);
    }
    return surfaces;
}

// Over a surface: inside its outline seen from above, at most a metre and a half above or below.
bool OnRoad(const std::vector<Surface>& surfaces, const Vec3& point) {
    for (const Surface& s : surfaces) {
        const Vec3 local = Vec3(s.toLocal * Vec4(point, 1));
        // The metre and a half is a world length, so it is carried into the mesh's space as the
        // difference of two transformed points: on an upright renderer scaled by 3 in height,
        // slack is 0.5 local units.
        const Vec3 up = Vec3(s.toLocal * Vec4(point + Vec3(0, 1.5f, 0), 1)) - local;
        const float slack = std::abs(up.y);
        if (local.x >= s.lo.x && local.x <= s.hi.x && local.z >= s.lo.z && local.z <= s.hi.z && local.y >= s.lo.y - slack &&
            local.y <= s.hi.y + slack) {
            return true;
        }
    }
    return false;
}

void CheckLink(const RoadNode& node, const Ref<Transform>& link, const std::string& field, const char* what,
               const std::string& file, std::vector<std::string>& problems) {
    const Transform* target = link.Get();
    // A link that points at nothing is told apart from one that points at an object without a
    // RoadNode, so a link gives at most one line.
    if (!target) {
        problems.push_back(file + ": " + Place(node, "RoadNode", field) + ": the " + what + " node is missing");
    } else if (!target->GetGameObject().GetComponent<RoadNode>()) {
        problems.push_back(file + ": " + Place(node, "RoadNode", field) + ": '" + target->GetGameObject().Path() +
                           "' is no road node");
    }
}

}  // namespace

std::vector<std::string> TrafficCheck::Problems(const World& world, const std::string& file) {
    std::vector<std::string> problems;
    const std::vector<TrafficController*> controllers = world.FindObjectsOfType<TrafficController>(true);
    const Material* road = nullptr;
    for (const TrafficController* controller : controllers) {
        // The first controller with a material set decides the road for the whole scene.
        if (!road) road = controller->roadMaterial.Get();
        const int templates = static_cast<int>(controller->templates.size());
        // Equal numbers pass: 20 cars use indices 0 to 19, so 20 templates are enough, while 18
        // would be reported.
        if (controller->maxVehicles > templates) {
            problems.push_back(file + ": " + Place(*controller, "TrafficController", "maxVehicles") + ": " +
                               std::to_string(controller->maxVehicles) + " cars need template indices up to " +
                               std::to_string(controller->maxVehicles - 1) + ", beyond the templates array (it holds " +
                               std::to_string(templates) + ")");
        }
        auto checkList = [&](const std::vector<Ref<GameObject>>& list, const char* field) {
            for (std::size_t i = 0; i < list.size(); ++i) {
                if (list[i]) continue;
                problems.push_back(file + ": " + Place(*controller, "TrafficController", field + ("[" + std::to_string(i) + "]")) +
                                   ": the template is not set");
            }
        };
        checkList(controller->templates, "templates");
        checkList(controller->chaseTemplates, "chaseTemplates");
        checkList(controller->humanTemplates, "humanTemplates");
    }
    const std::vector<Surface> surfaces = RoadSurfaces(world, road);
    for (const RoadNode* node : world.FindObjectsOfType<RoadNode>(true)) {
        CheckLink(*node, node->previousNode, "previousNode", "previous", file, problems);
        CheckLink(*node, node->nextNode, "nextNode", "next", file, problems);
        for (std::size_t i = 0; i < node->branches.size(); ++i) {
            CheckLink(*node, node->branches[i], "branches[" + std::to_string(i) + "]", "branch", file, problems);
        }
        const Vec3 at = node->GetGameObject().GetTransform().Position();
        // Without a road material the test is left out; with a material that no renderer uses,
        // surfaces is empty and each node is reported.
        if (road && !OnRoad(surfaces, at)) {
            problems.push_back(file + ": " + Place(*node, "RoadNode", "position") + ": the node at (" +
                               std::to_string(static_cast<int>(std::round(at.x))) + ", " +
                               std::to_string(static_cast<int>(std::round(at.z))) + ") lies off the road");
        }
    }
    return problems;
}

}  // namespace engine
