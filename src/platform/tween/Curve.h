#pragma once
// A curve of one value over time, as content writes it: keys of (time, value) in time order. Tweens,
// lights and anything else that eases a number along a shape read it through Evaluate.
//  - between two keys the value eases out of the first and into the second (no overshoot, so a
//    curve between 0 and 1 stays between them);
//  - before the first key it holds the first value, after the last the last;
//  - a curve without keys reads 1 everywhere: whatever it scales stays as content set it.
#include "platform/core/SchemaFwd.h"

#include <vector>

namespace engine {

struct CurveKey {
    float time = 0;  // seconds
    float value = 0;

    static void Describe(Schema<CurveKey>& s);
};

struct Curve {
    std::vector<CurveKey> keys;

    static void Describe(Schema<Curve>& s);

    float Evaluate(float time) const;
    // The time of the last key: one play of the curve (0 without keys).
    float Length() const { return keys.empty() ? 0.0f : keys.back().time; }
    // Puts content's keys in time order; keys at the same time keep theirs.
    void SortKeys();
};

}  // namespace engine
