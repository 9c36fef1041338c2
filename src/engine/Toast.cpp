/*
 * Shows a short message on a root object that is made at the first show() and reused afterwards,
 * hidden in between. Each message gets a Lifetime in showing_ that owns its hide timer, so
 * replacing or resetting it calls the timer off.
 */
#include "engine/Toast.hpp"

#include "async/Executor.hpp"
#include "async/Spawn.hpp"
#include "engine/GameObject.hpp"
#include "engine/Image.hpp"
#include "engine/Scene.hpp"
#include "engine/Text.hpp"

namespace ff::engine {
namespace {

// A dark plate low on the screen with light text: readable over any picture.
constexpr Color kPlate{0.169f, 0.176f, 0.259f, 0.88f};  // #2B2D42
constexpr Color kLetters{1.0f, 0.957f, 0.878f, 1};       // #FFF4E0
constexpr float kWidth = 1400;
constexpr float kHeight = 96;
constexpr float kFont = 36;

}  // namespace

Toast* Toast::of(Scene& scene) {
  for (std::size_t i = 0; i < scene.rootCount(); ++i) {
    GameObject& root = scene.root(i);
    // A root about to be destroyed would take the new message with it, so it is passed over and
    // show() makes another.
    if (root.name() != kName || root.destroyPending()) continue;
    if (auto* toast = root.getComponent<Toast>()) return toast;
  }
  return nullptr;
}

void Toast::hide(Scene& scene) {
  if (Toast* toast = of(scene)) {
    // Ends the pending timer as well, so it can't cut short a message shown later.
    toast->showing_.reset();
    toast->gameObject().setActive(false);
  }
}

void Toast::show(Scene& scene, std::string text) {
  Toast* toast = of(scene);
  if (toast == nullptr) {
    GameObject* object = &scene.createRoot(std::string(kName));
    object->transform().size = {kWidth, kHeight};
    object->transform().position.y = kCentreY;
    auto& plate = object->addComponent<Image>();
    plate.setColor(kPlate);
    plate.setTakesClicks(false);
    auto& label = object->addComponent<Text>();
    label.setColor(kLetters);
    label.setFontSize(kFont);
    toast = &object->addComponent<Toast>();
  }
  toast->restart(std::move(text));
}

void Toast::restart(std::string text) {
  // Relies on a Text beside the Toast, which show() adds before calling this.
  gameObject().getComponent<Text>()->setText(std::move(text));
  gameObject().setActive(true);
  // The previous message's timer ends with its lifetime; the new one counts from now.
  showing_ = std::make_unique<reactive::Lifetime>(lifetime());
  async::spawn(*showing_, hideLater(), "Toast");
}

async::Task<void> Toast::hideLater() {
  co_await async::delay(kSeconds);
  gameObject().setActive(false);
}

}  // namespace ff::engine
