#pragma once
// One slot of the tool switcher, authored in the scene: the tool's template, and once used, its
// clone and the clone's relay. A slot clones its tool the first time it is enabled and reuses the
// clone for the rest of the run.
#include "tools/ToolOperationsManager.h"
#include "tools/TreatmentTypes.h"

#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/SchemaFwd.h"

namespace engine {
class World;
}

namespace game {

struct ToolCarWash {
    TreatmentTypes Type = TreatmentTypes::Foam;
    engine::Ref<engine::GameObject> ToolPrefab;  // a template
    engine::Ref<engine::GameObject> ToolInst;
    // May be preset in the scene; then no clone is made.
    engine::Ref<ToolOperationsManager> ToolOperation;

    static void Describe(engine::Schema<ToolCarWash>& s);

    // Clones the tool into WORLD's root the first time, then activates the relay's object.
    void Enable(engine::World& world);
    void Disable();
};

}  // namespace game
