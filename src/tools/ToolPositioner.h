#pragma once
// The touch router of the paint view: one finger plays the tool in hand, two fingers stop it and
// orbit the inspection camera, none (or three and more) stop it; the camera eases every frame.
#include "tools/OrbitCamera.h"
#include "tools/SceneSingleton.h"
#include "tools/ToolOperationsManager.h"
#include "tools/TouchPad.h"

#include "platform/core/Behaviour.h"
#include "platform/core/SchemaFwd.h"

namespace game {

class ToolPositioner final : public engine::Behaviour, public SceneSingleton<ToolPositioner> {
public:
    static void Describe(engine::Schema<ToolPositioner>& s);

    engine::Ref<OrbitCamera> Cam;
    engine::Ref<TouchPad> m_TouchPad;
    engine::Ref<ToolOperationsManager> ToolOperation;  // written by the tool switcher

    void Update() override;
    void PlayTool();
    void StopTool();
};

}  // namespace game
