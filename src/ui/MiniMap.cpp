#include "ui/MiniMap.h"

#include "level/ObjectiveHandler.h"

#include "platform/core/Core.h"
#include "platform/core/Schema.h"

#include <algorithm>

namespace game {
namespace {

constexpr const char* kStationTags[] = {"Park", "FuelStation", "TyreShop", "PaintShop", "workshop"};

}  // namespace

void MiniMap::Describe(engine::Schema<MiniMap>& s) {
    s.Field("target", &MiniMap::target)
        .Field("playerIcon", &MiniMap::playerIcon)
        .Field("objectiveIcon", &MiniMap::objectiveIcon)
        .Field("stationIcons", &MiniMap::stationIcons)
        .Field("extent", &MiniMap::extent)
        .Singleton(&MiniMap::instance);
}

void MiniMap::Follow(engine::GameObject& followed) {
    if (instance) instance->target = followed.GetTransform();
}

void MiniMap::FollowIfNone(engine::GameObject& followed) {
    if (instance && !instance->target) instance->target = followed.GetTransform();
}

engine::Vec2 MiniMap::MapPoint(const engine::Vec3& point) const {
    const float across = 2 * extent;
    return {std::clamp((point.x + extent) / across, 0.0f, 1.0f), std::clamp((point.z + extent) / across, 0.0f, 1.0f)};
}

void MiniMap::Awake() { instance = this; }

void MiniMap::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void MiniMap::Start() {
    std::size_t used = 0;
    for (const char* tag : kStationTags) {
        for (engine::GameObject* zone : GetWorld().FindObjectsWithTag(tag)) {
            if (used == stationIcons.size()) break;
            if (engine::RectTransform* icon = stationIcons[used++].Get()) {
                Place(*icon, zone->GetTransform().Position());
                icon->GetGameObject().SetActive(true);
            }
        }
    }
    for (; used < stationIcons.size(); ++used) {
        if (engine::RectTransform* icon = stationIcons[used].Get()) icon->GetGameObject().SetActive(false);
    }
}

void MiniMap::LateUpdate() {
    if (engine::RectTransform* icon = playerIcon.Get()) {
        icon->GetGameObject().SetActive(static_cast<bool>(target));
        if (target) Place(*icon, target->Position());
    }
    if (engine::RectTransform* icon = objectiveIcon.Get()) {
        engine::GameObject* marker = ObjectiveMarker();
        icon->GetGameObject().SetActive(marker != nullptr);
        if (marker) Place(*icon, marker->GetTransform().Position());
    }
}

void MiniMap::Place(engine::RectTransform& icon, const engine::Vec3& point) const {
    const engine::Vec2 at = MapPoint(point);
    icon.anchorMin = at;
    icon.anchorMax = at;
    icon.anchoredPosition = {0, 0};
}

// The first object of the running objective that is out in the town: its checkpoint, its
// enter-vehicle zone. A station step has none; the station's own icon shows the way.
engine::GameObject* MiniMap::ObjectiveMarker() const {
    const ObjectiveHandler* scenario = ObjectiveHandler::instance;
    if (!scenario || !scenario->Started || scenario->currentLevel < 0 ||
        scenario->currentLevel >= static_cast<int>(scenario->AllObjectives.size())) {
        return nullptr;
    }
    const auto& objectives = scenario->AllObjectives[static_cast<std::size_t>(scenario->currentLevel)].All;
    if (scenario->Progress < 0 || scenario->Progress >= static_cast<int>(objectives.size())) return nullptr;
    for (const AssociatedObject& associated : objectives[static_cast<std::size_t>(scenario->Progress)].AsociatedObjects) {
        engine::GameObject* object = associated.AObject.Get();
        if (object && object->ActiveInHierarchy()) return object;
    }
    return nullptr;
}

}  // namespace game

ENGINE_REGISTER(game::MiniMap)
