#pragma once
// A behaviour that runs a list of calls when something tagged `tag` first comes into the trigger
// zone of its object: how scene content wires what a zone sees (a target struck, a gate passed) to
// a game operation without a behaviour of its own. The tag is looked for on the collider's object
// and on the root it hangs from, since a vehicle's colliders sit on its parts.
#include "platform/core/Behaviour.h"
#include "platform/core/MethodCall.h"

#include <string>
#include <vector>

namespace engine {

template <typename T>
class Schema;

class TriggerCalls final : public Behaviour {
public:
    static void Describe(Schema<TriggerCalls>& s);

    std::string tag;   // empty: anything
    bool once = true;  // a body of several colliders, or one that comes back, counts once
    bool deactivate = false;  // the zone's object goes away once the calls have run
    std::vector<MethodCall> onEnter;
    int fired = 0;

    void OnTriggerEnter(Collider& other) override;
};

}  // namespace engine
