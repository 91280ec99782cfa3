#pragma once
// The tool rig of the paint view: it holds the tool slots and makes exactly one of them the tool
// in hand, telling the touch router which relay to play. A paint task picks its tool through
// SetTool with the task's paint operation.
#include "level/LevelEnums.h"
#include "tools/SceneSingleton.h"
#include "tools/ToolCarWash.h"
#include "tools/TreatmentTypes.h"

#include "platform/core/Behaviour.h"
#include "platform/core/SchemaFwd.h"

#include <vector>

namespace game {

class ToolsManager final : public engine::Behaviour, public SceneSingleton<ToolsManager> {
public:
    static void Describe(engine::Schema<ToolsManager>& s);

    TreatmentTypes CurrentTreatment = TreatmentTypes::Foam;
    std::vector<ToolCarWash> Tools;

    void SetTool(PaintType paintType);
    // An index outside the slots changes nothing: the tool in hand stays in hand.
    void SwitchTo(int ToolIndex);
    // Every slot of that kind in turn, so the last matching slot ends up in hand.
    void SwitchTo(TreatmentTypes Type);
    void DisableAll();
};

}  // namespace game
