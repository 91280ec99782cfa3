/*
 * Looks up a curve's value at a time by a binary search over its keys. That is only right while
 * the keys stand in time order: SortKeys puts them so, and Evaluate neither sorts nor checks.
 */
#include "platform/tween/Curve.h"

#include "platform/core/Schema.h"

#include <algorithm>

namespace engine {

void CurveKey::Describe(Schema<CurveKey>& s) { s.Field("time", &CurveKey::time).Field("value", &CurveKey::value); }

void Curve::Describe(Schema<Curve>& s) { s.Field("keys", &Curve::keys); }

float Curve::Evaluate(float time) const {
    if (keys.empty()) return 1.0f;
    if (time <= keys.front().time) return keys.front().value;
    // Finds the first key later than `time`. Past the first key, where two keys share a time, the
    // second one becomes `before`, so the curve steps there.
    const auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                       [](float t, const CurveKey& key) { return t < key.time; });
    if (next == keys.end()) return keys.back().value;
    const CurveKey& before = *(next - 1);
    const float span = next->time - before.time;
    if (!(span > 0)) return next->value;
    const float t = (time - before.time) / span;
    // Smoothstep: flat at both keys, so a pulse made of keys has no corners.
    const float eased = t * t * (3.0f - 2.0f * t);
    // From value 0 to 10, a quarter of the way: eased is 0.0625 * 2.5 = 0.15625, which reads
    // 1.5625.
    return before.value + (next->value - before.value) * eased;
}

void Curve::SortKeys() {
    std::stable_sort(keys.begin(), keys.end(), [](const CurveKey& a, const CurveKey& b) { return a.time < b.time; });
}

}  // namespace engine
