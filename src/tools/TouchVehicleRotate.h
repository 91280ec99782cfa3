#pragma once
// Turns a vehicle while the screen is held: the farther the finger from the screen's centre, the
// faster, one way left of it and the other right; near the centre it holds still.
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/SchemaFwd.h"

namespace game {

class TouchVehicleRotate final : public engine::Behaviour {
public:
    static void Describe(engine::Schema<TouchVehicleRotate>& s);

    engine::Ref<engine::GameObject> target;
    float screenHalf = 640;  // pixels
    float rotValue = 0;      // degrees a second, last frame
    float diff = 0;          // pixels from the centre, last frame
    float threshold = 50;    // the dead zone, pixels

    void Start() override;
    void Update() override;
};

}  // namespace game
