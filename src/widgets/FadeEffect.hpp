#pragma once

#include "async/Task.hpp"
#include "engine/Behaviour.hpp"
#include "engine/Handle.hpp"
#include "widgets/AnimationCurve.hpp"

#include <memory>
#include <string>

namespace ff {

namespace engine {
class CanvasGroup;
}

// Fades an opacity group in once each time it becomes active: after `delay` seconds the group's
// opacity follows `animationCurve` over `fadingSpeed` seconds of game time.
class FadeEffect final : public engine::Behaviour {
 public:
  static constexpr std::string_view kTypeName = "FadeEffect";

  enum class Direction { FadeIn = 0, FadeOut = 1 };

  engine::Handle<engine::GameObject> canvas;
  engine::Handle<engine::GameObject> image;
  AnimationCurve animationCurve;
  float fadingSpeed = 5;
  float delay = 0;
  std::string direction = "fadeIn";

  void configure(const engine::Settings& settings) override;
  void declareRefs(engine::RefBinder& refs) override;
  bool wantsUpdate() const override { return false; }

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  async::Task<void> fade(engine::Handle<engine::CanvasGroup> group, Direction fadeDirection, double duration);

  // Ends with each deactivation, so a fade never runs on after its object was hidden.
  std::unique_ptr<reactive::Lifetime> activation_;
};

}  // namespace ff
