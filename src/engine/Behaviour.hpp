#pragma once

#include "engine/Component.hpp"
#include "engine/JsonValue.hpp"
#include "engine/Settings.hpp"
#include "reactive/Lifetime.hpp"

#include <memory>
#include <string>

namespace ff::engine {

class RefBinder;
class Scene;

// The base of controllers and the game's own scripted components.
//
// Lifecycle: created (refs bound when it comes from a layout) -> onEnable when its object becomes
// active in the hierarchy -> start once, before its first update -> update every frame while
// active -> onDisable when its object (or an ancestor) is deactivated, onEnable again on
// reactivation -> onDestroy when the object is destroyed, then its lifetime ends. Reactions a
// controller registers on lifetime() and coroutines it spawns on it die with it, so nothing it
// started runs after its widgets are gone. An error thrown by a hook is logged with the object's
// path and the component's type and never leaves the frame loop.
class Behaviour : public Component, public PointerHandler {
 public:
  Behaviour() = default;
  ~Behaviour() override;

  reactive::Lifetime& lifetime() { return lifetime_; }
  std::string_view typeName() const override;
  // A copy made from the same registered type and settings; its refs are bound again below the
  // copy, so references into the copied subtree point at the copies.
  std::unique_ptr<Component> clone() const override;
  bool wantsUpdate() const override { return true; }
  PointerHandler* pointerHandler() override { return this; }

  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  // Enabled and on an object that is active in the hierarchy.
  bool isActiveAndEnabled() const;
  bool started() const { return started_; }

  // The scene of this behaviour's object.
  Scene& scene() const;

  // Lists the fields a layout binds ("refs"); see RefBinder.
  virtual void declareRefs(RefBinder&) {}

 protected:
  virtual void onEnable() {}
  virtual void start() {}
  virtual void onDisable() {}
  virtual void onDestroy() {}

 public:
  // Engine side: the registered type name, the settings and refs it was built from.
  void setOrigin(std::string typeName, Settings settings, std::shared_ptr<const JsonValue> refs);
  const std::shared_ptr<const JsonValue>& refsTable() const { return refs_; }
  // Made by the registry (from a layout or as a copy), so its refs are bound by the builder.
  bool fromRegistry() const { return !typeName_.empty(); }
  // Calls onEnable or onDisable when activity changed since the last call.
  void syncActivation();
  // Runs start when it is due; true when it ran.
  bool runStartIfDue();
  // Runs the per-frame update, logging an escaping error.
  void runUpdate(double deltaSeconds);
  // onDisable (if live), onDestroy (if it ever was enabled) and the end of its lifetime.
  void teardown();

 private:
  template <class F>
  void guarded(std::string_view hook, F&& body);

  reactive::Lifetime lifetime_;
  std::string typeName_;
  Settings settings_;
  std::shared_ptr<const JsonValue> refs_;
  bool enabled_ = true;
  bool live_ = false;        // onEnable ran and onDisable has not run since
  bool awoken_ = false;      // onEnable ran at least once
  bool started_ = false;
  bool tornDown_ = false;
};

}  // namespace ff::engine
