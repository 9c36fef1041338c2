/*
 * Checks the widgets and components of a scene by what they leave behind: text runs, calls,
 * positions, states. The text, button and slider tests call the component directly and need no
 * frames. The last test builds several objects from JSON in one scene and runs it for a second,
 * because those components move only through update() and endOfFrame().
 */
#include "EngineFixture.hpp"
#include "engine/Animator.hpp"
#include "engine/Button.hpp"
#include "engine/RichText.hpp"
#include "engine/RigidBody2D.hpp"
#include "engine/Scene.hpp"
#include "engine/ScrollList.hpp"
#include "engine/Slider.hpp"
#include "engine/VideoPlayer.hpp"
#include "engine/Image.hpp"

#include <gtest/gtest.h>

namespace ff::engine {
namespace {

// The four runs are "Gold: ", "120", " of " and "<b>9". Only colour tags split the text; the
// unknown tag stays inside the red run.
TEST(RichTextTest, ColourTagsBecomeRunsAndAnythingElseStaysText) {
  const Color base{0, 0, 0, 1};
  auto runs = RichText::parse("Gold: <color=#FFB703>120</color> of <color=red><b>9</color>", base);
  ASSERT_EQ(runs.size(), 4u);
  EXPECT_EQ(runs[0].text, "Gold: ");
  EXPECT_EQ(runs[1].text, "120");
  EXPECT_NEAR(runs[1].color.r, 1, 1e-6);
  // B7 is 183, so green is 183 / 255, about 0.718.
  EXPECT_NEAR(runs[1].color.g, 0xB7 / 255.0f, 1e-6);
  EXPECT_EQ(runs[3].text, "<b>9");
  EXPECT_EQ(runs[3].color, (Color{1, 0, 0, 1}));
  // A closing tag with no open colour is text too.
  EXPECT_EQ(RichText::plain("a <color=nocolour>b</color> c</color>"), "a <color=nocolour>b</color> c</color>");
  // The first closing tag ends the red run; the second has nothing left to close and is kept.
  EXPECT_EQ(RichText::plain("<color=red>x</color></color>"), "x</color>");
}

TEST(ButtonTest, HandlersMayRemoveThemselvesAndOthersDuringAClick) {
  Scene scene("S", 0);
  Button& button = scene.createRoot("B").addComponent<Button>();
  std::vector<int> calls;
  ListenerId second = 0;
  button.addListener([&] {
    calls.push_back(1);
    // The handler removes itself while it runs and goes on using its captures, so the button has
    // to keep it alive until it returns.
    button.removeAllListeners();
    button.addListener([&] { calls.push_back(3); });  // joins from the next click on
  });
  second = button.addListener([&] { calls.push_back(2); });
  button.invoke();
  EXPECT_EQ(calls, (std::vector<int>{1})) << "a handler removed during the click is not called";
  // The removal above already took this id, and removing it again reports false.
  EXPECT_FALSE(button.removeListener(second));
  button.invoke();
  EXPECT_EQ(calls, (std::vector<int>{1, 3}));
}

TEST(SliderTest, ValuesAreClampedRoundedAndReportedOnChangeOnly) {
  Scene scene("S", 0);
  Slider& slider = scene.createRoot("S").addComponent<Slider>();
  slider.setRange(0, 10);
  std::vector<float> seen;
  slider.onValueChanged.add([&](float v) { seen.push_back(v); });
  // The repeated 4.5 is silent, -3 becomes 0 and 12 becomes 10, which leaves three reports from
  // four calls.
  for (float v : {4.5f, 4.5f, -3.0f, 12.0f}) slider.setValue(v);
  EXPECT_EQ(seen, (std::vector<float>{4.5f, 0, 10}));
  // The track runs from -50 to 50, so the pointer is at (-25 + 50) / 100 = 0.25 of the range 0 to
  // 10.
  slider.onPointerDown({{-25, 0}, Rect{{0, 0}, {50, 10}}});  // a quarter along
  EXPECT_FLOAT_EQ(slider.value(), 2.5f);
}

TEST(ComponentsTest, ListsAnimatorsVideosAndBodiesAdvanceWithTheFrames) {
  Engine engine(testing::memoryOptions());
  Scene scene("Frames", 0, &engine);
  testing::buildInline(engine, scene, R"({"objects": [
    {"name": "List", "size": [300, 500], "components": [{"type": "ScrollList", "spacing": 10, "padding": 5}], "children": [
      {"name": "A", "size": [300, 100]}, {"name": "Gone", "active": false}, {"name": "B", "size": [300, 50]}]},
    {"name": "Grid", "size": [300, 300], "components": [{"type": "ScrollList", "layout": "grid", "columns": 2, "cellSize": [100, 100]}],
     "children": [{"name": "G0"}, {"name": "G1"}, {"name": "G2"}]},
    {"name": "Chest", "components": [{"type": "Animator", "states": [{"name": "shake", "length": 0.5, "next": "open"}, "open", "idle"]}]},
    {"name": "Intro", "components": [{"type": "Image"}, {"type": "VideoPlayer", "frames": ["Sprites/V/1", "Sprites/V/2", "Sprites/V/3"], "fps": 10, "loop": false}]},
    {"name": "Die", "size": [50, 50], "position": [0, 100], "components": [{"type": "RigidBody2D"}]},
    {"name": "Floor", "size": [1000, 20], "position": [0, -10], "components": [{"type": "RigidBody2D", "bodyType": "static"}]}
  ]})");
  // One second in all: enough for the half second of "shake" and for three pictures at 10 a
  // second.
  for (int i = 0; i < 60; ++i) {
    scene.update(1.0 / 60);
    scene.endOfFrame();
  }
  // Positions are centres measured from the middle of the list: its top is at 250, then come 5 of
  // padding and half of the row's 100.
  EXPECT_EQ(scene.find("A")->transform().position.y, 250 - 5 - 50);
  EXPECT_EQ(scene.find("B")->transform().position.y, 250 - 5 - 100 - 10 - 25) << "hidden rows take no place";
  // The padding counts at both ends, the spacing only between the two visible rows: 170.
  EXPECT_FLOAT_EQ(scene.find("List")->getComponent<ScrollList>()->contentHeight(), 10 + 100 + 10 + 50);
  // Two columns of 100 are centred at -50 and 50. The top edge is at 150, so the rows lie at 100
  // and 0, and the third child starts the second row.
  EXPECT_EQ(scene.find("G1")->transform().position, (Vec3{50, 100, 0}));
  EXPECT_EQ(scene.find("G2")->transform().position, (Vec3{-50, 0, 0}));

  auto& chest = *scene.find("Chest")->getComponent<Animator>();
  EXPECT_EQ(chest.currentState(), "open") << "shake runs half a second, then open follows";
  EXPECT_TRUE(chest.play("idle"));
  // An unknown state is refused and the current one stays.
  EXPECT_FALSE(chest.play("spin"));
  EXPECT_EQ(chest.currentState(), "idle");

  // Without looping the last picture remains and playback stops.
  EXPECT_EQ(scene.find("Intro")->getComponent<Image>()->sprite(), "Sprites/V/3");
  EXPECT_FALSE(scene.find("Intro")->getComponent<VideoPlayer>()->isPlaying());

  const float y = scene.find("Die")->transform().position.y;
  EXPECT_LT(y, 100) << "the die falls";
  // The floor's top is at 0 and the die is 50 high, so it would rest near 25.
  EXPECT_GT(y, 0) << "and lands on the floor";
}

}  // namespace
}  // namespace ff::engine
