#pragma once
// The play/stop relay on the root of each hand tool: the tool switcher hands it to the touch
// router, which plays the tool while one finger is down. Its lists are wired to the tool's own
// start and stop operations and run only on the change from stopped to playing and back.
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

    void Play();
    void Stop();
};

}  // namespace game
