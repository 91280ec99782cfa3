/*
 * Turns the table every frame by speed times the frame time, after calling FollowTable.
 */
#include "tools/CamRotateAuto.h"

#include "platform/core/Schema.h"

namespace game {

void CamRotateAuto::Describe(engine::Schema<CamRotateAuto>& s) { DescribeTable<CamRotateAuto>(s); }

void CamRotateAuto::Update() {
    FollowTable();
    TurnTable(speed * Time().Delta());
}

}  // namespace game

ENGINE_REGISTER(game::CamRotateAuto)
