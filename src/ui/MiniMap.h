#pragma once
// The minimap in the HUD corner: the town's picture (drawn by tools/make_minimap.py, north up) with
// live icons on it: the player's where its target is (the vehicle driven, or the character on
// foot), the current objective's where its checkpoint or vehicle waits, and one per station.
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/SchemaFwd.h"
#include "platform/core/Transform.h"
#include "platform/ui/Widgets.h"

#include <vector>

namespace game {

class MiniMap final : public engine::Behaviour {
public:
    static void Describe(engine::Schema<MiniMap>& s);

    static inline MiniMap* instance = nullptr;

    engine::Ref<engine::Transform> target;
    engine::Ref<engine::RectTransform> playerIcon;
    engine::Ref<engine::RectTransform> objectiveIcon;
    // Filled in the order of the stations' zone tags: the washes ("Park"), "FuelStation",
    // "TyreShop", "PaintShop", "workshop"; icons left over are hidden.
    std::vector<engine::Ref<engine::RectTransform>> stationIcons;
    float extent = 300;  // metres from the town's centre to each edge of the picture

    // Makes TARGET the one the player's icon follows; nothing without a minimap in the scene.
    static void Follow(engine::GameObject& target);
    // The same only while nothing has taken the minimap yet: a vehicle starting up claims it, but
    // not from a character the run has already put on foot.
    static void FollowIfNone(engine::GameObject& target);
    // Where POINT of the town lies on the picture, 0..1 each way from the bottom-left corner.
    engine::Vec2 MapPoint(const engine::Vec3& point) const;

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void Place(engine::RectTransform& icon, const engine::Vec3& point) const;
    engine::GameObject* ObjectiveMarker() const;
};

}  // namespace game
