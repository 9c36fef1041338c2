#include "engine/RigidBody2D.hpp"
#include "engine/Scene.hpp"
#include "EngineFixture.hpp"

#include <gtest/gtest.h>

namespace ff::engine {
namespace {

// A die thrown up from the floor of its tray: the force and torque move it, and its first contact
// with the floor is reported once per arming, after the step that found it.
TEST(PhysicsTest, AThrownBodyReportsItsFirstCollisionOncePerArming) {
  Engine engine(testing::memoryOptions());
  Scene scene("Tray", 0, &engine);
  testing::buildInline(engine, scene, R"({"objects": [
    {"name": "Die", "size": [50, 50], "position": [0, 40], "components": [{"type": "RigidBody2D"}]},
    {"name": "Floor", "size": [1000, 20], "position": [0, -10], "components": [{"type": "RigidBody2D", "bodyType": "static"}]}
  ]})");
  auto& die = *scene.find("Die")->getComponent<RigidBody2D>();
  int collisions = 0;
  auto frame = [&] {
    scene.update(1.0 / 60);
    scene.endOfFrame();
  };
  frame();
  die.setVelocity({0, 0});
  die.setAngularVelocity(0);
  die.onFirstCollision([&] { ++collisions; });
  die.addForce({0, 2500});
  die.addTorque(50);
  frame();
  EXPECT_GT(die.velocity().y, 0) << "the force pushes the die up";
  EXPECT_NE(die.angularVelocity(), 0) << "the torque spins it";
  float highest = 40;
  for (int i = 0; i < 240; ++i) {
    frame();
    highest = std::max(highest, scene.find("Die")->transform().position.y);
  }
  EXPECT_GT(highest, 40);
  EXPECT_EQ(collisions, 1) << "bounces after the first contact are not reported";

  die.onFirstCollision([&] { ++collisions; });
  die.addForce({0, 2500});
  for (int i = 0; i < 240; ++i) frame();
  EXPECT_EQ(collisions, 2) << "armed again, the next landing is reported";
}

}  // namespace
}  // namespace ff::engine
