#pragma once
// The lengths of one garage vehicle's specification bars, one value a bar.
#include "platform/core/SchemaFwd.h"

#include <vector>

namespace game {

struct Specification {
    std::vector<int> Values;

    static void Describe(engine::Schema<Specification>& s);
};

}  // namespace game
