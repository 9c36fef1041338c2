#pragma once

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace ff::reactive {

// A reaction's body: a callable without arguments kept inside the reaction itself when it fits
// (a controller's lambda capturing a few references does), on the heap otherwise. Reactions are
// made and dropped with every screen, so the usual case allocates nothing of its own.
class InlineBody {
 public:
  static constexpr std::size_t kInlineBytes = 48;

  template <class F>
    requires(!std::is_same_v<std::decay_t<F>, InlineBody>)
  explicit InlineBody(F&& callable) {
    using D = std::decay_t<F>;
    if constexpr (sizeof(D) <= kInlineBytes && alignof(D) <= alignof(std::max_align_t) &&
                  std::is_nothrow_move_constructible_v<D>) {
      new (storage_) D(std::forward<F>(callable));
      invoke_ = [](void* p) { (*static_cast<D*>(p))(); };
      // A lambda capturing pointers and references has nothing to destroy: no call for it.
      if constexpr (!std::is_trivially_destructible_v<D>) destroy_ = [](void* p) { static_cast<D*>(p)->~D(); };
    } else {
      *reinterpret_cast<D**>(storage_) = new D(std::forward<F>(callable));
      invoke_ = [](void* p) { (**static_cast<D**>(p))(); };
      destroy_ = [](void* p) { delete *static_cast<D**>(p); };
    }
  }
  InlineBody(const InlineBody&) = delete;
  InlineBody& operator=(const InlineBody&) = delete;
  ~InlineBody() {
    if (destroy_ != nullptr) destroy_(storage_);
  }

  void operator()() { invoke_(storage_); }

 private:
  alignas(std::max_align_t) unsigned char storage_[kInlineBytes];
  void (*invoke_)(void*);
  void (*destroy_)(void*) = nullptr;
};

}  // namespace ff::reactive
