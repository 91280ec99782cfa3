#pragma once
// Tells the player, once a run, that their progress has stopped reaching the disk: a toast of its
// own ("Progress cannot be saved: " and the store's reason) over whatever scene is showing. The
// game goes on regardless, with the store keeping everything in memory.
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/core/SchemaFwd.h"

#include <string_view>

namespace engine {
class Toast;
class World;
}  // namespace engine

namespace game {

class UnsavedProgressNotice final : public engine::Behaviour {
public:
    static void Describe(engine::Schema<UnsavedProgressNotice>& s);

    static constexpr std::string_view kMessage = "Progress cannot be saved: ";

    float seconds = 5;   // how long the toast shows
    bool shown = false;  // said already this run

    // Puts one on a canvas of its own that outlives every scene load.
    static UnsavedProgressNotice& Install(engine::World& world);

    void Awake() override;
    void Update() override;

private:
    engine::Ref<engine::Toast> toast_;
};

}  // namespace game
