#pragma once

namespace ff {
namespace engine {
class Engine;
}

// The stored graphics quality ("GRAPIC_QUALITY", a real from 0 to 1, 1 when missing) decides how
// pictures drawn at another size or turned are filtered: below one half they take the nearest
// pixel (blocky and cheapest), from one half up a blend of the neighbouring ones (smooth). The
// settings panel only stores the value; the engine follows it from the next frame on, also after
// a sign-in has emptied the preferences and the default applies again.
class GraphicQuality {
 public:
  static constexpr float kSmoothFrom = 0.5f;

  // Adds the frame hook that follows the stored value, for the whole run.
  static void follow(engine::Engine& engine);
};

}  // namespace ff
