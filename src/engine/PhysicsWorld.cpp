/*
 * Runs one scene's Box2D simulation and passes its results to the registered bodies. A step pushes
 * each body's enabled state in, advances the world, copies the results back and then reports
 * collisions. The contact listener only records bodies in collided_ while Box2D is stepping, since
 * the world is locked then and handlers could not change it.
 */
#include "engine/PhysicsWorld.hpp"

#include "engine/RigidBody2D.hpp"

#include <algorithm>
#include <box2d/box2d.h>

namespace ff::engine {

// Collects the bodies of every contact that begins during a step.
class PhysicsWorld::Contacts final : public b2ContactListener {
 public:
  explicit Contacts(std::vector<RigidBody2D*>& collided) : collided_(collided) {}
  void BeginContact(b2Contact* contact) override {
    for (b2Fixture* fixture : {contact->GetFixtureA(), contact->GetFixtureB()}) {
      auto* body = reinterpret_cast<RigidBody2D*>(fixture->GetBody()->GetUserData().pointer);
      if (body != nullptr) collided_.push_back(body);
    }
  }

 private:
  std::vector<RigidBody2D*>& collided_;
};

// Gravity arrives in layout units, so -981 becomes -9.81 metres per second squared.
PhysicsWorld::PhysicsWorld(Vec2 gravity)
    : world_(std::make_unique<b2World>(
          b2Vec2(gravity.x / kUnitsPerMetre, gravity.y / kUnitsPerMetre))),
      contacts_(std::make_unique<Contacts>(collided_)) {
  world_->SetContactListener(contacts_.get());
}

// Defined here because Contacts and b2World are incomplete types in the header.
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::setGravity(Vec2 gravity) {
  world_->SetGravity(b2Vec2(gravity.x / kUnitsPerMetre, gravity.y / kUnitsPerMetre));
}

void PhysicsWorld::step(double deltaSeconds) {
  if (bodies_.empty() || deltaSeconds <= 0) return;
  for (RigidBody2D* body : bodies_) body->syncEnabled();
  // 8 velocity and 3 position iterations for the solver.
  world_->Step(static_cast<float>(deltaSeconds), 8, 3);
  for (RigidBody2D* body : bodies_) body->syncFromBody();
  // A handler may remove bodies; only bodies still in the world are told.
  std::vector<RigidBody2D*> collided;
  // Emptying the member first lets a handler call remove() without disturbing the list being
  // looped over. A body that began two contacts is listed twice and told twice.
  collided.swap(collided_);
  for (RigidBody2D* body : collided) {
    if (std::find(bodies_.begin(), bodies_.end(), body) != bodies_.end()) body->collided();
  }
}

void PhysicsWorld::add(RigidBody2D& body) { bodies_.push_back(&body); }

void PhysicsWorld::remove(RigidBody2D& body) {
  bodies_.erase(std::remove(bodies_.begin(), bodies_.end(), &body), bodies_.end());
  collided_.erase(std::remove(collided_.begin(), collided_.end(), &body), collided_.end());
}

}  // namespace ff::engine
