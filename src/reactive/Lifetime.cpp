#include "reactive/Lifetime.hpp"

#include "reactive/Tracker.hpp"

#include <memory>

namespace ff::reactive {

void throwLifetimeEnded() { throw LifetimeEnded(); }

void LifetimeLink::unlink() {
  if (owner_ == nullptr) return;
  (prev_ ? prev_->next_ : owner_->head_) = next_;
  (next_ ? next_->prev_ : owner_->tail_) = prev_;
  owner_ = nullptr;
  prev_ = next_ = nullptr;
}

// A callback registered with onEnd: owns itself and is deleted once it has run.
class Lifetime::Callback final : public Disposable {
 public:
  explicit Callback(std::function<void()> fn) : fn_(std::move(fn)) {}
  void dispose() override {
    std::unique_ptr<Callback> self(this);
    auto fn = std::move(fn_);
    fn();
  }
  LifetimeLink link;

 private:
  std::function<void()> fn_;
};

// Ties a child lifetime to its parent: ending the parent ends the child.
class Lifetime::ParentLink final : public Disposable {
 public:
  explicit ParentLink(Lifetime& child) : child_(child) {}
  void dispose() override { child_.end(); }
  LifetimeLink link;

 private:
  Lifetime& child_;
};

Lifetime::Lifetime(Lifetime& parent) {
  parentLink_ = new ParentLink(*this);
  parent.add(parentLink_->link, *parentLink_);
}

Lifetime::~Lifetime() {
  end();
}

void Lifetime::end() {
  if (ended_) return;
  ended_ = true;
  gTracker.lifetimeEnded();
  // Dispose from the back; a disposer may unlink other links of this lifetime, so always take
  // whatever is last now.
  while (tail_ != nullptr) {
    LifetimeLink* link = tail_;
    Disposable* target = link->target_;
    link->unlink();
    target->dispose();
  }
  if (parentLink_ != nullptr) {
    parentLink_->link.unlink();
    delete parentLink_;
    parentLink_ = nullptr;
  }
}

void Lifetime::add(LifetimeLink& link, Disposable& target) {
  link.unlink();
  if (ended_) {
    target.dispose();
    return;
  }
  link.owner_ = this;
  link.target_ = &target;
  link.prev_ = tail_;
  link.next_ = nullptr;
  (tail_ ? tail_->next_ : head_) = &link;
  tail_ = &link;
}

void Lifetime::onEnd(std::function<void()> callback) {
  auto* node = new Callback(std::move(callback));
  add(node->link, *node);
}

}  // namespace ff::reactive
