#include "EngineFixture.hpp"
#include "engine/Animator.hpp"
#include "engine/Image.hpp"
#include "engine/LayoutError.hpp"
#include "engine/Scene.hpp"

#include <gtest/gtest.h>

namespace ff::engine {
namespace {

void runFor(Scene& scene, double seconds) {
  for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) {
    scene.update(1.0 / 60);
    scene.endOfFrame();
  }
}

// A controller named in the layout is read when the animator first runs; a state with frames
// shows them in turn on the object's picture, round and round (fixture: four frames at 4 a second).
TEST(AnimatorTest, AControllerNamedInTheLayoutPlaysItsFramesRoundAndRound) {
  Engine engine(testing::memoryOptions());
  Scene scene("Sway", 0, &engine);
  testing::buildInline(engine, scene, R"({"objects": [
    {"name": "Grass", "components": [{"type": "Image", "sprite": "Sprites/S/0"},
                                     {"type": "Animator", "controller": "Prefabs/SwayController"}]}]})");
  auto& image = *scene.find("Grass")->getComponent<Image>();
  auto& animator = *scene.find("Grass")->getComponent<Animator>();
  EXPECT_EQ(image.sprite(), "Sprites/S/0") << "nothing is read before the first frame";
  // Looked at in the middle of each frame's quarter second; the one-second state follows itself.
  std::vector<std::string> shown;
  runFor(scene, 0.125);
  for (int quarter = 0; quarter < 6; ++quarter) {
    shown.push_back(image.sprite());
    runFor(scene, 0.25);
  }
  EXPECT_EQ(animator.currentState(), "Sway");
  EXPECT_EQ(shown, (std::vector<std::string>{"Sprites/S/1", "Sprites/S/2", "Sprites/S/3", "Sprites/S/4", "Sprites/S/1",
                                             "Sprites/S/2"}));
  EXPECT_TRUE(animator.play("Still"));
  runFor(scene, 0.5);
  EXPECT_EQ(image.sprite(), "Sprites/S/3") << "a state without frames leaves the picture";
}

TEST(AnimatorTest, AControllerLoadedAtRunTimeStartsAtOnceAndABrokenOneIsAnError) {
  Engine engine(testing::memoryOptions());
  Scene scene("Sway", 0, &engine);
  GameObject& grass = scene.createRoot("grass");
  auto& image = grass.addComponent<Image>();
  auto& animator = grass.addComponent<Animator>();
  animator.loadController(engine.resources(), "Prefabs/SwayController");
  EXPECT_EQ(animator.controller(), "Prefabs/SwayController");
  EXPECT_EQ(image.sprite(), "Sprites/S/1");

  Animator other;
  EXPECT_THROW(other.loadController(engine.resources(), "Prefabs/NoSuchController"), LayoutError);
  EXPECT_THROW(other.loadController(engine.resources(), "Prefabs/TestDialog"), LayoutError) << "not a controller";

  // Named in a layout, a missing controller is logged once and leaves the animator idle.
  testing::LogCapture log;
  testing::buildInline(engine, scene, R"({"objects": [
    {"name": "Lost", "components": [{"type": "Image"}, {"type": "Animator", "controller": "Prefabs/Missing"}]}]})");
  runFor(scene, 0.1);
  EXPECT_TRUE(log.contains("Prefabs/Missing"));
  EXPECT_EQ(scene.find("Lost")->getComponent<Animator>()->currentState(), "");
}

}  // namespace
}  // namespace ff::engine
