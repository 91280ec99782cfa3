#pragma once
// The paint shop, on the station's root. Once the player's vehicle has stood on the shop's spot
// (TriggerObject::OnPaintShopPark; the zone hides the vehicle and the level driver puts the driving
// camera and controls away), a display copy stands between the spray heads, which turn and spray
// in the colour of the selected vehicle for 6 seconds while the station progress bar fills; 7
// seconds after parking the vehicle is handed back. The shop answers every later parking at it.
#include "stations/ShopStation.h"

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/core/SchemaFwd.h"
#include "platform/assets/Assets.h"
#include "platform/tween/PoseTween.h"

#include <vector>

namespace game {

class PaintShopScripit final : public engine::Behaviour {
public:
    static void Describe(engine::Schema<PaintShopScripit>& s);
    PaintShopScripit();

    std::vector<engine::Ref<engine::GameObject>> Dummies;  // by the selected vehicle index
    engine::Ref<engine::GameObject> showCamera;
    // The spray heads; child 0 of each carries its ParticleSystem.
    std::vector<engine::Ref<engine::RotationTween>> AllObjectRotation;
    bool isChangeColor = false;
    engine::Ref<engine::AudioClip> burishsound;
    // Spray colour by selected vehicle index.
    std::vector<engine::Color> allcolors;
    // Where the vehicle is handed back, on the road in front; without it, where it stood.
    engine::Ref<engine::GameObject> playerPosition;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void ReadyForPaint();
    engine::Routine PaintProcess();
    engine::Routine FillingImage(float duration);

    static constexpr float kSpraySeconds = 6;

private:
    void SetSprayHeads(bool on);

    shop::Display display_;
};

}  // namespace game
