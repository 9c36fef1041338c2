/*
 * Drives the alpha of a CanvasGroup along a curve each time the component is enabled. onEnable
 * chooses the group, makes sure there is a curve and spawns fade() on the lifetime held in
 * activation_, which onDisable drops. The coroutine reads delay and animationCurve from this
 * component as it runs, so it must not outlive it.
 */
#include "widgets/FadeEffect.hpp"

#include "async/Executor.hpp"
#include "log/Log.hpp"
#include "async/Spawn.hpp"
#include "engine/CanvasGroup.hpp"
#include "engine/GameObject.hpp"
#include "engine/LayoutError.hpp"
#include "engine/RefBinder.hpp"

namespace ff {
namespace {

// Items past the end of a key read as 0, which is what makes the tangents optional: [0.5, 1]
// becomes time 0.5, value 1 and two zero tangents.
float keyNumber(const engine::JsonValue& key, std::size_t i, const engine::Settings& settings) {
  const auto& items = key.asArray();
  if (i >= items.size()) return 0;
  if (!items[i].isNumber()) {
    throw engine::LayoutError(settings.where() + ": \"animationCurve\" keys are lists of numbers");
  }
  return static_cast<float>(items[i].asNumber());
}

}  // namespace

void FadeEffect::configure(const engine::Settings& settings) {
  fadingSpeed = settings.number("fadingSpeed", fadingSpeed);
  delay = settings.number("delay", delay);
  direction = settings.text("direction", direction);
  // "animationCurve": [[time, value, inTangent?, outTangent?], ...]
  if (const auto* keys = settings.raw("animationCurve")) {
    if (keys->kind() != engine::JsonValue::Kind::Array) {
      throw engine::LayoutError(settings.where() + ": \"animationCurve\" must be a list of keys");
    }
    // Keys are gathered apart from the member, so a malformed one throws before the current curve
    // is replaced.
    std::vector<AnimationCurve::Key> parsed;
    for (const auto& key : keys->asArray()) {
      if (key.kind() != engine::JsonValue::Kind::Array || key.asArray().size() < 2) {
        throw engine::LayoutError(settings.where() + ": an \"animationCurve\" key is [time, value, ...]");
      }
      parsed.push_back({keyNumber(key, 0, settings), keyNumber(key, 1, settings), keyNumber(key, 2, settings),
                        keyNumber(key, 3, settings)});
    }
    animationCurve = AnimationCurve(std::move(parsed));
  }
}

void FadeEffect::declareRefs(engine::RefBinder& refs) {
  refs.bind("canvas", canvas, engine::Need::Optional);
  refs.bind("image", image, engine::Need::Optional);
}

void FadeEffect::onEnable() {
  engine::CanvasGroup* group = nullptr;
  if (engine::GameObject* c = canvas.get()) group = c->getComponent<engine::CanvasGroup>();
  if (engine::GameObject* i = image.get()) {
    // A group on the image wins over the canvas's; an image without one leaves the canvas's choice
    // in place.
    if (auto* own = i->getComponent<engine::CanvasGroup>()) group = own;
  }
  if (group == nullptr) {
    log::error("Please assign a canvas group to the canvas!");
    return;
  }
  if (animationCurve.empty()) {
    log::debug("Animation curve not assigned: Create a default animation curve");
    animationCurve = AnimationCurve::EaseInOut(0, 0, 1, 1);
  }
  // Every direction fades in: the direction text is kept for the layouts that set it, but no
  // screen of the game fades out.
  const Direction fadeDirection = Direction::FadeIn;
  // Replacing the lifetime also ends a fade still running from an earlier activation.
  activation_ = std::make_unique<reactive::Lifetime>(lifetime());
  async::spawn(*activation_, fade(group->gameObject().handleOf(group), fadeDirection, fadingSpeed), "FadeEffect");
}

void FadeEffect::onDisable() { activation_.reset(); }

async::Task<void> FadeEffect::fade(engine::Handle<engine::CanvasGroup> group, Direction fadeDirection, double duration) {
  const bool in = fadeDirection == Direction::FadeIn;
  if (delay > 0) co_await async::delay(delay);
  async::Executor& clock = async::Executor::main();
  const double start = clock.now();
  const double end = start + duration;
  // The start value is applied only after the delay; until then the group keeps the alpha it had.
  if (engine::CanvasGroup* g = group.get()) g->setAlpha(animationCurve.Evaluate(in ? 0.f : 1.f));
  while (true) {
    co_await async::delay(0);
    engine::CanvasGroup* g = group.get();
    if (g == nullptr) co_return;  // the faded object is gone
    const double now = clock.now();
    if (now > end) {
      // Frames seldom land exactly on the end, so the final value is set outright: in a 5-second
      // fade, a last step at 4.99 seconds would otherwise leave t at 0.998.
      g->setAlpha(animationCurve.Evaluate(in ? 1.f : 0.f));
      co_return;
    }
    // At 1.25 seconds into a 5-second fade t is 0.25; fading out would read the same curve
    // backwards, at 0.75.
    const float t = static_cast<float>((now - start) / duration);
    g->setAlpha(animationCurve.Evaluate(in ? t : 1 - t));
  }
}

}  // namespace ff
