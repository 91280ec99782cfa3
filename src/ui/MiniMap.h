#pragma once
// The minimap in the HUD corner: the part of the town's picture (drawn by tools/make_minimap.py,
// north up) round its target (the vehicle driven, or the character on foot), scrolled with it, and
// live icons on it: the player's where the target is, the current objective's where its checkpoint
// or vehicle waits (held at the edge while it is out of view, so it shows the way), and one per
// station in view.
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
    // Metres of the town across the minimap; the whole picture at 2 * extent or more. Near the
    // picture's edge the view stops and the player's icon leaves the middle.
    float viewMetres = 160;

    // Makes TARGET the one the player's icon follows; nothing without a minimap in the scene.
    static void Follow(engine::GameObject& target);
    // The same only while nothing has taken the minimap yet: a vehicle starting up claims it, but
    // not from a character the run has already put on foot.
    static void FollowIfNone(engine::GameObject& target);
    // Where POINT of the town lies on the picture, 0..1 each way from the bottom-left corner.
    engine::Vec2 MapPoint(const engine::Vec3& point) const;
    // The part of the picture in view round picture point CENTRE: its bottom-left corner and size.
    void ViewAround(engine::Vec2 centre, engine::Vec2& viewMin, float& viewSize) const;

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    // Puts ICON where POINT shows in the view; false when it is out of view (then, with
    // PIN_TO_EDGE, it stands on the view's edge towards it).
    bool Place(engine::RectTransform& icon, const engine::Vec3& point, bool pinToEdge) const;
    engine::GameObject* ObjectiveMarker() const;
    void Scroll();
    std::vector<engine::Vec3> stationPoints_;  // by icon, where its station's zone stands
    engine::Vec2 viewMin_{0, 0};
    float viewSize_ = 1;
};

}  // namespace game
