#pragma once

#include <vector>

namespace ff {

// A curve over [0, 1] given by keys (time, value, in-tangent, out-tangent), evaluated with cubic
// Hermite segments between neighbouring keys and held flat outside the first and last key.
class AnimationCurve {
 public:
  struct Key {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
  };

  AnimationCurve() = default;
  explicit AnimationCurve(std::vector<Key> keys);

  // From (start, startValue) to (end, endValue) with flat ends: a slow start and a slow stop.
  static AnimationCurve EaseInOut(float start, float startValue, float end, float endValue);

  float Evaluate(float time) const;
  const std::vector<Key>& keys() const { return keys_; }
  bool empty() const { return keys_.empty(); }

 private:
  std::vector<Key> keys_;
};

}  // namespace ff
