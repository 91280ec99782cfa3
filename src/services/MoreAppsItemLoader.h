#pragma once
// The list promoter's built-in entries, given in the scene (one index across the three lists): the
// MoreAppsHandler on the same object takes them at start and removes this component.
#include "platform/core/Behaviour.h"
#include "platform/core/SchemaFwd.h"

#include <string>
#include <vector>

namespace game {

class MoreAppsItemLoader final : public engine::Behaviour {
public:
    static void Describe(engine::Schema<MoreAppsItemLoader>& s);
    std::vector<std::string> androidIds;
    std::vector<std::string> androidNames;
    std::vector<std::string> androidIcons;  // sprites under content/assets/textures/
};

}  // namespace game
