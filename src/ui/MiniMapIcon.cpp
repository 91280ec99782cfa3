/*
 * Ties an icon's visibility and position to the object this sits on. OnEnable makes the icon if
 * none is set and shows it, LateUpdate moves it by the minimap's MapPoint, and OnDisable hides it
 * but keeps it for the next enable. Only an icon made here is destroyed with the object.
 */
#include "ui/MiniMapIcon.h"

#include "ui/MiniMap.h"

#include "platform/core/GameObject.h"
#include "platform/core/Schema.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"

namespace game {
namespace {

constexpr const char* kDotSprite = "hud/touch.png";

}  // namespace

void MiniMapIcon::Describe(engine::Schema<MiniMapIcon>& s) {
    s.Field("icon", &MiniMapIcon::icon).Field("color", &MiniMapIcon::color).Field("sizePx", &MiniMapIcon::sizePx);
}

void MiniMapIcon::OnEnable() {
    // With no minimap present nothing is made, and the next OnEnable tries again. Once set, the
    // icon is reused, so enabling repeatedly makes one dot.
    if (!icon && MiniMap::instance) {
        engine::GameObject& dot = GetWorld().CreateObject(GetGameObject().Name() + " icon", &MiniMap::instance->GetTransform());
        auto& rect = dot.AddComponent<engine::RectTransform>();
        rect.anchorMin = rect.anchorMax = {0.5f, 0.5f};
        rect.sizeDelta = {sizePx, sizePx};
        auto& image = dot.AddComponent<engine::Image>();
        image.sprite = kDotSprite;
        image.color = color;
        // Keeps the dot from catching touches meant for what lies under it.
        image.raycastTarget = false;
        icon = rect;
        // Remembers who owns the icon: OnDestroy must leave one that was wired in the scene.
        madeIcon_ = true;
    }
    if (icon) icon->GetGameObject().SetActive(true);
}

void MiniMapIcon::LateUpdate() {
    const MiniMap* map = MiniMap::instance;
    if (!icon || !map) return;
    const engine::Vec2 at = map->MapPoint(GetTransform().Position());
    icon->anchorMin = at;
    icon->anchorMax = at;
    icon->anchoredPosition = {0, 0};
}

void MiniMapIcon::OnDisable() {
    if (icon) icon->GetGameObject().SetActive(false);
}

void MiniMapIcon::OnDestroy() {
    if (madeIcon_ && icon) GetWorld().Destroy(icon->GetGameObject());
}

}  // namespace game

ENGINE_REGISTER(game::MiniMapIcon)
