/*
 * Each frame turns the number of touches into a play or stop request for the current relay, then
 * updates the camera. The relay ignores requests that change nothing, so no previous touch count
 * is kept here.
 */
#include "tools/ToolPositioner.h"

#include "platform/core/Schema.h"
#include "platform/input/Input.h"

namespace game {

void ToolPositioner::Describe(engine::Schema<ToolPositioner>& s) {
    s.Field("Cam", &ToolPositioner::Cam)
        .Field("m_TouchPad", &ToolPositioner::m_TouchPad)
        .Field("ToolOperation", &ToolPositioner::ToolOperation)
        .Method("PlayTool", &ToolPositioner::PlayTool)
        .Method("StopTool", &ToolPositioner::StopTool);
}

void ToolPositioner::Update() {
    const engine::Input* input = engine::Input::Current();
    // Without an input object the count is 0, so the tool is stopped.
    const int touches = input ? input->TouchCount() : 0;
    if (touches == 2) {
        StopTool();
        if (Cam) Cam->CameraMove(false);
    } else if (touches == 1) {
        PlayTool();
    } else {
        StopTool();
    }
    if (Cam) Cam->CameraUpdate();
}

void ToolPositioner::PlayTool() {
    if (ToolOperation) ToolOperation->Play();
}

void ToolPositioner::StopTool() {
    if (ToolOperation) ToolOperation->Stop();
}

}  // namespace game

ENGINE_REGISTER(game::ToolPositioner)
