#pragma once

#include "log/Describe.hpp"
#include "log/Log.hpp"
#include "reactive/Lifetime.hpp"
#include "reactive/Reaction.hpp"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ff::engine {

// Something that happens to the whole application (it came back from the background, ...).
// A subscription lasts as long as the lifetime given with it, so a controller that subscribes
// stops hearing the event when it is destroyed. Handlers run in subscription order; an error in
// one is logged with the event's name and the others still run.
template <class... Args>
class Event {
 public:
  explicit Event(std::string name) : name_(std::move(name)) {}
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  void subscribe(reactive::Lifetime& lifetime, std::function<void(Args...)> handler) {
    if (lifetime.ended()) return;
    const std::uint64_t id = ++lastId_;
    slots_->push_back({id, std::make_shared<std::function<void(Args...)>>(std::move(handler))});
    std::weak_ptr<std::vector<Slot>> weak = slots_;
    lifetime.onEnd([weak, id] {
      if (auto slots = weak.lock()) std::erase_if(*slots, [id](const Slot& s) { return s.id == id; });
    });
  }

  void raise(Args... args) {
    const std::vector<Slot> snapshot = *slots_;
    for (const Slot& slot : snapshot) {
      const bool still = std::any_of(slots_->begin(), slots_->end(),
                                     [&](const Slot& s) { return s.id == slot.id; });
      if (!still) continue;
      try {
        (*slot.handler)(args...);
      } catch (...) {
        log::errorf("{} handler: {}", name_, log::describe(std::current_exception()));
      }
    }
  }

  std::size_t subscriberCount() const { return slots_->size(); }

 private:
  struct Slot {
    std::uint64_t id;
    std::shared_ptr<std::function<void(Args...)>> handler;
  };
  std::string name_;
  std::shared_ptr<std::vector<Slot>> slots_ = std::make_shared<std::vector<Slot>>();
  std::uint64_t lastId_ = 0;
};

}  // namespace ff::engine
