#pragma once
// Shows its object's minimap icon five seconds after it is enabled, so an object that comes into
// play does not crowd the map at once.
#include "platform/core/Behaviour.h"
#include "platform/core/SchemaFwd.h"

namespace game {

class EnableMininMap final : public engine::Behaviour {
public:
    static void Describe(engine::Schema<EnableMininMap>& s);

    static constexpr float kDelaySeconds = 5;

    void OnEnable() override;
    void ActiveObject();
};

}  // namespace game
