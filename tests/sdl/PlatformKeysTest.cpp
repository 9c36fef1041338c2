/*
 * Sends key presses by name to a headless platform and checks what follows: fullscreen, sound,
 * screenshots, focus, and the answers to names that are not understood. Commands go in as text
 * through the driver, whose JSON answer is compared as a string; the effect is then read from the
 * platform, the engine's input or the toast in the scene. State carries over from one command to
 * the next within a test, so the order of steps matters, while gtest builds a new fixture for each
 * test.
 */
#include "SdlFixture.hpp"
#include "automation/Driver.hpp"
#include "engine/GameObject.hpp"
#include "engine/InputField.hpp"
#include "engine/Scene.hpp"
#include "engine/Text.hpp"
#include "engine/Toast.hpp"
#include "engine/sdl/Platform.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

namespace ff::engine {
namespace {

constexpr const char* kOk = R"({"ok":true})";

// Sets (or, with nothing, unsets) an environment variable for the length of a test.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    // The old value is copied before anything is set, because the pointer from getenv may stop
    // being valid once the environment changes.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      ::setenv(name, value->c_str(), 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~ScopedEnv() {
    // A variable that did not exist before is removed again rather than left as an empty string,
    // since the two can mean different things to the code that reads them.
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }
  // A copy would restore the variable a second time, perhaps in the middle of another test's
  // change.
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  // Only the pointer is kept, so the name must outlive this object; the string literals passed
  // here do.
  const char* name_;
  std::optional<std::string> old_;
};

// The headless platform under the driver: every key goes through the same SDL event
// translation as the keyboard's, no display needed.
class PlatformKeysTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(engine_.scenes().loadNow("RenderScene")); }
  std::string run(const std::string& line) { return driver_.execute(line); }
  // Gives one answer, "(hidden)", both when the scene has no toast object and when it has an
  // inactive one, so tests can compare a plain string.
  std::string toast() {
    GameObject* object = engine_.activeScene()->find(std::string(Toast::kName));
    if (object == nullptr || !object->activeInHierarchy()) return "(hidden)";
    return object->getComponent<Text>()->text();
  }

  // The order of these members matters: the engine is built from the assets' options, and the
  // platform and driver from the engine. Destruction runs backwards, so the asset folder is
  // removed last.
  testing::TempAssets assets_;
  Engine engine_{assets_.options()};
  Platform platform_{engine_, {.headless = true, .mute = true}};
  automation::Driver driver_{engine_};
};

TEST_F(PlatformKeysTest, F11AndAltEnterToggleFullscreenAndMTogglesTheSoundUnlessAFieldHasFocus) {
  // Each row starts from the state the row before left: off, F11 on, Alt+Return off, alt+return
  // on, Shift+F11 still on because that combination does nothing, F11 off.
  const std::vector<std::pair<std::string, bool>> fullscreen = {
      {"F11", true}, {"Alt+Return", false}, {"alt+return", true}, {"Shift+F11", true}, {"F11", false}};
  for (const auto& [key, expected] : fullscreen) {
    ASSERT_EQ(run("key " + key), kOk) << key;
    EXPECT_EQ(platform_.fullscreen(), expected) << key;
  }
  EXPECT_FALSE(platform_.muted());
  ASSERT_EQ(run("key M"), kOk);
  EXPECT_TRUE(platform_.muted());
  EXPECT_EQ(toast(), "Sound off");
  ASSERT_EQ(run("key m"), kOk);
  EXPECT_FALSE(platform_.muted());
  EXPECT_EQ(toast(), "Sound on");
  // With Ctrl held, M is no longer the sound key, so the state stays as the last press left it.
  ASSERT_EQ(run("key Ctrl+M"), kOk);
  EXPECT_FALSE(platform_.muted());

  ASSERT_EQ(run("tap NameField"), kOk);
  ASSERT_EQ(run("key M"), kOk);
  EXPECT_FALSE(platform_.muted()) << "M is a letter for the focused field";
  // Tab moves the focus on to the next field and Escape then clears it.
  ASSERT_EQ(run("key Tab"), kOk);
  ASSERT_NE(engine_.input().focused(), nullptr);
  EXPECT_EQ(engine_.input().focused()->gameObject().name(), "PasswordField");
  ASSERT_EQ(run("key Escape"), kOk);
  EXPECT_EQ(engine_.input().focused(), nullptr);
  ASSERT_EQ(run("wait 2.1"), kOk);
  EXPECT_EQ(toast(), "(hidden)") << "the toast goes after two seconds";
}

TEST_F(PlatformKeysTest, F12SavesAScreenshotInThePicturesFolderAndSaysWhere) {
  struct Case {
    std::optional<std::string> pictures;  // XDG_PICTURES_DIR
    std::optional<std::string> home;
    std::filesystem::path folder;         // where the picture is expected; empty: nowhere
  };
  const std::filesystem::path root = assets_.file("shots");
  std::filesystem::create_directories(root);
  std::ofstream(root / "a-file") << "not a folder";
  // The folders expected to receive a picture all differ, which is why exactly one file can be
  // demanded in each below.
  const std::vector<Case> cases = {
      {(root / "xdg/Pictures").string(), (root / "home").string(), root / "xdg/Pictures"},  // made when missing
      {std::nullopt, (root / "home").string(), root / "home/Pictures"},
      {"relative/Pictures", (root / "home2").string(), root / "home2/Pictures"},  // not absolute: ignored
      {(root / "a-file/Pictures").string(), (root / "home").string(), {}},        // cannot be made
  };
  for (const Case& c : cases) {
    // Both variables last for one round of the loop and are put back even when the round ends
    // through continue.
    ScopedEnv pictures("XDG_PICTURES_DIR", c.pictures);
    ScopedEnv home("HOME", c.home);
    ASSERT_EQ(run("key F12"), kOk);
    if (c.folder.empty()) {
      EXPECT_TRUE(toast().starts_with("Screenshot not saved: ")) << toast();
      continue;
    }
    std::vector<std::filesystem::path> shots;
    for (const auto& entry : std::filesystem::directory_iterator(c.folder)) shots.push_back(entry.path());
    ASSERT_EQ(shots.size(), 1u) << c.folder;
    const std::string name = shots[0].filename().string();
    EXPECT_TRUE(name.starts_with("farmfight-20") && name.ends_with(".png")) << name;
    EXPECT_EQ(toast(), "Screenshot saved to " + shots[0].string());
    const testing::Picture picture(shots[0]);
    ASSERT_TRUE(picture.valid());
    EXPECT_EQ(picture.width(), 1920);
    // The toast is shown after the picture is taken: a screenshot now has it, the saved one not.
    ASSERT_EQ(run("screenshot " + assets_.file("with-toast.png").string()), R"({"ok":true,"file":")" + assets_.file("with-toast.png").string() + "\"}");
    const testing::Picture withToast(assets_.file("with-toast.png"));
    const float toastY = Toast::kCentreY;
    EXPECT_TRUE(withToast.at(0, toastY).near({0x2B, 0x2D, 0x42}, 40)) << withToast.at(0, toastY);
    // At least one colour channel must differ by more than 8 at the toast's place, which shows the
    // saved picture was taken without it.
    EXPECT_FALSE(picture.at(0, toastY).near(withToast.at(0, toastY), 8)) << picture.at(0, toastY);
  }
  // Two in the same second do not overwrite each other.
  ScopedEnv pictures("XDG_PICTURES_DIR", (root / "twice").string());
  ASSERT_EQ(run("key F12"), kOk);
  ASSERT_EQ(run("key F12"), kOk);
  std::size_t count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(root / "twice")) ++count;
  EXPECT_EQ(count, 2u);
}

TEST_F(PlatformKeysTest, KeysAreNamedAsSdlNamesThemWithModifiers) {
  // An ok answer says that the key and its modifiers were recognised, not that anything happened.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"key", R"({"ok":false,"error":"usage: key NAME"})"},
      {"key Nope", R"x({"ok":false,"error":"unknown key \"Nope\" (SDL key names: Escape, Return, Tab, F11, M, ...)"})x"},
      {"key Hyper+Tab", R"x({"ok":false,"error":"unknown modifier \"Hyper\" in \"Hyper+Tab\" (Shift, Ctrl, Alt or Gui)"})x"},
      {"key Shift+Tab", kOk},
      {"key Ctrl+Shift+Tab", kOk},
      {"key Escape", kOk},
      {"key Backspace", kOk},
      {"key Space", kOk},  // a key the game gives no meaning: nothing happens
  };
  for (const auto& [line, answer] : cases) EXPECT_EQ(run(line), answer) << line;
  ASSERT_EQ(run("tap NameField"), kOk);
  // The quotes keep the key name together, as it contains a space.
  ASSERT_EQ(run("key \"Keypad Enter\""), kOk);
  EXPECT_EQ(engine_.input().focused(), engine_.activeScene()->find("NameField")->getComponent<InputField>())
      << "Enter with no main button bound ends the edit and keeps the focus";
}

}  // namespace
}  // namespace ff::engine
