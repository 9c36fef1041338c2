#include "WidgetFixture.hpp"

namespace ff::test {
namespace {

class effrotaTest : public WidgetFixture {
 protected:
  void SetUp() override {
    load(R"({"objects": [{"name": "Spinner", "components": [{"type": "effrota"}]}]})");
  }
};

// The same game time turns the spinner the same angle however it is cut into frames.
TEST_F(effrotaTest, TurnsClockwiseAtHundredDegreesPerSecondWhateverTheFrameRate) {
  struct Case {
    int frames;
    double step;
    float expected;
  };
  const Case cases[] = {{60, 1.0 / 60, -100}, {10, 0.1, -100}, {1, 1.0, -100}, {144, 1.0 / 144, -100},
                        {240, 1.0 / 60, -40}};  // four seconds: -400 degrees, one whole turn less
  auto& spinner = component<effrota>("Spinner");
  for (const Case& c : cases) {
    object("Spinner").transform().rotation = 0;
    for (int i = 0; i < c.frames; ++i) spinner.runUpdate(c.step);
    EXPECT_NEAR(object("Spinner").transform().rotation, c.expected, 1e-3) << c.frames << " frames";
  }
}

}  // namespace
}  // namespace ff::test
