#pragma once

#include "engine/GameObject.hpp"
#include "engine/Handle.hpp"
#include "engine/JsonValue.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace ff::engine {

enum class Need { Required, Optional };

// Binds a controller's fields to the objects its layout names in "refs". A path is resolved
// below the controller's own object ("Panel/buttonClose", "Plot1"); "." is the object itself and
// a path starting with "/" starts at the scene's root objects. A field bound to a component type
// needs that component on the object. A list field takes a JSON list of paths. Every problem (a
// required field with no entry, a path that finds nothing, a missing component, an entry no field
// declares) is collected with the file, the object and the field, so one load reports them all.
class RefBinder {
 public:
  RefBinder(GameObject& owner, const JsonValue* refs, std::string where,
            std::vector<std::string>& problems);

  void bind(std::string_view field, Handle<GameObject>& out, Need need = Need::Required);
  void bind(std::string_view field, std::vector<Handle<GameObject>>& out,
            Need need = Need::Required);

  template <class T>
  void bind(std::string_view field, Handle<T>& out, Need need = Need::Required) {
    Handle<GameObject> object;
    bind(field, object, need);
    if (object) out = component<T>(field, *object);
  }
  template <class T>
  void bind(std::string_view field, std::vector<Handle<T>>& out, Need need = Need::Required) {
    std::vector<Handle<GameObject>> objects;
    bind(field, objects, need);
    out.clear();
    for (auto& object : objects) {
      if (object) out.push_back(component<T>(field, *object));
    }
  }

  // Reports the entries of the refs table that no field declared.
  void finish();

  // Binds the refs of every registry-made behaviour below `root` (itself included); the problems
  // found, each prefixed with `file`.
  static std::vector<std::string> bindSubtree(GameObject& root, std::string_view file);

 private:
  template <class T>
  Handle<T> component(std::string_view field, GameObject& object) {
    T* found = object.getComponent<T>();
    if (found == nullptr) {
      problem(field, "object " + object.path() + " has no " + std::string(typeLabel<T>()));
      return {};
    }
    return object.handleOf(found);
  }
  template <class T>
  static std::string_view typeLabel() {
    if constexpr (requires { T::kTypeName; }) return T::kTypeName;
    return "component of the required type";
  }
  const JsonValue* entry(std::string_view field, Need need);
  GameObject* resolve(std::string_view field, const JsonValue& path);
  void problem(std::string_view field, std::string_view text);

  GameObject& owner_;
  const JsonValue* refs_;
  std::string where_;
  std::vector<std::string>& problems_;
  std::vector<std::string> declared_;
};

}  // namespace ff::engine
