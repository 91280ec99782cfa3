/*
 * Describes the three nested scenario records to the engine's schema: a level holds objectives,
 * and each objective holds a type and its associated objects.
 */
#include "level/Objective.h"

#include "platform/core/Schema.h"

namespace game {

void AssociatedObject::Describe(engine::Schema<AssociatedObject>& s) {
    s.Field("DisableOnNext", &AssociatedObject::DisableOnNext).Field("AObject", &AssociatedObject::AObject);
}

void Objective::Describe(engine::Schema<Objective>& s) {
    s.Field("type", &Objective::type).Field("AsociatedObjects", &Objective::AsociatedObjects);
}

void Level::Describe(engine::Schema<Level>& s) { s.Field("All", &Level::All); }

}  // namespace game
