#pragma once
// The timed progress bar of the service stations: the minimap gives way to the paint progress bar,
// which fills once per rendered frame over the given seconds, holds full for a second, and is put
// away with the minimap back. `Run` is the routine itself, so a station starts it on its own
// object and it stops with that station; `Fill` starts it on this behaviour's object.
#include "platform/core/Behaviour.h"
#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/core/SchemaFwd.h"

namespace game {

class FillingImage final : public engine::Behaviour {
public:
    static void Describe(engine::Schema<FillingImage>& s);

    // OWNER is whoever starts it: the frame time is read from its world.
    static engine::Routine Run(const engine::Component& owner, float duration);
    void Fill(float duration);
};

}  // namespace game
