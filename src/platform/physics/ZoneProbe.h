#pragma once
// A behaviour that keeps count of what passes through the trigger zone of its object: for scenes
// that need to know "did anything drive in here" without a game behaviour (test yards, tuning).
// It counts each enter and exit it is told of and remembers the last object that entered; `inside`
// is how many objects are in the zone now as far as enter and exit calls say (a body deactivated
// inside sends no exit, so it stays counted until it comes back and leaves).
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

namespace engine {

template <typename T>
class Schema;

class ZoneProbe final : public Behaviour {
public:
    static void Describe(Schema<ZoneProbe>& s);

    int entered = 0;
    int exited = 0;
    int inside = 0;
    Ref<GameObject> lastEntered;

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
};

}  // namespace engine
