#pragma once

#include "engine/GameObject.hpp"
#include "engine/Handle.hpp"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ff::engine {

class Behaviour;
class Engine;
class PhysicsWorld;

// The objects of one screen. Destruction requested during a frame happens at the end of it, and
// the per-frame walks run over a snapshot, so callbacks may add, hide or destroy objects freely.
class Scene {
 public:
  // `engine` may be null for a scene built outside a running engine (unit tests, tools).
  Scene(std::string name, int index, Engine* engine = nullptr);
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;
  ~Scene();

  const std::string& name() const { return name_; }
  int index() const { return index_; }
  // The engine this scene runs in; throws std::logic_error for a scene without one.
  Engine& engine() const;
  bool hasEngine() const { return engine_ != nullptr; }

  GameObject& createRoot(std::string name);
  std::size_t rootCount() const { return roots_.size(); }
  GameObject& root(std::size_t index) const { return *roots_.at(index); }

  // An object by path (see ObjectPath), or null.
  GameObject* find(std::string_view path) const;
  // The first object with `tag` that is active in the hierarchy, depth first, or null.
  GameObject* findWithTag(std::string_view tag) const;

  // Copies `original` with its subtree and components under `parent` (null: as a root object of
  // this scene). Controllers in the copy get their refs bound below the copy; a copy whose refs
  // do not resolve is removed again and a LayoutError is thrown.
  GameObject& instantiate(const GameObject& original, GameObject* parent);

  // Engine side.
  void scheduleDestroy(GameObject& object);
  void scheduleStart(Behaviour& behaviour);
  // Runs due starts, then the per-frame update of every active component, then the physics step.
  void update(double deltaSeconds);
  // Destroys what was marked during the frame, then runs starts that came due meanwhile.
  void endOfFrame();
  // Seconds of game time until this scene next needs a frame: 0 with something to destroy or
  // start, else the soonest change of a component active in the hierarchy; nothing while it rests.
  std::optional<double> nextChange() const;
  void runPendingStarts();
  PhysicsWorld& physics();
  bool hasPhysics() const { return physics_ != nullptr; }
  // Removes an object at once. Only for objects no callback has seen yet (a build that failed).
  void discard(GameObject& object) { destroyNow(object); }
  // While a builder is at work, behaviours wait with onEnable until every ref is bound.
  bool building() const { return building_ > 0; }
  class BuildScope {
   public:
    explicit BuildScope(Scene& scene) : scene_(scene) { ++scene_.building_; }
    ~BuildScope() { --scene_.building_; }
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;

   private:
    Scene& scene_;
  };
  // Tears down every behaviour (onDisable, onDestroy, lifetimes) and then frees every object.
  void clear();

 private:
  void destroyNow(GameObject& object);

  std::string name_;
  int index_;
  Engine* engine_;
  std::vector<std::unique_ptr<GameObject>> roots_;
  std::vector<Handle<GameObject>> pendingDestroy_;
  std::vector<Handle<Behaviour>> pendingStart_;
  std::vector<Component*> updateScratch_;
  std::unique_ptr<PhysicsWorld> physics_;
  int building_ = 0;
};

}  // namespace ff::engine
