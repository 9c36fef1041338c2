/*
 * Owns a tree of objects and drives it through frames. update runs due starts, then component
 * updates, then the physics step; endOfFrame frees what was marked for destruction and runs the
 * starts that came due. Requests wait in lists of handles, which are swapped out before they are
 * worked through, so callbacks can add to them meanwhile. Wherever objects are freed, the
 * behaviours concerned are torn down first.
 */
#include "engine/Scene.hpp"

#include "engine/Behaviour.hpp"
#include "engine/LayoutError.hpp"
#include "engine/ObjectPath.hpp"
#include "engine/PhysicsWorld.hpp"
#include "engine/RefBinder.hpp"
#include "log/Describe.hpp"
#include "log/Log.hpp"
#include "reactive/Reaction.hpp"

#include <fmt/format.h>
#include <stdexcept>

namespace ff::engine {
namespace {

// Bounds the rounds of end-of-frame work that callbacks may cause (an onDestroy destroying more,
// a start activating more); anything left waits for the next frame.
constexpr int kMaxRounds = 64;

// Components are cloned with deferred activation, because refs into the copy can be bound only
// when the whole subtree exists. instantiate activates it afterwards with syncSubtree.
void copyInto(const GameObject& from, GameObject& to) {
  to.setTag(from.tag());
  to.transform() = from.transform();
  to.setActive(from.activeSelf());
  for (std::size_t i = 0; i < from.componentCount(); ++i) {
    to.addComponent(from.component(i).clone(), Activation::Deferred);
  }
  for (std::size_t i = 0; i < from.childCount(); ++i) {
    copyInto(from.child(i), to.addChild(from.child(i).name()));
  }
}

// Gathers parents before their children, in component order. An inactive object cuts off its whole
// branch.
void collectUpdates(GameObject& object, std::vector<Component*>& out) {
  if (!object.activeInHierarchy()) return;
  for (std::size_t i = 0; i < object.componentCount(); ++i) {
    Component& c = object.component(i);
    if (c.wantsUpdate()) out.push_back(&c);
  }
  for (std::size_t i = 0; i < object.childCount(); ++i) collectUpdates(object.child(i), out);
}

}  // namespace

Scene::Scene(std::string name, int index, Engine* engine)
    : name_(std::move(name)), index_(index), engine_(engine) {}

Scene::~Scene() { clear(); }

Engine& Scene::engine() const {
  if (engine_ == nullptr) throw std::logic_error("scene " + name_ + " runs without an engine");
  return *engine_;
}

GameObject& Scene::createRoot(std::string name) {
  // Each root is allocated on its own, so the returned reference stays valid when roots_ grows.
  roots_.push_back(std::make_unique<GameObject>(*this, nullptr, std::move(name)));
  return *roots_.back();
}

GameObject* Scene::find(std::string_view path) const { return ObjectPath::find(*this, path); }

GameObject* Scene::findWithTag(std::string_view tag) const {
  struct Walk {
    static GameObject* run(GameObject& o, std::string_view tag) {
      if (!o.activeInHierarchy()) return nullptr;
      if (o.tag() == tag) return &o;
      for (std::size_t i = 0; i < o.childCount(); ++i) {
        if (GameObject* found = run(o.child(i), tag)) return found;
      }
      return nullptr;
    }
  };
  for (const auto& root : roots_) {
    if (GameObject* found = Walk::run(*root, tag)) return found;
  }
  return nullptr;
}

GameObject& Scene::instantiate(const GameObject& original, GameObject* parent) {
  if (parent != nullptr && &parent->scene() != this) {
    throw std::logic_error("instantiate: the parent belongs to another scene");
  }
  GameObject& copy = parent ? parent->addChild(original.name()) : createRoot(original.name());
  std::vector<std::string> problems;
  try {
    // Covers both the copying and the binding, and closes at the end of the try block, also when
    // something throws.
    BuildScope scope(*this);
    copyInto(original, copy);
    problems = RefBinder::bindSubtree(copy, "copy of " + original.path());
  } catch (...) {
    destroyNow(copy);
    throw;
  }
  if (!problems.empty()) {
    // Removes the half-bound copy, then reports all binding problems in one error.
    destroyNow(copy);
    throw LayoutError(fmt::format("{}", fmt::join(problems, "\n")));
  }
  // Must come after the scope has closed: building() is false again and behaviours no longer hold
  // back onEnable.
  copy.syncSubtree();
  return copy;
}

// Stores a handle, not a pointer: the object may be gone before its turn comes, for example along
// with its parent.
void Scene::scheduleDestroy(GameObject& object) { pendingDestroy_.push_back(object.handle()); }

void Scene::scheduleStart(Behaviour& behaviour) {
  pendingStart_.push_back(behaviour.gameObject().handleOf(&behaviour));
}

void Scene::runPendingStarts() {
  for (int round = 0; round < kMaxRounds && !pendingStart_.empty(); ++round) {
    std::vector<Handle<Behaviour>> batch;
    // Starts scheduled by the callbacks below land in the emptied list and run in the next round.
    batch.swap(pendingStart_);
    bool progress = false;
    std::vector<Handle<Behaviour>> waiting;
    for (auto& handle : batch) {
      Behaviour* b = handle.get();
      // Drops behaviours that are gone or were scheduled twice.
      if (b == nullptr || b->started()) continue;
      if (b->runStartIfDue()) {
        progress = true;
      } else {
        waiting.push_back(handle);  // inactive again before it started: starts when it returns
      }
    }
    // Those still waiting go ahead of newly scheduled ones, which keeps the order of request.
    pendingStart_.insert(pendingStart_.begin(), waiting.begin(), waiting.end());
    // With only inactive behaviours left, another round would change nothing. For A active and B
    // inactive, round one starts A, round two finds only B and stops.
    if (!progress) break;
  }
}

void Scene::update(double deltaSeconds) {
  runPendingStarts();
  updateScratch_.clear();
  for (const auto& root : roots_) collectUpdates(*root, updateScratch_);
  // Objects are freed only at the end of the frame, so every pointer of the snapshot is valid
  // here; what an earlier update hid is skipped.
  const std::vector<Component*> snapshot = updateScratch_;
  // Components added during this loop are not in the snapshot and get their first update in a
  // later frame.
  for (Component* c : snapshot) {
    if (!c->gameObject().activeInHierarchy()) continue;
    if (auto* b = dynamic_cast<Behaviour*>(c)) {
      b->runUpdate(deltaSeconds);
      continue;
    }
    // An exception from one component is logged, so the others and the physics step still get
    // their turn.
    try {
      c->update(deltaSeconds);
    } catch (...) {
      log::errorf("{} update on {}: {}", c->typeName(), c->gameObject().path(),
                  log::describe(std::current_exception()));
    }
  }
  // Comes after the updates, so a body made in this frame's update already takes part in the step.
  if (physics_) physics_->step(deltaSeconds);
}

void Scene::destroyNow(GameObject& object) {
  std::vector<Behaviour*> behaviours;
  object.collectBehaviours(behaviours);
  // Every behaviour of the subtree is torn down while all its objects still exist.
  for (Behaviour* b : behaviours) b->teardown();
  if (GameObject* parent = object.parent()) {
    parent->releaseChild(object);  // the returned owner frees the subtree here
    return;
  }
  for (auto it = roots_.begin(); it != roots_.end(); ++it) {
    if (it->get() == &object) {
      // Takes ownership before erasing, so the object is freed on return, when roots_ no longer
      // holds an entry for it.
      std::unique_ptr<GameObject> owner = std::move(*it);
      roots_.erase(it);
      return;
    }
  }
}

void Scene::endOfFrame() {
  for (int round = 0; round < kMaxRounds && !pendingDestroy_.empty(); ++round) {
    std::vector<Handle<GameObject>> batch;
    batch.swap(pendingDestroy_);
    for (auto& handle : batch) {
      if (GameObject* object = handle.get()) destroyNow(*object);
    }
  }
  // Runs after the destruction, so behaviours that were just destroyed are not started.
  runPendingStarts();
}

std::optional<double> Scene::nextChange() const {
  if (!pendingDestroy_.empty()) return 0.0;
  for (const auto& handle : pendingStart_) {
    // A behaviour that cannot start yet does not count; otherwise one inactive object would demand
    // frames without end.
    if (const Behaviour* b = handle.get(); b && !b->started() && b->isActiveAndEnabled()) return 0.0;
  }
  struct Walk {
    static void run(const GameObject& object, std::optional<double>& soonest) {
      // Nothing can be sooner than 0, so the walk stops there.
      if (!object.activeInHierarchy() || (soonest && *soonest <= 0)) return;
      for (std::size_t i = 0; i < object.componentCount(); ++i) {
        const Component& c = object.component(i);
        const auto* b = dynamic_cast<const Behaviour*>(&c);
        if (b != nullptr && !b->isActiveAndEnabled()) continue;
        // Keeps the smallest answer: 2.5 followed by 0.4 gives 0.4, and a component without an
        // answer changes nothing.
        if (const std::optional<double> next = c.nextChange(); next && (!soonest || *next < *soonest)) soonest = next;
      }
      for (std::size_t i = 0; i < object.childCount(); ++i) run(object.child(i), soonest);
    }
  };
  std::optional<double> soonest;
  for (const auto& root : roots_) Walk::run(*root, soonest);
  return soonest;
}

PhysicsWorld& Scene::physics() {
  // Made on first use, so a scene without bodies has no physics world to step.
  if (!physics_) physics_ = std::make_unique<PhysicsWorld>();
  return *physics_;
}

void Scene::clear() {
  // Every controller ends before any object is freed, so no reaction or wait of one screen can
  // run against a half-destroyed tree.
  std::vector<Behaviour*> behaviours;
  for (const auto& root : roots_) root->collectBehaviours(behaviours);
  for (Behaviour* b : behaviours) b->teardown();
  while (!roots_.empty()) roots_.pop_back();
  // Also drops whatever the teardown callbacks above have scheduled.
  pendingDestroy_.clear();
  pendingStart_.clear();
  // Goes last, because the destructor of each RigidBody2D freed above still unregisters from this
  // world.
  physics_.reset();
}

}  // namespace ff::engine
