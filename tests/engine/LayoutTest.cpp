/*
 * Builds scenes from JSON layout text and checks the objects they produce, the wording of the
 * errors and what a failed load leaves behind. The first two tests pass inline text through
 * testing::buildInline into a Scene they own, mostly around the Canvas skeleton from layoutWith.
 * The third writes layout files to a temporary folder and switches scenes through the engine.
 * Component types have to be registered on the engine before a layout is built, because a type
 * name it does not know is itself an error.
 */
#include "EngineFixture.hpp"
#include "FixtureControllers.hpp"
#include "engine/Behaviour.hpp"
#include "engine/Button.hpp"
#include "engine/Image.hpp"
#include "engine/LayoutError.hpp"
#include "engine/RefBinder.hpp"
#include "engine/Text.hpp"
#include "support/TempFolder.hpp"

#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <gtest/gtest.h>

namespace ff::engine {
namespace {

using testing::memoryOptions;

// Gives the layouts three shapes of reference to bind: a required component, a list of objects and
// an optional component. The handles are public so that a test can compare what the binder stored.
class Screen : public Behaviour {
 public:
  // These strings are the keys expected under "refs", and errors name them as Screen.<key>.
  // Leaving out a key is an error unless it is bound as Need::Optional, and a key that is not
  // bound here is rejected as "no such field".
  void declareRefs(RefBinder& refs) override {
    refs.bind("buttonBackHome", buttonBackHome_);
    refs.bind("lands", lands_);
    refs.bind("title", title_, Need::Optional);
  }
  Handle<Button> buttonBackHome_;
  std::vector<Handle<GameObject>> lands_;
  Handle<Text> title_;
};

// screenEntry becomes the only component of Canvas. extraChild is pasted straight after Plot2 with
// no separator, so non-empty text has to start with its own comma.
std::string layoutWith(std::string_view screenEntry, std::string_view extraChild = "") {
  return std::string(R"({"objects": [{"name": "Canvas", "components": [)") + std::string(screenEntry) +
         R"(], "children": [
           {"name": "buttonBackHome", "components": [{"type": "Image"}, {"type": "Button"}]},
           {"name": "Plot1"}, {"name": "Plot2"})" +
         std::string(extraChild) + "]}]}";
}

// Has no "title", which is accepted because that ref is optional.
constexpr std::string_view kGoodScreen =
    R"({"type": "Screen", "refs": {"buttonBackHome": "buttonBackHome", "lands": ["Plot1", "Plot2"]}})";

TEST(LayoutTest, BuildsObjectsSettingsTemplatesAndRefs) {
  Engine engine(memoryOptions());
  engine.components().add<Screen>("Screen");
  fixtures::registerFixtureControllers(engine.components());
  Scene scene("Home", 0, &engine);
  testing::buildInline(engine, scene, layoutWith(kGoodScreen, R"(,
      {"name": "Flag", "tag": "Audio", "active": false, "position": [10, -20, 3], "size": [40, 30],
       "scale": 2, "rotation": 45, "components": [{"type": "Image", "sprite": "Sprites/Flag", "color": "#FF000080", "takesClicks": false}]},
      {"template": "Prefabs/TestDialog", "name": "dialogError", "position": [5, 5]})"));
  auto* screen = scene.find("Canvas")->getComponent<Screen>();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->buttonBackHome_.get(), scene.find("buttonBackHome")->getComponent<Button>());
  ASSERT_EQ(screen->lands_.size(), 2u);
  // Index 1 holds the second path of the list, so the order given in refs is kept.
  EXPECT_EQ(screen->lands_[1].get(), scene.find("Plot2"));
  EXPECT_FALSE(screen->title_);

  const GameObject& flag = *scene.find("Flag");
  EXPECT_EQ(flag.tag(), "Audio");
  EXPECT_FALSE(flag.activeSelf());
  EXPECT_EQ(flag.transform().position, (Vec3{10, -20, 3}));
  EXPECT_EQ(flag.transform().size, (Vec2{40, 30}));
  // A single number for scale sets x and y and leaves z at 1.
  EXPECT_EQ(flag.transform().scale, (Vec3{2, 2, 1}));
  EXPECT_EQ(flag.transform().rotation, 45);
  const Image& image = *flag.getComponent<Image>();
  EXPECT_EQ(image.sprite(), "Sprites/Flag");
  EXPECT_FALSE(image.takesClicks());
  // The last two hex digits of the colour are its alpha: 0x80 is 128, or about 0.502 of 255.
  EXPECT_NEAR(image.color().a, 128 / 255.0f, 1e-6);

  // The template's root is renamed and moved by the carrying layout; its own ref is bound inside it.
  const GameObject& dialog = *scene.find("dialogError");
  EXPECT_FALSE(dialog.activeSelf());
  EXPECT_EQ(dialog.transform().position, (Vec3{5, 5, 0}));
  // find takes a slash-separated path, here from the renamed root down to a child that the
  // template brought.
  EXPECT_NE(scene.find("dialogError/buttonClose"), nullptr);
}

TEST(LayoutTest, ReportsEveryProblemWithFileObjectAndField) {
  Engine engine(memoryOptions());
  engine.components().add<Screen>("Screen");
  // The expected strings are all searched for in the message of one LayoutError, so several
  // entries mean that one failed build reports several problems together.
  struct Case {
    std::string layout;
    std::vector<std::string> expected;
  };
  // The first layout makes three mistakes at once: a required key is missing, Plot9 does not exist
  // and "buttonBack" is not a declared key. All three must be in the same exception, so binding
  // may not stop at the first.
  const Case cases[] = {
      {layoutWith(R"({"type": "Screen", "refs": {"lands": ["Plot1", "Plot9"], "buttonBack": "Plot1"}})"),
       {"inline.json: object /Canvas: Screen.buttonBackHome: no entry in refs",
        "inline.json: object /Canvas: Screen.lands: path \"Plot9\" finds no object",
        "inline.json: object /Canvas: Screen.buttonBack: no such field"}},
      {layoutWith(R"({"type": "Screen", "refs": {"buttonBackHome": "Plot1", "lands": []}})"),
       {"inline.json: object /Canvas: Screen.buttonBackHome: object /Canvas/Plot1 has no Button"}},
      {layoutWith(R"({"type": "Sprite"})"), {"inline.json: object /Canvas", "unknown component type \"Sprite\""}},
      {layoutWith(R"({"type": "Image", "sprit": "Sprites/x"})"), {"inline.json: object /Canvas: Image: unknown setting sprit"}},
      {layoutWith(R"({"type": "Text", "fontSize": "big"})"),
       {"inline.json: object /Canvas: Text: setting \"fontSize\": expected a number, found a text"}},
      {layoutWith(R"({"type": "Image", "color": "#12"})"), {"setting \"color\": \"#12\" is not a colour"}},
      {layoutWith(R"({"type": "Image", "refs": {}})"), {"Image takes no refs"}},
      {R"({"objects": [{"name": "A", "colour": 1}]})", {"inline.json: object /A: unknown key \"colour\""}},
      {R"({"objects": [{"components": []}]})", {"every object needs a \"name\""}},
      {R"({"objects": [{"name": "A", "template": "Prefabs/Missing"}]})", {"Prefabs/Missing.json: template not found"}},
      {R"({"objects": [{"name": "A", "template": "../secrets"}]})", {"is not a plain relative path"}},
      {R"({"scene": 1, "objects": []})", {"inline.json: unknown key \"scene\""}},
  };
  for (const Case& c : cases) {
    Scene scene("Bad", 0, &engine);
    try {
      testing::buildInline(engine, scene, c.layout);
      // Reached only when the build did not throw; without it a wrongly accepted layout could slip
      // through the error checks.
      ADD_FAILURE() << "no error for " << c.layout;
    } catch (const LayoutError& e) {
      for (const std::string& line : c.expected) EXPECT_NE(std::string(e.what()).find(line), std::string::npos) << e.what();
    }
    EXPECT_EQ(scene.rootCount(), 0u) << "nothing of a failed layout stays: " << c.layout;
  }
}

TEST(LayoutTest, FailedSceneSwitchKeepsOrEmptiesTheSceneAndLogs) {
  const test::TempFolder folder("ff-layouts");
  // The unnamed stream is destroyed at the end of its statement, which flushes and closes the file
  // before the engine reads it.
  auto write = [&](const std::string& name, const std::string& text) {
    std::ofstream(folder / (name + ".json")) << text;
  };
  write("Good", R"({"objects": [{"name": "Root"}]})");
  write("Broken", R"({"objects": [)");
  write("Wrong", R"({"objects": [{"name": "Root", "components": [{"type": "Nope"}]}]})");
  // "Absent" is listed but has no file, while "Elsewhere", used further down, is not listed at
  // all; the two fail in different ways.
  EngineOptions options = memoryOptions({"Good", "Broken", "Wrong", "Absent"});
  options.layouts = folder.path();
  Engine engine(options);
  testing::LogCapture capture;
  ASSERT_TRUE(engine.scenes().loadNow("Good"));
  EXPECT_FALSE(engine.scenes().loadNow("Broken"));
  EXPECT_FALSE(engine.scenes().loadNow("Absent"));
  EXPECT_EQ(engine.activeScene()->name(), "Good") << "an unreadable layout keeps the old scene";
  EXPECT_FALSE(engine.scenes().load("Elsewhere"));
  EXPECT_TRUE(capture.contains("no scene called \"Elsewhere\""));
  // This file is valid JSON, so the switch goes ahead and the failure comes only while objects are
  // built. By then Good has been replaced, and Wrong stays active with no roots.
  EXPECT_FALSE(engine.scenes().loadNow("Wrong"));
  EXPECT_EQ(engine.activeScene()->name(), "Wrong");
  EXPECT_EQ(engine.activeScene()->rootCount(), 0u);
  EXPECT_TRUE(capture.contains("unknown component type \"Nope\""));
}

// The game's own scene layouts name the game's controllers, which only the app registers: the
// app's tests load every one of them (GameInstallerTest.EveryGameLayoutLoads).

}  // namespace
}  // namespace ff::engine
