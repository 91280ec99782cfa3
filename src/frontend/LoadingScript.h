#pragma once
// A timed overlay: it covers what is under it for a while after it first shows, then hides itself.
#include "platform/core/Behaviour.h"
#include "platform/core/SchemaFwd.h"

namespace game {

class LoadingScript final : public engine::Behaviour {
public:
    static void Describe(engine::Schema<LoadingScript>& s);

    float time = 0;  // seconds of game time the overlay stays

    void Start() override;
    // Hides the overlay (its own object).
    void False();
};

}  // namespace game
