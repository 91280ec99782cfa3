/*
 * Maps a paint operation or a tool kind to a slot index, and brings that slot into hand. The
 * switch hides all slots, enables the chosen one and passes its relay to the ToolPositioner, which
 * plays it from the touches.
 */
#include "tools/ToolsManager.h"

#include "tools/ToolPositioner.h"

#include "platform/core/Log.h"
#include "platform/core/Schema.h"
#include "platform/core/World.h"

#include <optional>

namespace game {
namespace {

// The slot a paint operation is played with: 0 soap sprayer, 1 water jet, 2 scraper, 3 paint
// sprayer, 4 polisher.
std::optional<int> SlotFor(PaintType paintType) {
    switch (paintType) {
        case PaintType::DirtRemove: return 1;
        case PaintType::SpraySoap: return 0;
        case PaintType::SoapRemove: return 1;
        case PaintType::PaintRemove: return 2;
        case PaintType::SprayPaint: return 3;
        case PaintType::PolishPaint: return 4;
        case PaintType::spraySoapOnPaint: return 0;
    }
    // Reached for a value outside the listed operations; SetTool then leaves the tool in hand as
    // it is.
    return std::nullopt;
}

}  // namespace

void ToolsManager::Describe(engine::Schema<ToolsManager>& s) {
    s.Field("CurrentTreatment", &ToolsManager::CurrentTreatment)
        .Field("Tools", &ToolsManager::Tools)
        .Method("SwitchTo", static_cast<void (ToolsManager::*)(int)>(&ToolsManager::SwitchTo))
        .Method("DisableAll", &ToolsManager::DisableAll);
}

void ToolsManager::SetTool(PaintType paintType) {
    if (const std::optional<int> slot = SlotFor(paintType)) SwitchTo(*slot);
}

void ToolsManager::SwitchTo(int ToolIndex) {
    if (ToolIndex < 0 || ToolIndex >= static_cast<int>(Tools.size())) return;
    // Hiding comes before enabling because the loop covers the chosen slot too; the other way
    // round would hide the new tool.
    DisableAll();
    ToolCarWash& slot = Tools[static_cast<std::size_t>(ToolIndex)];
    slot.Enable(GetWorld());
    ToolPositioner* router = ToolPositioner::Instance(GetWorld());
    // The scene's instance is preferred; a router on this same object is the fallback.
    if (!router) router = GetGameObject().GetComponent<ToolPositioner>();
    if (!router) {
        engine::Log::Error("[tools] ToolsManager on '", GetGameObject().Path(),
                           "': no ToolPositioner in the scene to hand tool ", ToolIndex, " to");
        return;
    }
    // Read after Enable, which may just have created the relay by cloning.
    router->ToolOperation = slot.ToolOperation;
}

void ToolsManager::SwitchTo(TreatmentTypes Type) {
    for (std::size_t index = 0; index < Tools.size(); ++index) {
        if (Tools[index].Type != Type) continue;
        engine::Log::Info("[tools] now ", index);
        // The cast picks the index overload, which hides the slot shown by an earlier match.
        SwitchTo(static_cast<int>(index));
    }
}

void ToolsManager::DisableAll() {
    for (ToolCarWash& slot : Tools) slot.Disable();
}

}  // namespace game

ENGINE_REGISTER(game::ToolsManager)
