#pragma once
// The play/stop relay on the root of each hand tool: the tool switcher hands it to the touch
// router, which plays the tool while a finger is down. Its lists are wired to the tool's own
// start and stop operations; playing and stopping arrive with the hand tools.
#include "platform/core/Behaviour.h"
#include "platform/core/MethodCall.h"
#include "platform/core/SchemaFwd.h"

#include <vector>

namespace game {

class ToolOperationsManager final : public engine::Behaviour {
public:
    static void Describe(engine::Schema<ToolOperationsManager>& s);

    bool IsPlaying = false;
    std::vector<engine::MethodCall> OnInitialization;
    std::vector<engine::MethodCall> OnPlay;
    std::vector<engine::MethodCall> OnStop;
};

}  // namespace game
