#pragma once
// Reports a screen to the analytics each time its panel is shown: at once, or after 2 seconds
// with isWait, for a screen that is only really seen once what opens over it has gone.
#include "platform/core/Behaviour.h"
#include "platform/core/SchemaFwd.h"

#include <string>

namespace game {

class SendScreenEvent final : public engine::Behaviour {
public:
    static void Describe(engine::Schema<SendScreenEvent>& s);

    std::string ScreenName;
    bool isWait = false;

    static constexpr float kWaitSeconds = 2.0f;

    void OnEnable() override;
    void SendEvent();
};

}  // namespace game
