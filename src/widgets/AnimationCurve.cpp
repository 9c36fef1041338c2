/*
 * Keeps its keys sorted by time and evaluates the cubic between the two keys around the time asked
 * for. The constructor sorts because Evaluate() finds that pair by binary search.
 */
#include "widgets/AnimationCurve.hpp"

#include <algorithm>

namespace ff {

AnimationCurve::AnimationCurve(std::vector<Key> keys) : keys_(std::move(keys)) {
  // The stable sort keeps keys of equal time in the order they were given.
  std::stable_sort(keys_.begin(), keys_.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::EaseInOut(float start, float startValue, float end, float endValue) {
  return AnimationCurve({{start, startValue, 0, 0}, {end, endValue, 0, 0}});
}

float AnimationCurve::Evaluate(float time) const {
  if (keys_.empty()) return 0;
  if (time <= keys_.front().time) return keys_.front().value;
  if (time >= keys_.back().time) return keys_.back().value;
  // Finds the first key later than `time`; strictly between the end keys, it has a neighbour on
  // its left.
  auto right = std::upper_bound(keys_.begin(), keys_.end(), time,
                                [](float t, const Key& k) { return t < k.time; });
  const Key& b = *right;
  const Key& a = *(right - 1);
  const float span = b.time - a.time;
  if (span <= 0) return b.value;
  const float t = (time - a.time) / span;
  const float t2 = t * t;
  const float t3 = t2 * t;
  const float h00 = 2 * t3 - 3 * t2 + 1;
  const float h10 = t3 - 2 * t2 + t;
  const float h01 = -2 * t3 + 3 * t2;
  const float h11 = t3 - t2;
  // Tangents are slopes per unit of time while t runs from 0 to 1, hence the factor `span`.
  // EaseInOut(0, 0, 1, 1) at 0.25 gives h01 = 0.15625.
  return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

}  // namespace ff
