#pragma once
// The face on the phone while a customer calls: one of the portraits laid side by side in the
// Image's sprite (tools/make_icons.py draws them), chosen by the level being played, so each
// level's caller keeps the same face and neighbouring levels have different ones.
#include "platform/core/Behaviour.h"
#include "platform/core/SchemaFwd.h"

namespace game {

class CallerPortrait final : public engine::Behaviour {
public:
    static void Describe(engine::Schema<CallerPortrait>& s);

    int portraits = 4;  // faces across the sprite

    // The face for LEVEL, 0..portraits-1.
    static int PortraitFor(int level, int portraits);

    void OnEnable() override;
};

}  // namespace game
