#pragma once
// The touch router of the paint view: it plays the relay of the tool in use while one finger is
// down. So far it holds only which relay that is; following the finger arrives with the hand
// tools.
#include "tools/SceneSingleton.h"
#include "tools/ToolOperationsManager.h"

#include "platform/core/Behaviour.h"
#include "platform/core/SchemaFwd.h"

namespace game {

class ToolPositioner final : public engine::Behaviour, public SceneSingleton<ToolPositioner> {
public:
    static void Describe(engine::Schema<ToolPositioner>& s);

    engine::Ref<ToolOperationsManager> ToolOperation;
};

}  // namespace game
