#pragma once
// One specification bar of the garage: it grows from empty to its value (100 is a full bar) at a
// steady pace each time a vehicle is shown, and empties when hidden.
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/core/SchemaFwd.h"

namespace engine {
class Image;
}

namespace game {

class filled final : public engine::Behaviour {
public:
    static void Describe(engine::Schema<filled>& s);

    float stratpoint = 0;  // counted so far, 60 a second
    float endpoint = 50;   // the bar's value
    engine::Ref<engine::Image> image;  // the first child's; taken each time the bar is enabled

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;
    void SetEndpoint(int endpoint);
};

}  // namespace game
