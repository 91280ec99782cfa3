#pragma once
// The records of scenario levels: each level is a list of objectives played in order, and each
// objective wakes a few scene objects when it begins.
#include "level/LevelEnums.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/SchemaFwd.h"

#include <vector>

namespace game {

struct AssociatedObject {
    bool DisableOnNext = false;  // put away a while after the next objective begins
    engine::Ref<engine::GameObject> AObject;

    static void Describe(engine::Schema<AssociatedObject>& s);
};

// A Kill objective ends when as many targets as it has associated objects are reported destroyed;
// the other kinds end on one progress report.
struct Objective {
    ObjectiveTypes type = ObjectiveTypes::Secure;
    std::vector<AssociatedObject> AsociatedObjects;

    static void Describe(engine::Schema<Objective>& s);
};

struct Level {
    std::vector<Objective> All;

    static void Describe(engine::Schema<Level>& s);
};

}  // namespace game
