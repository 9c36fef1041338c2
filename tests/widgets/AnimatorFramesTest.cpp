#include "WidgetFixture.hpp"
#include "engine/Animator.hpp"
#include "engine/Image.hpp"

#include <string>
#include <vector>

namespace ff::test {
namespace {

// A chest that shakes in three pictures of its own, and its lid, hidden while the chest shakes.
class AnimatorFramesTest : public WidgetFixture {
 protected:
  void SetUp() override {
    load(R"({"objects": [
      {"name": "Chest", "components": [
        {"type": "Image", "sprite": "Sprites/Body"},
        {"type": "Animator", "states": ["idle", "shake", "gone"], "state": "idle"},
        {"type": "AnimatorFrames", "fps": 10,
         "looks": {"idle": ["Sprites/Body"], "shake": ["Sprites/S1", "Sprites/S2", "Sprites/S3"], "gone": []}}]},
      {"name": "Lid", "components": [
        {"type": "Image", "sprite": "Sprites/Lid", "color": "#FFFFFF80"},
        {"type": "Animator", "states": ["closed", "open"], "state": "closed"},
        {"type": "AnimatorFrames", "looks": {"closed": ["Sprites/Lid"], "open": ["Sprites/LidOpen"]},
         "hiddenIn": ["shake"], "refs": {"hiddenBy": "/Chest"}}]}]})");
  }
  // Runs the animators and the looks for `seconds` in one step.
  void step(double seconds) {
    for (const char* path : {"Chest", "Lid"}) {
      component<engine::Animator>(path).update(seconds);
      component<AnimatorFrames>(path).runUpdate(seconds);
    }
  }
  std::string sprite(const char* path) { return component<engine::Image>(path).sprite(); }
  float alpha(const char* path) { return component<engine::Image>(path).color().a; }
};

TEST_F(AnimatorFramesTest, EachStateShowsItsPicturesLoopedFromTheMomentItWasPlayed) {
  EXPECT_EQ(sprite("Chest"), "Sprites/Body");
  component<engine::Animator>("Chest").play("shake");
  const std::vector<std::pair<double, std::string>> timeline = {
      {0, "Sprites/S1"}, {0.1, "Sprites/S2"}, {0.1, "Sprites/S3"}, {0.1, "Sprites/S1"}, {0.25, "Sprites/S3"}};
  double at = 0;
  for (const auto& [advance, shown] : timeline) {
    step(advance);
    at += advance;
    EXPECT_EQ(sprite("Chest"), shown) << at << " s";
  }
  // Played again, the state starts from its first picture.
  component<engine::Animator>("Chest").play("shake");
  step(0);
  EXPECT_EQ(sprite("Chest"), "Sprites/S1");
  EXPECT_EQ(component<AnimatorFrames>("Chest").shown(), "Sprites/S1");
}

TEST_F(AnimatorFramesTest, NothingIsDrawnWhileCoveredOrInAStateWithoutPictures) {
  // The lid hides while the chest shakes, and shows its own colour again afterwards.
  component<engine::Animator>("Chest").play("shake");
  step(0.05);
  EXPECT_EQ(alpha("Lid"), 0);
  EXPECT_EQ(component<AnimatorFrames>("Lid").shown(), "");
  component<engine::Animator>("Chest").play("idle");
  component<engine::Animator>("Lid").play("open");
  step(0.05);
  EXPECT_EQ(sprite("Lid"), "Sprites/LidOpen");
  EXPECT_NEAR(alpha("Lid"), 128.0 / 255, 1e-3);

  // A state listed with no pictures draws nothing; the one before it comes back as it was.
  component<engine::Animator>("Chest").play("gone");
  step(0.05);
  EXPECT_EQ(alpha("Chest"), 0);
  component<engine::Animator>("Chest").play("idle");
  step(0.05);
  EXPECT_EQ(sprite("Chest"), "Sprites/Body");
  EXPECT_EQ(alpha("Chest"), 1);
}

}  // namespace
}  // namespace ff::test
