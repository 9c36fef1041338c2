/*
 * Drives the pointer and the keyboard against two layouts and checks hit testing, focus, text
 * editing, key bindings and program commands. Each fixture writes its layout to the temporary
 * folder, loads it as the active scene and removes the file in TearDown. A test hands events to
 * the input, runs a frame and then looks at the result, while listeners on the buttons record the
 * clicks that got through. Positions count from the centre, so a screen of 1920 by 1080 reaches
 * from -960 to 960 across and from -540 to 540 in height.
 */
#include "EngineFixture.hpp"
#include "engine/Button.hpp"
#include "engine/Dropdown.hpp"
#include "engine/InputField.hpp"
#include "engine/Scene.hpp"
#include "reactive/Lifetime.hpp"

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

// Loads kPanel and counts the clicks on the backdrop and on Ok. The two button pointers belong to
// the loaded scene, so they hold only while their objects live.
class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The stream is a temporary: it is flushed and closed at the end of this statement, before
    // loadNow reads the file.
    std::ofstream(file()) << kPanel;
    ASSERT_TRUE(engine_.scenes().loadNow(name()));
    backdrop_ = scene().find("Backdrop")->getComponent<Button>();
    ok_ = scene().find("Ok")->getComponent<Button>();
    backdrop_->addListener([this] { ++backdropClicks_; });
    ok_->addListener([this] { ++okClicks_; });
  }
  void TearDown() override { std::filesystem::remove(file()); }
  // The process id keeps test processes that run side by side from sharing a file. The scene name
  // and the file name have to agree, since the engine looks up a scene as its name plus ".json" in
  // the layouts folder.
  static std::string name() { return "Panel" + std::to_string(::getpid()); }
  static std::filesystem::path file() { return std::filesystem::temp_directory_path() / (name() + ".json"); }
  // Static because it runs while engine_ is being initialised. The layout file does not exist at
  // that point; it is needed only when SetUp calls loadNow.
  static EngineOptions options() {
    EngineOptions o = testing::memoryOptions({name()});
    o.layouts = std::filesystem::temp_directory_path();
    return o;
  }
  Scene& scene() { return *engine_.activeScene(); }
  // Press and release both arrive before the one frame, so a whole click fits into it. Two
  // different points stand for a pointer that slid away while held down.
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
  // Ok is 200 by 80 round (0, -200), so it covers -100 to 100 across and -240 to -160 in height.
  // The point (0, 0) misses it but lies in the panel body of 800 by 600, and (900, 500) lies
  // outside the body, on the backdrop.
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
  // Switching the body off takes its child Ok out of hit testing too, so the same point now
  // reaches the backdrop.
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
  // The limit of 4 counts characters, not bytes: h, é, l and l stay, which is five bytes, and the
  // o is dropped.
  EXPECT_EQ(field->text(), "h\xC3\xA9ll");
  // Each Backspace removes a whole character: l, l and then both bytes of é, which leaves "h".
  engine_.input().keyPressed(Key::Backspace);
  engine_.input().keyPressed(Key::Backspace);
  engine_.input().keyPressed(Key::Backspace);
  // The stray byte turns into U+FFFD, three bytes but one character, so with "h" and "!" the text
  // is three characters long and within the limit.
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
  // No pointer event follows the destruction, so the frame itself has to drop the hovered object;
  // a pointer kept here would dangle.
  scene().find("Ok")->destroy();
  engine_.runFrame();
  EXPECT_EQ(engine_.input().hovered(), nullptr);
  // The same point again, sent as a new move, now finds the body that was behind Ok.
  engine_.input().pointerMoved({0, -200});
  engine_.runFrame();
  EXPECT_EQ(engine_.input().hovered(), scene().find("Panel_BG"));
}

// Two fields of the screen (and a hidden one between them), the screen's sign-in button, a panel
// with its own field and OK button over a backdrop that closes it, and a dropdown.
constexpr std::string_view kKeys = R"({"objects": [
  {"name": "Screen", "size": [1920, 1080], "components": [{"type": "Image"}], "children": [
    {"name": "First", "position": [0, 300], "size": [400, 80], "components": [{"type": "InputField"}]},
    {"name": "Hidden", "active": false, "position": [0, 200], "size": [400, 80], "components": [{"type": "InputField"}]},
    {"name": "Second", "position": [0, 100], "size": [400, 80], "components": [{"type": "InputField"}]},
    {"name": "SignIn", "position": [0, -100], "size": [200, 80], "components": [{"type": "Image"}, {"type": "Button"}]},
    {"name": "Quality", "position": [600, 0], "size": [300, 80], "components": [{"type": "Dropdown", "options": ["Low", "High"]}]}
  ]},
  {"name": "Panel", "active": false, "size": [1920, 1080], "components": [{"type": "Image"}, {"type": "Button"}], "children": [
    {"name": "Panel_BG", "size": [800, 600], "components": [{"type": "Image"}], "children": [
      {"name": "PanelField", "position": [0, 100], "size": [400, 80], "components": [{"type": "InputField"}]},
      {"name": "Ok", "position": [0, -200], "size": [200, 80], "components": [{"type": "Image"}, {"type": "Button"}]}
    ]}
  ]}
]})";

// Loads kKeys with its panel closed and records in taps_ the names of the tapped buttons, in the
// order of the taps.
class KeyboardInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::ofstream(file()) << kKeys;
    ASSERT_TRUE(engine_.scenes().loadNow(name()));
    for (const char* button : {"SignIn", "Ok", "Panel"}) {
      // Ok and Panel are found here although the panel is inactive. The name is captured as a
      // pointer, which stays good because it points to a string literal.
      object(button).getComponent<Button>()->addListener([this, button] { taps_.push_back(button); });
    }
    // The backdrop closes its panel, as a panel's controller does.
    object("Panel").getComponent<Button>()->addListener([this] { object("Panel").setActive(false); });
  }
  void TearDown() override { std::filesystem::remove(file()); }
  static std::string name() { return "Keys" + std::to_string(::getpid()); }
  static std::filesystem::path file() { return std::filesystem::temp_directory_path() / (name() + ".json"); }
  static EngineOptions options() {
    EngineOptions o = testing::memoryOptions({name()});
    o.layouts = std::filesystem::temp_directory_path();
    return o;
  }
  // The path must name an object of the active scene, as the result of find is dereferenced
  // unchecked.
  GameObject& object(const std::string& path) { return *engine_.activeScene()->find(path); }
  InputField* field(const std::string& path) { return object(path).getComponent<InputField>(); }
  void press(KeyPress key) {
    engine_.input().keyPressed(key);
    engine_.runFrame();
  }

  Engine engine_{options()};
  std::vector<std::string> taps_;
};

TEST_F(KeyboardInputTest, TabAndShiftTabGoRoundTheVisibleFieldsInDrawingOrder) {
  Input& input = engine_.input();
  std::string ended;
  field("First")->onEndEdit.add([&](const std::string& text) { ended = "First:" + text; });
  // The steps build on each other: each key starts from the focus the step before left, and the
  // first from no focus at all.
  const std::vector<std::pair<KeyPress, std::string>> steps = {
      {Key::Tab, "First"},
      {Key::Tab, "Second"},  // the hidden field is skipped
      {Key::Tab, "First"},   // round again
      {{Key::Tab, KeyMods::Shift}, "Second"},
      {{Key::Tab, KeyMods::Ctrl}, "Second"},  // means nothing
  };
  for (const auto& [key, expected] : steps) {
    press(key);
    ASSERT_NE(input.focused(), nullptr);
    EXPECT_EQ(&input.focused()->gameObject(), &object(expected)) << expected;
  }
  EXPECT_EQ(ended, "First:") << "moving the focus ends the edit, as a tap elsewhere does";
  // An open panel does not keep Tab to itself. Its field is drawn last, so the round is now First,
  // Second, PanelField: Tab goes from Second to PanelField, and Shift+Tab goes back.
  object("Panel").setActive(true);
  press(Key::Tab);
  EXPECT_EQ(&input.focused()->gameObject(), &object("PanelField"));
  press({Key::Tab, KeyMods::Shift});
  EXPECT_EQ(&input.focused()->gameObject(), &object("Second"));
  press(Key::Escape);
  EXPECT_EQ(input.focused(), nullptr) << "Escape with no panel bound only takes the focus away";
}

TEST_F(KeyboardInputTest, EnterAndEscapeTapWhatTheFrontmostBoundLayerGives) {
  Input& input = engine_.input();
  KeyTargets& keys = input.keyTargets();
  reactive::Lifetime screen;
  reactive::Lifetime panel;
  // A binding names the command, the layer it belongs to, the object to tap and the lifetime that
  // ends it. Bindings of an inactive layer do not count: the first Enter below reaches SignIn
  // although the panel has bound Submit as well.
  keys.bind(KeyCommand::Submit, object("Screen"), object("SignIn"), screen);
  keys.bind(KeyCommand::Submit, object("Panel"), object("Ok"), panel);
  keys.bind(KeyCommand::Back, object("Panel"), object("Panel"), panel);

  std::string ended;
  field("First")->onEndEdit.add([&](const std::string& text) { ended = text; });
  press(Key::Tab);
  engine_.input().textTyped("ada");
  press(Key::Enter);
  EXPECT_EQ(taps_, std::vector<std::string>{"SignIn"});
  EXPECT_EQ(input.focused(), nullptr) << "the tap takes the focus, as a real tap does";
  EXPECT_EQ(ended, "ada");
  press(Key::Escape);  // the screen bound no Back: nothing is tapped
  EXPECT_EQ(taps_.size(), 1u);

  object("Panel").setActive(true);
  press(Key::Enter);
  press({Key::Enter, KeyMods::Alt});  // fullscreen, not Enter
  press(Key::Escape);
  EXPECT_EQ(taps_, (std::vector<std::string>{"SignIn", "Ok", "Panel"}));
  EXPECT_FALSE(object("Panel").activeSelf()) << "Escape closed the panel through its backdrop";

  // A panel in front that binds only Escape keeps Enter from the screen behind it.
  object("Panel").setActive(true);
  reactive::Lifetime backOnly;
  // Drops both bindings made with this lifetime, so the panel is left with the new Back alone and
  // Enter no longer taps Ok.
  panel.end();
  keys.bind(KeyCommand::Back, object("Panel"), object("Panel"), backOnly);
  press(Key::Enter);
  EXPECT_EQ(taps_.size(), 3u);
  backOnly.end();
  press(Key::Enter);
  EXPECT_EQ(taps_.back(), "SignIn") << "with the panel's bindings gone the screen takes Enter again";
  screen.end();
  EXPECT_EQ(keys.bindingCount(), 0u);
  // The screen's binding is gone too, so Enter taps nothing and the count stays at four: SignIn,
  // Ok, Panel, SignIn.
  press(Key::Enter);
  EXPECT_EQ(taps_.size(), 4u);
}

TEST_F(KeyboardInputTest, EscapeClosesAnOpenListBeforeAnyPanel) {
  reactive::Lifetime panel;
  object("Panel").setActive(true);
  engine_.input().keyTargets().bind(KeyCommand::Back, object("Panel"), object("Panel"), panel);
  auto* quality = object("Quality").getComponent<Dropdown>();
  // The panel is closed while the list is opened and then shown again, so the first Escape meets
  // both an open list and a bound panel. It must close just the list and leave the panel to the
  // second Escape.
  object("Panel").setActive(false);
  engine_.input().tap(object("Quality"));
  engine_.runFrame();
  ASSERT_TRUE(quality->isOpen());
  object("Panel").setActive(true);
  press(Key::Escape);
  EXPECT_FALSE(quality->isOpen());
  EXPECT_TRUE(object("Panel").activeSelf());
  press(Key::Escape);
  EXPECT_FALSE(object("Panel").activeSelf());
}

TEST_F(KeyboardInputTest, ProgramKeysGoToTheListenersAndMIsALetterInAField) {
  std::vector<KeyCommand> heard;
  reactive::Lifetime listening;
  engine_.input().commands().subscribe(listening, [&](KeyCommand c) { heard.push_back(c); });
  // Six keys give four commands: F11 and Alt+Enter both toggle fullscreen, F12 saves a screenshot
  // and plain M mutes. Ctrl+M and Shift+F11 give none, so a modifier that is not expected cancels
  // the key.
  for (KeyPress key : {KeyPress(Key::F11), KeyPress(Key::Enter, KeyMods::Alt), KeyPress(Key::F12), KeyPress(Key::M),
                       KeyPress(Key::M, KeyMods::Ctrl), KeyPress(Key::F11, KeyMods::Shift)}) {
    press(key);
  }
  EXPECT_EQ(heard, (std::vector<KeyCommand>{KeyCommand::ToggleFullscreen, KeyCommand::ToggleFullscreen,
                                            KeyCommand::SaveScreenshot, KeyCommand::ToggleMute}));
  // Tab puts the focus into a field. From then on M is text, while F12 still gets through, so the
  // count goes from 4 to 5.
  press(Key::Tab);
  press(Key::M);
  press(Key::F12);
  EXPECT_EQ(heard.size(), 5u);
  EXPECT_EQ(heard.back(), KeyCommand::SaveScreenshot) << "M typed into the focused field mutes nothing";
}

}  // namespace
}  // namespace ff::engine
