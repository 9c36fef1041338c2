#pragma once

#include "engine/Geometry.hpp"

#include <memory>
#include <vector>

class b2World;

namespace ff::engine {

class RigidBody2D;

// The Box2D world of one scene. Layout units are mapped to metres at 100 units per metre, which
// keeps screen-sized bodies in the range Box2D is tuned for. Stepped once per frame after the
// component updates; each body then writes its position and angle back to its object.
class PhysicsWorld {
 public:
  static constexpr float kUnitsPerMetre = 100;

  explicit PhysicsWorld(Vec2 gravity = {0, -981});
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  b2World& world() { return *world_; }
  void setGravity(Vec2 gravity);
  void step(double deltaSeconds);

  void add(RigidBody2D& body);
  void remove(RigidBody2D& body);

 private:
  class Contacts;
  std::unique_ptr<b2World> world_;
  std::unique_ptr<Contacts> contacts_;
  std::vector<RigidBody2D*> bodies_;
  // Bodies that began a contact in the last step; told after the step, when the world is unlocked.
  std::vector<RigidBody2D*> collided_;
};

}  // namespace ff::engine
