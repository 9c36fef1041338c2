/*
 * Runs fades in game time and checks the alpha of the canvas group they drive. The log is captured
 * before the layout loads, because the messages under test are written during loading.
 */
#include "WidgetFixture.hpp"

#include "engine/CanvasGroup.hpp"

namespace ff::test {
namespace {

class FadeEffectTest : public WidgetFixture {};

TEST_F(FadeEffectTest, DefaultCurveFadesInAfterTheDelayWhateverTheDirection) {
  LogLines log;
  load(R"({"objects": [{"name": "Faded", "components": [
      {"type": "CanvasGroup", "alpha": 0.3},
      {"type": "FadeEffect", "fadingSpeed": 1, "delay": 0.5, "direction": "fadeOut", "refs": {"canvas": "."}}]}]})");
  EXPECT_TRUE(log.contains("Animation curve not assigned: Create a default animation curve"));
  auto& group = component<engine::CanvasGroup>("Faded");
  engine_->frames().runFor(0.4);
  EXPECT_FLOAT_EQ(group.alpha(), 0.3f);  // still waiting
  // 0.6 s in total, so 0.1 s into the fade. Alpha falls from the layout's 0.3 to near 0, which
  // shows that the fade takes its values from the curve and not from the starting alpha.
  engine_->frames().runFor(0.2);
  EXPECT_LT(group.alpha(), 0.1f);  // the fade has begun at the curve's start
  engine_->frames().runFor(0.4);
  // Half-way the ease-in-out curve is near one half, slower at both ends.
  EXPECT_NEAR(group.alpha(), 0.5f, 0.1f);
  // 1.6 s in total: the one-second fade ended at 1.5 s and alpha stays at the curve's last value.
  engine_->frames().runFor(0.6);
  EXPECT_FLOAT_EQ(group.alpha(), 1.0f);
}

TEST_F(FadeEffectTest, ImageGroupWinsAndAGivenCurveIsUsed) {
  LogLines log;
  load(R"({"objects": [
    {"name": "Canvas", "components": [{"type": "CanvasGroup", "alpha": 1}]},
    {"name": "Picture", "components": [{"type": "CanvasGroup", "alpha": 1}]},
    {"name": "Fader", "components": [{"type": "FadeEffect", "fadingSpeed": 1,
        "animationCurve": [[0, 0, 1, 1], [1, 1, 1, 1]], "refs": {"canvas": "/Canvas", "image": "/Picture"}}]}]})");
  EXPECT_FALSE(log.contains("Animation curve not assigned: Create a default animation curve"));
  engine_->frames().runFor(0.5);
  EXPECT_NEAR(component<engine::CanvasGroup>("Picture").alpha(), 0.5f, 0.05f);  // linear curve
  // With both references set, the canvas group is left untouched.
  EXPECT_FLOAT_EQ(component<engine::CanvasGroup>("Canvas").alpha(), 1.0f);
}

TEST_F(FadeEffectTest, WithoutAGroupLogsAndDoesNothing) {
  LogLines log;
  load(R"({"objects": [{"name": "Faded", "components": [{"type": "FadeEffect", "refs": {"canvas": "."}}]}]})");
  EXPECT_TRUE(log.contains("Please assign a canvas group to the canvas!"));
  // Long enough for a fade to have started; the effect must neither fail nor add a group itself.
  engine_->frames().runFor(6);
  EXPECT_EQ(engine_->activeScene()->find("Faded")->getComponent<engine::CanvasGroup>(), nullptr);
}

}  // namespace
}  // namespace ff::test
