#pragma once
// The coin pick-up's flash beside the coin counter: a "+10" that rises a little and fades out in
// well under a second, so a pick-up shows without anything crossing the road ahead. It watches
// the level driver's count of the run's coins, so every way coins arrive (a coin zone, a script,
// a reward) flashes the same.
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/core/SchemaFwd.h"
#include "platform/ui/Widgets.h"

namespace game {

class CoinPickupPop final : public engine::Behaviour {
public:
    static void Describe(engine::Schema<CoinPickupPop>& s);

    engine::Ref<engine::Text> pop;  // shown with "+N" on its own object, hidden otherwise
    float seconds = 0.6f;           // how long a flash shows, real time
    float riseHeight = 16.0f;       // reference pixels it climbs meanwhile

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

private:
    void Show(int coins);
    void Hide();

    int seen_ = 0;        // the count already flashed
    float shownFor_ = -1;  // real seconds the flash has shown; below 0: not showing
    engine::Vec2 restPosition_{0, 0};
    float restAlpha_ = 1, restOutlineAlpha_ = 0;
};

}  // namespace game
