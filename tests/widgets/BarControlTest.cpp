/*
 * Sets two bar values on one gauge, runs a frame and checks the widths and centres the bars end up
 * with.
 */
#include "WidgetFixture.hpp"

namespace ff::test {
namespace {

class BarControlTest : public WidgetFixture {};

TEST_F(BarControlTest, BarsShowRunningTotalsOverTheBackground) {
  load(R"({"objects": [
    {"name": "Gauge", "components": [{"type": "BarControl", "maxValue": 100, "lengOfBackGround": 200,
                                      "refs": {"valueBars": ["Bar0", "Bar1"]}}],
     "children": [{"name": "Bar0", "position": [-50, 0], "size": [100, 20]},
                  {"name": "Bar1", "position": [-50, 0], "size": [100, 20]}]}]})");
  auto& gauge = component<BarControl>("Gauge");
  // A background of 200 units over a maximum of 100 gives 2 units per value.
  EXPECT_FLOAT_EQ(gauge.lengthPerValue, 2);
  gauge.values = {10, 5};
  engine_->runFrame();
  EXPECT_FLOAT_EQ(object("Bar0").transform().size.x, 20);
  // Bar1 shows the running total: (10 + 5) * 2 = 30.
  EXPECT_FLOAT_EQ(object("Bar1").transform().size.x, 30);
  EXPECT_FLOAT_EQ(object("Bar1").transform().size.y, 20);  // heights stay
  // Both keep the left edge the layout gave them.
  EXPECT_FLOAT_EQ(object("Bar0").transform().position.x, -100 + 10);
  // Positions are centres: the left edge is -50 - 100 / 2 = -100, so a 30-unit bar sits at -85.
  EXPECT_FLOAT_EQ(object("Bar1").transform().position.x, -100 + 15);
}

}  // namespace
}  // namespace ff::test
