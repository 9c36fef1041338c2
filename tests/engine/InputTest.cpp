#include "EngineFixture.hpp"
#include "engine/Button.hpp"
#include "engine/InputField.hpp"
#include "engine/Scene.hpp"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace ff::engine {
namespace {

// A backdrop that closes on a tap, a panel body in front of it, a button on the body, and a
// pass-through overlay above everything.
constexpr std::string_view kPanel = R"({"objects": [
  {"name": "Backdrop", "size": [1920, 1080], "components": [{"type": "Image"}, {"type": "Button"}], "children": [
    {"name": "Panel_BG", "size": [800, 600], "components": [{"type": "Image"}], "children": [
      {"name": "Ok", "position": [0, -200], "size": [200, 80], "components": [{"type": "Image"}, {"type": "Button"}]},
      {"name": "Name", "position": [0, 100], "size": [400, 80], "components": [{"type": "InputField", "characterLimit": 4}]}
    ]}
  ]},
  {"name": "Overlay", "size": [1920, 1080], "components": [{"type": "CanvasGroup", "blocksClicks": false}, {"type": "Image"}]}
]})";

class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::ofstream(file()) << kPanel;
    ASSERT_TRUE(engine_.scenes().loadNow(name()));
    backdrop_ = scene().find("Backdrop")->getComponent<Button>();
    ok_ = scene().find("Ok")->getComponent<Button>();
    backdrop_->addListener([this] { ++backdropClicks_; });
    ok_->addListener([this] { ++okClicks_; });
  }
  void TearDown() override { std::filesystem::remove(file()); }
  static std::string name() { return "Panel" + std::to_string(::getpid()); }
  static std::filesystem::path file() { return std::filesystem::temp_directory_path() / (name() + ".json"); }
  static EngineOptions options() {
    EngineOptions o = testing::memoryOptions({name()});
    o.layouts = std::filesystem::temp_directory_path();
    return o;
  }
  Scene& scene() { return *engine_.activeScene(); }
  void click(Vec2 at, Vec2 releaseAt) {
    engine_.input().pointerPressed(at);
    engine_.input().pointerReleased(releaseAt);
    engine_.runFrame();
  }

  Engine engine_{options()};
  Button* backdrop_ = nullptr;
  Button* ok_ = nullptr;
  int backdropClicks_ = 0;
  int okClicks_ = 0;
};

TEST_F(InputTest, FrontmostClickTakerGetsTheClickAndPanelBodiesStopIt) {
  EXPECT_EQ(engine_.input().hitTest({0, -200}), scene().find("Ok"));
  EXPECT_EQ(engine_.input().hitTest({0, 0}), scene().find("Panel_BG")) << "the overlay lets clicks through";
  EXPECT_EQ(engine_.input().hitTest({900, 500}), scene().find("Backdrop"));
  click({0, -200}, {0, -200});
  click({0, 0}, {0, 0});  // the body: neither the button nor the backdrop
  click({900, 500}, {900, 500});
  click({0, -200}, {900, 500});  // down on Ok, up elsewhere: no click
  EXPECT_EQ(okClicks_, 1);
  EXPECT_EQ(backdropClicks_, 1);
  ok_->setInteractable(false);
  click({0, -200}, {0, -200});
  EXPECT_EQ(okClicks_, 1);
  scene().find("Panel_BG")->setActive(false);
  EXPECT_EQ(engine_.input().hitTest({0, -200}), scene().find("Backdrop"));
}

TEST_F(InputTest, PressingAFieldFocusesItAndTypedTextKeepsTheLimitInCodePoints) {
  auto* field = scene().find("Name")->getComponent<InputField>();
  std::string ended;
  field->onEndEdit.add([&](const std::string& text) { ended = text; });
  click({0, 100}, {0, 100});
  ASSERT_EQ(engine_.input().focused(), field);
  engine_.input().textTyped("h\xC3\xA9llo");  // "héllo": five characters, six bytes
  engine_.runFrame();
  EXPECT_EQ(field->text(), "h\xC3\xA9ll");
  engine_.input().keyPressed(Key::Backspace);
  engine_.input().keyPressed(Key::Backspace);
  engine_.input().keyPressed(Key::Backspace);
  engine_.input().textTyped("\xFF!");  // a stray byte is replaced, never kept
  engine_.runFrame();
  EXPECT_EQ(field->text(), "h\xEF\xBF\xBD!");
  click({900, 500}, {900, 500});
  EXPECT_EQ(engine_.input().focused(), nullptr);
  EXPECT_EQ(ended, "h\xEF\xBF\xBD!") << "losing focus ends the edit";
}

TEST_F(InputTest, EnterAndLeaveFollowThePointerAndSurviveDestruction) {
  engine_.input().pointerMoved({0, -200});
  engine_.runFrame();
  EXPECT_EQ(engine_.input().hovered(), scene().find("Ok"));
  scene().find("Ok")->destroy();
  engine_.runFrame();
  EXPECT_EQ(engine_.input().hovered(), nullptr);
  engine_.input().pointerMoved({0, -200});
  engine_.runFrame();
  EXPECT_EQ(engine_.input().hovered(), scene().find("Panel_BG"));
}

}  // namespace
}  // namespace ff::engine
