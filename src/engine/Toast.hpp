#pragma once

#include "async/Task.hpp"
#include "engine/Behaviour.hpp"

#include <memory>
#include <string>
#include <string_view>

namespace ff::engine {

class Scene;

// A short message over the screen ("Screenshot saved to …", "Sound off"), shown for kSeconds of
// game time and then hidden. It is a root object of the active scene called "Toast", so it is
// drawn in front of the screen and the driver can read it (`until text Toast …`); it takes no
// taps. Showing another message replaces the text and starts the time again. A scene switch takes
// it away with the old screen.
class Toast final : public Behaviour {
 public:
  static constexpr std::string_view kName = "Toast";
  static constexpr double kSeconds = 2;
  static constexpr float kCentreY = -460;  // layout units: low on the screen, clear of its bottom edge

  // Shows `text` on `scene`, making the toast there the first time.
  static void show(Scene& scene, std::string text);
  // Hides the toast of `scene` at once, if it shows (before a screenshot, which shows the game).
  static void hide(Scene& scene);

  bool wantsUpdate() const override { return false; }

 private:
  static Toast* of(Scene& scene);
  void restart(std::string text);
  async::Task<void> hideLater();

  std::unique_ptr<reactive::Lifetime> showing_;
};

}  // namespace ff::engine
