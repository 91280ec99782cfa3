#include "game/Game.h"

#include "platform/core/Core.h"

namespace game {
namespace {

// Says once a second that the world is turning, so a headless run leaves a trace in the log.
class BootHeartbeat final : public engine::Behaviour {
public:
    void Start() override { StartRoutine(Beat()); }

private:
    engine::Routine Beat() {
        for (;;) {
            co_await engine::WaitSeconds{1.0f};
            engine::Log::Info("[boot] ", Time().Seconds(), " s, frame ", Time().Frame());
        }
    }
};

}  // namespace

void RegisterScenes(engine::World& world) {
    world.RegisterScene(kBootScene, [](engine::World& w) {
        w.CreateObject("Heartbeat").AddComponent<BootHeartbeat>();
    });
}

}  // namespace game
