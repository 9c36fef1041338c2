#pragma once

#include <memory>
#include <stdexcept>
#include <string>

namespace ff::engine {

// Shared between an object and every handle to it (or to one of its components); cleared when
// the object is destroyed.
struct Liveness {
  bool alive = true;
};

// Thrown when code dereferences a handle whose object has been destroyed.
class DestroyedObject : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

// A non-owning reference to an object or one of its components that knows when its target is
// gone: get() is null after the object was destroyed, and -> throws instead of touching freed
// memory. Controllers keep their widgets in handles, so a late callback cannot use a dead widget.
template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::shared_ptr<const Liveness> liveness, T* target)
      : liveness_(std::move(liveness)), target_(target) {}

  T* get() const { return liveness_ && liveness_->alive ? target_ : nullptr; }
  explicit operator bool() const { return get() != nullptr; }
  T* operator->() const { return &require(); }
  T& operator*() const { return require(); }
  bool operator==(const Handle& other) const { return get() == other.get(); }

 private:
  T& require() const {
    T* target = get();
    if (target == nullptr) throw DestroyedObject("use of a destroyed or unbound object");
    return *target;
  }

  std::shared_ptr<const Liveness> liveness_;
  T* target_ = nullptr;
};

}  // namespace ff::engine
