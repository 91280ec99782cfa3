/*
 * Turns town positions in metres into points on the square town picture, and those into points
 * within the part in view. Awake publishes the instance that Follow and FollowIfNone work on,
 * Start collects the station positions once, and each LateUpdate runs Scroll. Scroll must set
 * viewMin_ and viewSize_ before it places an icon, because Place measures against them. Working
 * after the Update calls lets it use the positions objects have reached in that frame.
 */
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
        .Field("viewMetres", &MiniMap::viewMetres)
        .Singleton(&MiniMap::instance);
}

void MiniMap::Follow(engine::GameObject& followed) {
    if (instance) instance->target = followed.GetTransform();
}

void MiniMap::FollowIfNone(engine::GameObject& followed) {
    if (instance && !instance->target) instance->target = followed.GetTransform();
}

// World x runs across the picture and z up it; height is ignored. With extent 300, x = 150 gives
// (150 + 300) / 600 = 0.75. Points outside the town are held at the picture's edge.
engine::Vec2 MiniMap::MapPoint(const engine::Vec3& point) const {
    const float across = 2 * extent;
    return {std::clamp((point.x + extent) / across, 0.0f, 1.0f), std::clamp((point.z + extent) / across, 0.0f, 1.0f)};
}

void MiniMap::Awake() { instance = this; }

void MiniMap::OnDestroy() {
    // A newer minimap may already have taken the instance in its Awake, and the old one going away
    // must not clear it.
    if (instance == this) instance = nullptr;
}

void MiniMap::ViewAround(engine::Vec2 centre, engine::Vec2& viewMin, float& viewSize) const {
    // With the defaults 160 / 600 shows about 0.267 of the picture. The lower limit keeps Place
    // from dividing by zero, and the upper one stops at the whole picture.
    viewSize = extent > 0 ? std::clamp(viewMetres / (2 * extent), 0.01f, 1.0f) : 1.0f;
    const float half = viewSize * 0.5f;
    // Held so that the view never leaves the picture. For centre 0.95 and size 0.267 the corner
    // would be 0.817 but stops at 0.733, which puts the player's icon at about 0.81 of the view
    // instead of the middle.
    viewMin = {std::clamp(centre.x - half, 0.0f, 1.0f - viewSize), std::clamp(centre.y - half, 0.0f, 1.0f - viewSize)};
}

void MiniMap::Start() {
    stationPoints_.clear();
    for (const char* tag : kStationTags) {
        for (engine::GameObject* zone : GetWorld().FindObjectsWithTag(tag)) {
            // The index ties a position to its icon: two "Park" zones take icons 0 and 1, and the
            // first "FuelStation" then gets 2. Zones beyond the number of icons are dropped.
            // Positions are copied, so a zone moved later keeps its old place on the map.
            if (stationPoints_.size() < stationIcons.size()) stationPoints_.push_back(zone->GetTransform().Position());
        }
    }
    Scroll();
}

void MiniMap::LateUpdate() { Scroll(); }

// The view first, then every icon in it: the picture and its icons move in the same frame.
void MiniMap::Scroll() {
    // Without a target the view rests on the middle of the picture.
    ViewAround(target ? MapPoint(target->Position()) : engine::Vec2{0.5f, 0.5f}, viewMin_, viewSize_);
    if (auto* picture = GetGameObject().GetComponent<engine::Image>()) {
        picture->sourceMin = viewMin_;
        picture->sourceMax = viewMin_ + engine::Vec2{viewSize_, viewSize_};
    }
    for (std::size_t i = 0; i < stationIcons.size(); ++i) {
        engine::RectTransform* icon = stationIcons[i].Get();
        if (!icon) continue;
        // The size test comes first because there may be fewer stations than icons. A station out
        // of view is hidden, not held at the edge.
        const bool shown = i < stationPoints_.size() && Place(*icon, stationPoints_[i], false);
        icon->GetGameObject().SetActive(shown);
    }
    if (engine::RectTransform* icon = playerIcon.Get()) {
        icon->GetGameObject().SetActive(static_cast<bool>(target));
        // The result is not needed: with pinToEdge the icon is placed in either case.
        if (target) Place(*icon, target->Position(), true);
    }
    if (engine::RectTransform* icon = objectiveIcon.Get()) {
        engine::GameObject* marker = ObjectiveMarker();
        icon->GetGameObject().SetActive(marker != nullptr);
        if (marker) Place(*icon, marker->GetTransform().Position(), true);
    }
}

bool MiniMap::Place(engine::RectTransform& icon, const engine::Vec3& point, bool pinToEdge) const {
    // Rescales from the picture to the view: a point at 0.9 with the view starting at 0.733 and
    // 0.267 wide lands at 0.625. Values below 0 or above 1 are out of view.
    const engine::Vec2 at = (MapPoint(point) - viewMin_) / viewSize_;
    const bool inView = at.x >= 0 && at.x <= 1 && at.y >= 0 && at.y <= 1;
    if (!inView && !pinToEdge) return false;
    const engine::Vec2 shown{std::clamp(at.x, 0.0f, 1.0f), std::clamp(at.y, 0.0f, 1.0f)};
    // Both anchors on one point with no offset tie the icon to a fraction of its parent, so the
    // minimap can have any pixel size.
    icon.anchorMin = shown;
    icon.anchorMax = shown;
    icon.anchoredPosition = {0, 0};
    return inView;
}

// The first object of the running objective that is out in the town: its checkpoint, its
// enter-vehicle zone. A station step has none; the station's own icon shows the way.
engine::GameObject* MiniMap::ObjectiveMarker() const {
    const ObjectiveHandler* scenario = ObjectiveHandler::instance;
    // Scroll asks every frame, also when no scenario runs, so both indices are checked before they
    // are used.
    if (!scenario || !scenario->Started || scenario->currentLevel < 0 ||
        scenario->currentLevel >= static_cast<int>(scenario->AllObjectives.size())) {
        return nullptr;
    }
    const auto& objectives = scenario->AllObjectives[static_cast<std::size_t>(scenario->currentLevel)].All;
    if (scenario->Progress < 0 || scenario->Progress >= static_cast<int>(objectives.size())) return nullptr;
    for (const AssociatedObject& associated : objectives[static_cast<std::size_t>(scenario->Progress)].AsociatedObjects) {
        engine::GameObject* object = associated.AObject.Get();
        // Objects that are switched off are passed over, so the marker moves to the next active
        // one in list order.
        if (object && object->ActiveInHierarchy()) return object;
    }
    return nullptr;
}

}  // namespace game

ENGINE_REGISTER(game::MiniMap)
