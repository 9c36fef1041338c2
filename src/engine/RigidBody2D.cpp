/*
 * Keeps a Box2D body in step with its object's transform, converting layout units and degrees to
 * metres and radians at each crossing. Settings and velocities are held in members until
 * ensureBody builds the body; after that, velocities are read from the body and syncFromBody
 * writes its motion back to the transform. A copy takes over the settings, but not the body, the
 * pending velocities or the collision handler.
 */
#include "engine/RigidBody2D.hpp"

#include <cstdint>

#include "engine/GameObject.hpp"
#include "engine/LayoutError.hpp"
#include "engine/PhysicsWorld.hpp"
#include "engine/Scene.hpp"
#include "engine/Settings.hpp"

#include <box2d/box2d.h>
#include <cmath>
#include <numbers>

namespace ff::engine {
namespace {

// Degrees per radian, about 57.3: multiply to leave Box2D, divide to enter it.
constexpr float kDegrees = 180.0f / std::numbers::pi_v<float>;
constexpr float kUnits = PhysicsWorld::kUnitsPerMetre;

}  // namespace

// A copy gets a body of its own when it first runs.
RigidBody2D::RigidBody2D(const RigidBody2D& other)
    : ComponentOf<RigidBody2D>(other),
      kind_(other.kind_),
      gravityScale_(other.gravityScale_),
      density_(other.density_),
      friction_(other.friction_),
      restitution_(other.restitution_),
      linearDamping_(other.linearDamping_),
      angularDamping_(other.angularDamping_),
      fixedRotation_(other.fixedRotation_) {}

RigidBody2D::~RigidBody2D() { releaseBody(); }

// Unregisters while the body still exists, then destroys it. The PhysicsWorld must outlive this
// component, and Box2D does not allow a body to be destroyed while its world is stepping.
void RigidBody2D::releaseBody() {
  if (body_ == nullptr) return;
  world_->remove(*this);
  world_->world().DestroyBody(body_);
  body_ = nullptr;
  world_ = nullptr;
}

// Does nothing once a body exists, so update can call it every frame. Settings and size are read
// only here; changing them later does not reshape the body.
void RigidBody2D::ensureBody() {
  if (body_ != nullptr) return;
  world_ = &gameObject().scene().physics();
  const Transform& t = gameObject().transform();
  b2BodyDef def;
  def.type = kind_ == BodyKind::Static      ? b2_staticBody
             : kind_ == BodyKind::Kinematic ? b2_kinematicBody
                                            : b2_dynamicBody;
  def.position.Set(t.position.x / kUnits, t.position.y / kUnits);
  def.angle = t.rotation / kDegrees;
  def.gravityScale = gravityScale_;
  def.linearDamping = linearDamping_;
  def.angularDamping = angularDamping_;
  def.fixedRotation = fixedRotation_;
  // Velocities set before the body existed take effect here.
  def.linearVelocity.Set(pendingVelocity_.x / kUnits, pendingVelocity_.y / kUnits);
  def.angularVelocity = pendingAngular_ / kDegrees;
  // Lets code that holds only the b2Body find its component again.
  def.userData.pointer = reinterpret_cast<std::uintptr_t>(this);
  body_ = world_->world().CreateBody(&def);
  b2PolygonShape box;
  // SetAsBox takes half extents. A width of 100 at scale -1 gives 50 / kUnits: abs undoes the
  // mirroring, and the minimum of 0.01 m keeps a flat object from producing a degenerate polygon.
  const float hw = std::max(0.01f, std::abs(t.size.x * t.scale.x) / 2 / kUnits);
  const float hh = std::max(0.01f, std::abs(t.size.y * t.scale.y) / 2 / kUnits);
  box.SetAsBox(hw, hh);
  b2FixtureDef fixture;
  fixture.shape = &box;
  fixture.density = density_;
  fixture.friction = friction_;
  fixture.restitution = restitution_;
  body_->CreateFixture(&fixture);
  world_->add(*this);
}

void RigidBody2D::syncEnabled() {
  if (body_) body_->SetEnabled(gameObject().activeInHierarchy());
}

void RigidBody2D::syncFromBody() {
  // A static or disabled body leaves the transform as it is, so changes made to the transform
  // elsewhere are not overwritten.
  if (body_ == nullptr || !body_->IsEnabled() || kind_ == BodyKind::Static) return;
  Transform& t = gameObject().transform();
  t.position.x = body_->GetPosition().x * kUnits;
  t.position.y = body_->GetPosition().y * kUnits;
  t.rotation = body_->GetAngle() * kDegrees;
}

Vec2 RigidBody2D::velocity() const {
  if (body_ == nullptr) return pendingVelocity_;
  const b2Vec2 v = body_->GetLinearVelocity();
  return {v.x * kUnits, v.y * kUnits};
}

void RigidBody2D::setVelocity(Vec2 velocity) {
  pendingVelocity_ = velocity;
  if (body_) body_->SetLinearVelocity(b2Vec2(velocity.x / kUnits, velocity.y / kUnits));
}

float RigidBody2D::angularVelocity() const {
  return body_ ? body_->GetAngularVelocity() * kDegrees : pendingAngular_;
}

void RigidBody2D::setAngularVelocity(float degreesPerSecond) {
  pendingAngular_ = degreesPerSecond;
  if (body_) body_->SetAngularVelocity(degreesPerSecond / kDegrees);
}

void RigidBody2D::addImpulse(Vec2 impulse) {
  // Makes the body now if need be, since an impulse, unlike a velocity, has no pending member to
  // wait in. The `true` below wakes a sleeping body.
  ensureBody();
  body_->ApplyLinearImpulseToCenter(b2Vec2(impulse.x / kUnits, impulse.y / kUnits), true);
}

void RigidBody2D::addForce(Vec2 force) {
  ensureBody();
  body_->ApplyForceToCenter(b2Vec2(force.x / kUnits, force.y / kUnits), true);
}

void RigidBody2D::addTorque(float torque) {
  ensureBody();
  body_->ApplyTorque(torque / kUnits, true);
}

void RigidBody2D::collided() {
  if (!firstCollision_) return;
  // The handler is taken out and the member cleared before the call, so a handler that arms itself
  // again is not wiped out afterwards.
  auto handler = std::move(firstCollision_);
  firstCollision_ = nullptr;
  handler();
}

std::optional<double> RigidBody2D::nextChange() const {
  // Without a body the answer is 0, so that a frame comes in which update makes one.
  if (body_ == nullptr || (kind_ != BodyKind::Static && awake())) return 0.0;
  return std::nullopt;
}

bool RigidBody2D::awake() const { return body_ ? body_->IsAwake() : kind_ == BodyKind::Dynamic; }

void RigidBody2D::moveTo(Vec2 position) {
  Transform& t = gameObject().transform();
  t.position.x = position.x;
  t.position.y = position.y;
  // The angle comes from the transform, so the move keeps the rotation last synced or set there.
  if (body_) body_->SetTransform(b2Vec2(position.x / kUnits, position.y / kUnits), t.rotation / kDegrees);
}

// Passes the current values as fallbacks. An unknown body type throws before any field has
// changed.
void RigidBody2D::configure(const Settings& settings) {
  const std::string kind = settings.text("bodyType", "dynamic");
  if (kind == "static") {
    kind_ = BodyKind::Static;
  } else if (kind == "kinematic") {
    kind_ = BodyKind::Kinematic;
  } else if (kind != "dynamic") {
    throw LayoutError(settings.where() + ": setting \"bodyType\": expected dynamic, static or kinematic");
  }
  gravityScale_ = settings.number("gravityScale", gravityScale_);
  density_ = settings.number("density", density_);
  friction_ = settings.number("friction", friction_);
  restitution_ = settings.number("restitution", restitution_);
  linearDamping_ = settings.number("linearDamping", linearDamping_);
  angularDamping_ = settings.number("angularDamping", angularDamping_);
  fixedRotation_ = settings.boolean("fixedRotation", fixedRotation_);
}

}  // namespace ff::engine
