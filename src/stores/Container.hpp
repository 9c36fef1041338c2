#pragma once

#include <any>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace ff {

// The composition root's container: one instance per type, looked up by type. An instance is
// either owned here (a plain object, made when it is registered) or lives elsewhere for the whole
// run (a component of the store host, the engine); either way every caller gets the same object.
// Owned instances are destroyed in reverse order of registration. Filled once, at start-up, on
// the main thread; only read afterwards.
class Container {
 public:
  Container() = default;
  Container(const Container&) = delete;
  Container& operator=(const Container&) = delete;
  ~Container() {
    while (!owned_.empty()) owned_.pop_back();
  }

  // Makes and keeps a T; the first registration of a type wins, a second one is a bug.
  template <class T, class... Args>
  T& emplace(Args&&... args) {
    auto instance = std::make_shared<T>(std::forward<Args>(args)...);
    T& ref = *instance;
    add<T>(ref);
    owned_.push_back(std::move(instance));
    return ref;
  }
  // Registers an instance that lives elsewhere, at least as long as this container is used.
  template <class T>
  T& bind(T& instance) {
    add<T>(instance);
    return instance;
  }

  template <class T>
  T* find() const {
    auto it = instances_.find(std::type_index(typeid(T)));
    return it == instances_.end() ? nullptr : static_cast<T*>(it->second);
  }
  // The instance of T; throws naming the type when there is none (a missing registration).
  template <class T>
  T& get() const {
    if (T* found = find<T>()) return *found;
    throw std::logic_error(std::string("nothing is registered for ") + typeid(T).name());
  }
  template <class T>
  bool has() const {
    return find<T>() != nullptr;
  }

  // The registered types' names, in registration order (for the start-up log and tests).
  const std::vector<std::type_index>& order() const { return order_; }

 private:
  template <class T>
  void add(T& instance) {
    const std::type_index key(typeid(T));
    if (instances_.contains(key)) {
      throw std::logic_error(std::string("registered twice: ") + typeid(T).name());
    }
    instances_.emplace(key, static_cast<void*>(&instance));
    order_.push_back(key);
  }

  std::unordered_map<std::type_index, void*> instances_;
  std::vector<std::type_index> order_;
  std::vector<std::shared_ptr<void>> owned_;
};

// A component that wants instances from the container says so with inject(Container&); the
// factories of the component registry call it right after making the component, before the
// layout binds its refs (the injected fields of the game's controllers and stores).
template <class T>
concept Injectable = requires(T& t, Container& c) { t.inject(c); };

}  // namespace ff
