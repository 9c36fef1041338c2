#pragma once

#include "engine/Handle.hpp"

#include <utility>

namespace ff::screens {

// A widget that a screen may leave out of a shared piece of its display (the main-warrior card,
// the change-name dialog's name text). One left out is skipped; one given and destroyed while
// the screen lives still fails loudly, as a plain handle does, so a reaction that needs it reports
// the error instead of leaving the display silently stale.
template <class T>
class OptionalWidget {
 public:
  OptionalWidget() = default;
  // Implicit, so that a screen hands over its handle as it is.
  OptionalWidget(engine::Handle<T> handle)
      : handle_(std::move(handle)), given_(static_cast<bool>(handle_)) {}

  // True when the screen gave this widget, whether or not it still exists.
  explicit operator bool() const { return given_; }
  T* operator->() const { return handle_.operator->(); }
  T& operator*() const { return *handle_; }

 private:
  engine::Handle<T> handle_;
  bool given_ = false;
};

}  // namespace ff::screens
