#include "engine/PhysicsWorld.hpp"

#include "engine/RigidBody2D.hpp"

#include <algorithm>
#include <box2d/box2d.h>

namespace ff::engine {

PhysicsWorld::PhysicsWorld(Vec2 gravity)
    : world_(std::make_unique<b2World>(
          b2Vec2(gravity.x / kUnitsPerMetre, gravity.y / kUnitsPerMetre))) {}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::setGravity(Vec2 gravity) {
  world_->SetGravity(b2Vec2(gravity.x / kUnitsPerMetre, gravity.y / kUnitsPerMetre));
}

void PhysicsWorld::step(double deltaSeconds) {
  if (bodies_.empty() || deltaSeconds <= 0) return;
  for (RigidBody2D* body : bodies_) body->syncEnabled();
  world_->Step(static_cast<float>(deltaSeconds), 8, 3);
  for (RigidBody2D* body : bodies_) body->syncFromBody();
}

void PhysicsWorld::add(RigidBody2D& body) { bodies_.push_back(&body); }

void PhysicsWorld::remove(RigidBody2D& body) {
  bodies_.erase(std::remove(bodies_.begin(), bodies_.end(), &body), bodies_.end());
}

}  // namespace ff::engine
