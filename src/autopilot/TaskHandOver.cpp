// The tasks a player only watches: the Instantiate tasks hand the next vehicle over and end at
// once, so there is nothing to press while one is current.
#include "autopilot/TaskPlayers.h"

namespace autopilot {
namespace {

class HandOverPlayer final : public LevelPlayer {
public:
    void Step(BotContext& ctx) override { ctx.pilot.Release(); }
};

}  // namespace

AUTOPILOT_PLAYER("Task:InstantiateQuad", HandOverPlayer)
AUTOPILOT_PLAYER("Task:InstantiateVan", HandOverPlayer)
AUTOPILOT_PLAYER("Task:InstantiateTruck", HandOverPlayer)

}  // namespace autopilot
