#pragma once
// A moving object's own icon on the minimap: while this runs, its icon is shown where the object
// is in town; stopped, the icon is hidden. Without an icon given, it makes a dot of `color` on the
// scene's minimap the first time it runs.
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/SchemaFwd.h"
#include "platform/ui/Widgets.h"

namespace game {

class MiniMapIcon final : public engine::Behaviour {
public:
    static void Describe(engine::Schema<MiniMapIcon>& s);

    engine::Ref<engine::RectTransform> icon;  // a child of the minimap
    engine::Color color{1, 1, 1, 1};
    float sizePx = 12;

    void OnEnable() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    bool madeIcon_ = false;
};

}  // namespace game
