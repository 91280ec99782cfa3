/*
 * Each frame, after FollowTable, turns the table either by the pointer's sideways movement or,
 * with no press, by speed times the frame time.
 */
#include "tools/CamRotate.h"

#include "tools/PointerInput.h"

#include "platform/core/Schema.h"

namespace game {

void CamRotate::Describe(engine::Schema<CamRotate>& s) { DescribeTable<CamRotate>(s); }

void CamRotate::Update() {
    FollowTable();
    const engine::Input* input = engine::Input::Current();
    const engine::Vec2 at = PrimaryAt(input);
    if (PrimaryDown(input)) {
        // Storing the press point keeps a new drag from starting with a jump.
        prevPos = {at.x, at.y, 0};
    } else if (PrimaryHeld(input)) {
        TurnTable((at.x - prevPos.x) / 5.0f);
        prevPos = {at.x, at.y, 0};
    } else {
        TurnTable(speed * Time().Delta());
    }
}

}  // namespace game

ENGINE_REGISTER(game::CamRotate)
