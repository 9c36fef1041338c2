#pragma once

#include "engine/Component.hpp"
#include "engine/JsonValue.hpp"
#include "engine/Settings.hpp"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ff::engine {

// Makes components by the type name a layout gives. The engine's own widgets are registered from
// the start; the game registers its controllers and widgets by name (add<LoginController>(
// "LoginController")) before the first scene loads.
class ComponentRegistry {
 public:
  using Factory = std::function<std::unique_ptr<Component>()>;

  ComponentRegistry();

  template <class T>
  void add(std::string name) {
    addFactory(std::move(name), [] { return std::make_unique<T>(); });
  }
  void addFactory(std::string name, Factory factory);
  bool has(std::string_view name) const;
  std::vector<std::string> names() const;

  // A component of type `name` configured from `settings`; a behaviour also remembers its type,
  // settings and refs for later copies. Throws LayoutError for an unknown type, a bad setting or a
  // setting the component does not know.
  std::unique_ptr<Component> build(std::string_view name, Settings settings,
                                   std::shared_ptr<const JsonValue> refs) const;

 private:
  std::map<std::string, Factory, std::less<>> factories_;
};

}  // namespace ff::engine
