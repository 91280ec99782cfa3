#pragma once
// A reward box that opens when tapped: its animator's "Open", its contents (the first child)
// shown, and the box gone 2.5 s later.
#include "platform/core/Behaviour.h"
#include "platform/core/SchemaFwd.h"

namespace game {

class LootBoxEffect final : public engine::Behaviour {
public:
    static void Describe(engine::Schema<LootBoxEffect>& s);

    void StratLootBoxEffect();
};

}  // namespace game
