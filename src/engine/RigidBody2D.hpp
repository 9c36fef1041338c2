#pragma once

#include <functional>

#include "engine/Component.hpp"
#include "engine/Geometry.hpp"

class b2Body;

namespace ff::engine {

class PhysicsWorld;

enum class BodyKind { Dynamic, Static, Kinematic };

// A Box2D body shaped like its object's rectangle (size × scale). It moves in the space of its
// object's parent, so bodies that should collide (a die and the walls of its tray) share a parent.
// The body is made in the first frame its object is active and follows the object's transform
// from then on; an inactive object's body takes no part in the simulation.
class RigidBody2D : public ComponentOf<RigidBody2D> {
 public:
  static constexpr std::string_view kTypeName = "RigidBody2D";

  RigidBody2D() = default;
  RigidBody2D(const RigidBody2D& other);
  ~RigidBody2D() override;

  BodyKind kind() const { return kind_; }
  Vec2 velocity() const;
  void setVelocity(Vec2 velocity);
  float angularVelocity() const;  // degrees per second
  void setAngularVelocity(float degreesPerSecond);
  void addImpulse(Vec2 impulse);
  // A force (layout units, applied at the centre) and a torque acting during the next physics step.
  void addForce(Vec2 force);
  void addTorque(float torque);
  // Calls `handler` once, at the next contact this body begins with another one (after the
  // physics step that found it); calling again arms it again.
  void onFirstCollision(std::function<void()> handler) { firstCollision_ = std::move(handler); }
  void collided();
  bool awake() const;
  // Moves the body (and its object) to a position in the parent's space.
  void moveTo(Vec2 position);

  void configure(const Settings& settings) override;
  bool wantsUpdate() const override { return true; }
  void update(double) override { ensureBody(); }
  // A body at rest (asleep, or static once made) moves nothing.
  std::optional<double> nextChange() const override;

  // Physics side.
  void ensureBody();
  void syncFromBody();
  void syncEnabled();

 private:
  void releaseBody();

  BodyKind kind_ = BodyKind::Dynamic;
  float gravityScale_ = 1;
  float density_ = 1;
  float friction_ = 0.3f;
  float restitution_ = 0.2f;
  float linearDamping_ = 0;
  float angularDamping_ = 0.05f;
  bool fixedRotation_ = false;
  Vec2 pendingVelocity_;
  float pendingAngular_ = 0;
  std::function<void()> firstCollision_;
  b2Body* body_ = nullptr;
  PhysicsWorld* world_ = nullptr;
};

}  // namespace ff::engine
