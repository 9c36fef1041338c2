/*
 * Maps type names to factories and turns a layout entry into a configured component. Building runs
 * in a fixed order: the factory makes the component, the component reads its settings, leftover
 * settings are rejected, and a behaviour then takes over the settings and refs. A failure at any
 * step throws, and the half-built component is destroyed with its unique_ptr.
 */
#include "engine/ComponentRegistry.hpp"

#include "engine/Animator.hpp"
#include "engine/AudioSource.hpp"
#include "engine/Behaviour.hpp"
#include "engine/Button.hpp"
#include "engine/CanvasGroup.hpp"
#include "engine/DrawLayer.hpp"
#include "engine/Dropdown.hpp"
#include "engine/Image.hpp"
#include "engine/InputField.hpp"
#include "engine/LayoutError.hpp"
#include "engine/RigidBody2D.hpp"
#include "engine/ScrollList.hpp"
#include "engine/Slider.hpp"
#include "engine/Text.hpp"
#include "engine/VideoPlayer.hpp"

#include <fmt/format.h>

namespace ff::engine {

ComponentRegistry::ComponentRegistry() {
  add<Image>("Image");
  add<Text>("Text");
  add<InputField>("InputField");
  add<Slider>("Slider");
  add<Button>("Button");
  add<Dropdown>("Dropdown");
  add<ScrollList>("ScrollList");
  add<CanvasGroup>("CanvasGroup");
  add<DrawLayer>("DrawLayer");
  add<Animator>("Animator");
  add<AudioSource>("AudioSource");
  add<VideoPlayer>("VideoPlayer");
  add<RigidBody2D>("RigidBody2D");
}

void ComponentRegistry::addFactory(std::string name, Factory factory) {
  // Registering a name again replaces its factory, including one of the engine's own.
  factories_[std::move(name)] = std::move(factory);
}

bool ComponentRegistry::has(std::string_view name) const { return factories_.contains(name); }

std::vector<std::string> ComponentRegistry::names() const {
  std::vector<std::string> out;
  for (const auto& [name, factory] : factories_) out.push_back(name);
  return out;
}

std::unique_ptr<Component> ComponentRegistry::build(std::string_view name, Settings settings,
                                                    std::shared_ptr<const JsonValue> refs) const {
  auto it = factories_.find(name);
  if (it == factories_.end()) {
    throw LayoutError(fmt::format("{}: unknown component type \"{}\"", settings.where(), name));
  }
  std::unique_ptr<Component> component = it->second();
  // Reading these two keys, with the results dropped, keeps them out of the unread list checked
  // below.
  settings.raw("type");  // the entry's own keys, read by the builder
  settings.raw("refs");
  component->configure(settings);
  // This has to follow configure(): a setting counts as known because the component asked for it,
  // so a misspelt key shows up here.
  if (auto unread = settings.unread(); !unread.empty()) {
    throw LayoutError(fmt::format("{}: unknown setting{} {}", settings.where(),
                                  unread.size() == 1 ? "" : "s", fmt::join(unread, ", ")));
  }
  if (auto* behaviour = dynamic_cast<Behaviour*>(component.get())) {
    // The settings are moved away here, so this comes after the last use of them on this path.
    behaviour->setOrigin(std::string(name), std::move(settings), std::move(refs));
  } else if (refs) {
    throw LayoutError(fmt::format("{}: {} takes no refs", settings.where(), name));
  }
  return component;
}

}  // namespace ff::engine
