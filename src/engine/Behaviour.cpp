/*
 * Drives the lifecycle hooks of scripted components from a few flags. Activity changes go through
 * syncActivation(), which compares the wanted state with live_ and calls the matching hook; start
 * and update run only while live. Hooks run inside guarded(), so a throwing one is logged and the
 * flags stay as set.
 */
#include "engine/Behaviour.hpp"

#include "engine/ComponentRegistry.hpp"
#include "engine/Engine.hpp"
#include "engine/GameObject.hpp"
#include "engine/Scene.hpp"
#include "log/Describe.hpp"
#include "log/Log.hpp"
#include "reactive/Reaction.hpp"

#include <stdexcept>

namespace ff::engine {

Behaviour::~Behaviour() { lifetime_.end(); }

std::string_view Behaviour::typeName() const {
  return typeName_.empty() ? std::string_view("Behaviour") : std::string_view(typeName_);
}

void Behaviour::setOrigin(std::string typeName, Settings settings,
                          std::shared_ptr<const JsonValue> refs) {
  typeName_ = std::move(typeName);
  settings_ = std::move(settings);
  refs_ = std::move(refs);
}

std::unique_ptr<Component> Behaviour::clone() const {
  if (typeName_.empty()) {
    // Without a type name the registry has nothing to build a copy from.
    throw std::logic_error("a behaviour added in code cannot be copied: it has no registered type");
  }
  return gameObject().scene().engine().components().build(
      typeName_, Settings(settings_.object(), settings_.where()), refs_);
}

Scene& Behaviour::scene() const { return gameObject().scene(); }

bool Behaviour::isActiveAndEnabled() const {
  return enabled_ && !tornDown_ && gameObject().activeInHierarchy();
}

void Behaviour::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  syncActivation();
}

template <class F>
void Behaviour::guarded(std::string_view hook, F&& body) {
  try {
    body();
  } catch (...) {
    log::errorf("{} {} on {}: {}", typeName(), hook, gameObject().path(),
                log::describe(std::current_exception()));
  }
}

void Behaviour::syncActivation() {
  // While the scene is being built no hook runs; activation needs another call afterwards.
  if (gameObject().scene().building()) return;
  const bool shouldBeLive = isActiveAndEnabled();
  if (shouldBeLive == live_) return;
  // Set before the hook runs, so a nested call from inside it sees the new state and does not
  // repeat it.
  live_ = shouldBeLive;
  if (live_) {
    if (!awoken_) {
      awoken_ = true;
      // Queued on the first activation only, and before onEnable, so an error there does not lose
      // the start.
      gameObject().scene().scheduleStart(*this);
    }
    guarded("onEnable", [&] { onEnable(); });
  } else {
    guarded("onDisable", [&] { onDisable(); });
  }
}

bool Behaviour::runStartIfDue() {
  if (started_ || !live_) return false;
  // Set first, so a start that throws is not run again.
  started_ = true;
  guarded("start", [&] { start(); });
  return true;
}

void Behaviour::runUpdate(double deltaSeconds) {
  if (!live_ || !started_) return;
  guarded("update", [&] { update(deltaSeconds); });
}

void Behaviour::teardown() {
  if (tornDown_) return;
  if (live_) {
    live_ = false;
    guarded("onDisable", [&] { onDisable(); });
  }
  // From here isActiveAndEnabled() is false, so onDestroy cannot bring the behaviour back to life.
  tornDown_ = true;
  if (awoken_) guarded("onDestroy", [&] { onDestroy(); });
  lifetime_.end();
}

}  // namespace ff::engine
