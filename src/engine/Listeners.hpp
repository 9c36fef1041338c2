#pragma once

#include "log/Describe.hpp"
#include "log/Log.hpp"
#include "reactive/Reaction.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

namespace ff::engine {

using ListenerId = std::uint64_t;

// The handlers of one widget event, called in the order they were added. Adding or removing
// handlers from inside a handler is safe: the call runs over a snapshot, skips handlers removed
// meanwhile, and keeps each handler alive until it returns. A handler's error is logged with the
// event's name and does not stop the others.
template <class... Args>
class Listeners {
 public:
  using Handler = std::function<void(Args...)>;

  Listeners() = default;
  // Copies of a widget start without handlers: code subscribes to each copy on its own.
  Listeners(const Listeners&) {}
  Listeners& operator=(const Listeners&) { return *this; }

  ListenerId add(Handler handler) {
    const ListenerId id = ++lastId_;
    entries_.push_back({id, std::make_shared<Handler>(std::move(handler))});
    return id;
  }
  bool remove(ListenerId id) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
      if (it->id == id) {
        entries_.erase(it);
        return true;
      }
    }
    return false;
  }
  void clear() { entries_.clear(); }
  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }

  void invoke(std::string_view event, Args... args) {
    const std::vector<Entry> snapshot = entries_;
    for (const Entry& entry : snapshot) {
      if (!contains(entry.id)) continue;
      try {
        (*entry.handler)(args...);
      } catch (...) {
        log::errorf("{} handler: {}", event, log::describe(std::current_exception()));
      }
    }
  }

 private:
  struct Entry {
    ListenerId id;
    std::shared_ptr<Handler> handler;
  };
  bool contains(ListenerId id) const {
    for (const Entry& e : entries_) {
      if (e.id == id) return true;
    }
    return false;
  }

  std::vector<Entry> entries_;
  ListenerId lastId_ = 0;
};

}  // namespace ff::engine
