/*
 * Sets loading values directly and checks the fill's width, its fixed left edge and the marker's
 * place. The stored value and the drawn one can differ: above 98 the number is kept but the
 * drawing stays as it was.
 */
#include "WidgetFixture.hpp"

namespace ff::test {
namespace {

// A 1000-unit track centred on the screen, its fill, and a marker starting at the left end.
constexpr const char* kLayout = R"({"objects": [
  {"name": "Bar", "components": [{"type": "LoadingBar", "refs": {
      "LoadingPlaceholder": "Track", "LoadingFill": "Fill", "LoadingIndicator": "Marker"}}],
   "children": [
     {"name": "Track", "size": [1000, 20], "components": [{"type": "Image"}]},
     {"name": "Fill", "size": [1000, 20], "components": [{"type": "Image"}]},
     {"name": "Marker", "position": [-500, 0], "size": [20, 40], "components": [{"type": "Image"}]}]}]})";

class LoadingBarTest : public WidgetFixture {
 protected:
  void SetUp() override { load(kLayout); }
  engine::Transform& fill() { return object("Fill").transform(); }
  float markerX() { return object("Marker").transform().position.x; }
};

TEST_F(LoadingBarTest, StartsEmptyAndDrawsValuesUpTo98FromTheLeftEdge) {
  auto& bar = component<LoadingBar>("Bar");
  EXPECT_EQ(fill().size.x, 0);
  EXPECT_EQ(bar.barWidth, 1000);
  // Taken from the marker's place in the layout; it is the start of the marker's path.
  EXPECT_EQ(bar.indicatorPosX, -500);

  struct Case {
    float value;
    float fillWidth;
    float markerX;
  };
  // Marker: indicatorPosX + (barWidth - indicatorPosX) * v / 100.
  const Case cases[] = {{50, 500, 250}, {98, 980, 970}, {100, 980, 970}, {99, 980, 970}, {10, 100, -350}};
  for (const Case& c : cases) {
    bar.Value(c.value);
    EXPECT_EQ(bar.Value(), c.value);
    EXPECT_FLOAT_EQ(fill().size.x, c.fillWidth) << c.value;
    EXPECT_FLOAT_EQ(fill().position.x - fill().size.x / 2, -500) << "left edge stays put at " << c.value;
    EXPECT_FLOAT_EQ(markerX(), c.markerX) << c.value;
  }
}

TEST_F(LoadingBarTest, HundredLeavesTheBarShortOfFull) {
  auto& bar = component<LoadingBar>("Bar");
  bar.Value(100);
  EXPECT_EQ(bar.Value(), 100);
  // Nothing was drawn before, so the fill keeps its empty width instead of jumping to 98.
  EXPECT_EQ(fill().size.x, 0);  // never drawn above 98
}

}  // namespace
}  // namespace ff::test
