/*
 * Gives a tool slot its working relay when it is first enabled, then shows or hides the tool by
 * switching the relay's object. The clone takes the template's own pose.
 */
#include "tools/ToolCarWash.h"

#include "platform/core/Log.h"
#include "platform/core/Schema.h"
#include "platform/core/World.h"

namespace game {

void ToolCarWash::Describe(engine::Schema<ToolCarWash>& s) {
    s.Field("Type", &ToolCarWash::Type)
        .Field("ToolPrefab", &ToolCarWash::ToolPrefab)
        .Field("ToolInst", &ToolCarWash::ToolInst)
        .Field("ToolOperation", &ToolCarWash::ToolOperation);
}

void ToolCarWash::Enable(engine::World& world) {
    // A relay preset in the scene or kept from an earlier enabling skips the cloning.
    if (!ToolOperation) {
        if (!ToolPrefab) {
            engine::Log::Error("[tools] ToolCarWash: the slot has neither a relay nor a ToolPrefab to clone");
            return;
        }
        const engine::Transform& pose = ToolPrefab->GetTransform();
        engine::GameObject& clone = world.Instantiate(*ToolPrefab, pose.Position(), pose.Rotation());
        ToolInst = clone;
        ToolOperation = clone.GetComponent<ToolOperationsManager>();
        if (!ToolOperation) {
            engine::Log::Error("[tools] ToolCarWash: the tool '", ToolPrefab->Name(),
                               "' has no ToolOperationsManager on its root");
            return;
        }
    }
    // The relay's object is activated explicitly, since Disable may have switched it off at the
    // last change of tool.
    ToolOperation->GetGameObject().SetActive(true);
}

void ToolCarWash::Disable() {
    if (ToolOperation) ToolOperation->GetGameObject().SetActive(false);
}

}  // namespace game
