/*
 * Exercises text commands at three levels: splitting a line into words, executing commands on an
 * engine in the same process, and running a separate program with a script file. The fixture loads
 * LoginScene into its own engine and hands that engine to the driver, so commands within a test
 * build on the state left by earlier ones. Where an answer is compared whole, its key order,
 * spacing and error wording all count.
 */
#include "FixtureControllers.hpp"
#include "automation/CommandLine.hpp"
#include "automation/Driver.hpp"
#include "engine/Button.hpp"
#include "engine/Engine.hpp"
#include "engine/GameObject.hpp"
#include "engine/Scene.hpp"

#include <array>
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace ff::automation {
namespace {

TEST(CommandLineTest, SplitsWordsAndQuotedText) {
  struct Case {
    std::string_view line;
    std::vector<std::string> words;
  };
  // Runs of spaces and tabs separate words, and inside quotes a backslash escapes a quote or
  // another backslash. An empty pair of quotes is a word of its own, while an empty line succeeds
  // with no words.
  const Case cases[] = {
      {"tap Login_Button", {"tap", "Login_Button"}},
      {"  type   NameField\t\"Ada L\"  ", {"type", "NameField", "Ada L"}},
      {R"(until text Status "say \"hi\" \\ there" 5)", {"until", "text", "Status", R"(say "hi" \ there)", "5"}},
      {R"(type F "")", {"type", "F", ""}},
      {"", {}},
  };
  for (const Case& c : cases) {
    std::string error;
    auto words = CommandLine::split(c.line, error);
    // Must be an ASSERT, because the next check dereferences words.
    ASSERT_TRUE(words) << c.line << ": " << error;
    EXPECT_EQ(*words, c.words) << c.line;
  }
  // Three refusals: a quote that never closes, an escape other than the two accepted above, and
  // text touching a closing quote. The raw strings matter: in the second, split sees a backslash
  // and the letter n, not a line break.
  for (std::string_view bad : {R"(type F "open)", R"(type F "a\n")", R"(type F "a"b)"}) {
    std::string error;
    EXPECT_FALSE(CommandLine::split(bad, error)) << bad;
    EXPECT_FALSE(error.empty());
  }
}

class DriverTest : public ::testing::Test {
 protected:
  DriverTest() {
    engine_.prefs().markSecret("acces_token_pref");
    fixtures::registerFixtureControllers(engine_.components());
    // Has to be an EXPECT: the ASSERT macros return from the function, which a constructor does
    // not allow.
    EXPECT_TRUE(engine_.scenes().loadNow("LoginScene"));
  }
  // Static because it is called while engine_ is being initialised, before the constructor body
  // has run.
  static engine::EngineOptions options() {
    engine::EngineOptions o;
    o.assets = fixtures::fixtureFolder();
    o.layouts = o.assets;
    o.prefsStorage = engine::PrefsStorage::Memory;
    return o;
  }
  std::string run(std::string_view line) { return driver_.execute(line); }

  // Declared before driver_, which is constructed from it; destruction then runs in reverse, so
  // the engine outlives the driver.
  engine::Engine engine_{options()};
  Driver driver_{engine_};
};

TEST_F(DriverTest, SignInFlowThroughTheCommands) {
  EXPECT_EQ(run("scene"), R"({"ok":true,"scene":"LoginScene","index":0})");
  EXPECT_EQ(run(R"(type NameField "Ada Lovelace")"), R"({"ok":true})");
  // The field keeps only the first five characters of the twelve typed, and the later greeting
  // uses that shortened name.
  EXPECT_EQ(run("dump NameField"),
            R"({"ok":true,"node":{"name":"NameField","active":true,"visible":true,"text":"Ada L","sprite":"Sprites/Field","interactable":true}})");
  EXPECT_EQ(run("type PasswordField hunter2"), R"({"ok":true})");
  // A password dump shows one asterisk per character, seven here, so the length can be checked but
  // not the text.
  EXPECT_EQ(run("dump PasswordField"),
            R"({"ok":true,"node":{"name":"PasswordField","active":true,"visible":true,"text":"*******","interactable":true}})");
  EXPECT_EQ(run("tap Login_Button"), R"({"ok":true})");
  EXPECT_EQ(run("until text Status \"Signing in\" 1"), R"({"ok":true})");
  // The key marked secret in the fixture's constructor is still listed, with its value replaced by
  // three asterisks.
  EXPECT_EQ(run("prefs"),
            R"({"ok":true,"prefs":{"MUSIC_VOLUME":0.5,"PROFILE_NUMBER_CHARACTER":3,"acces_token_pref":"***","user_username":"Ada L"}})");
  EXPECT_EQ(run("until scene HomeScene 5"), R"({"ok":true})");
  EXPECT_EQ(run("scene"), R"({"ok":true,"scene":"HomeScene","index":2})");
  EXPECT_EQ(run("until text Greeting \"Hello Ada L\" 1"), R"({"ok":true})");
  // With a limit of 0 a condition that does not hold yet is a timeout at once, and the answer
  // names the scene the driver was in.
  EXPECT_EQ(run("until visible dialogError 0"), R"({"ok":false,"error":"timeout","scene":"HomeScene"})");
  EXPECT_EQ(run("tap OpenButton"), R"({"ok":true})");
  EXPECT_EQ(run("until visible dialogError/buttonClose 1"), R"({"ok":true})");
  EXPECT_EQ(run("tap /Canvas/dialogError/buttonClose"), R"({"ok":true})");
  EXPECT_EQ(run("until hidden dialogError 1"), R"({"ok":true})");
  // The button still exists inside the closed dialog, so the refusal is "not visible" rather than
  // "not found".
  EXPECT_EQ(run("tap buttonClose"), R"({"ok":false,"error":"not visible: buttonClose"})");
}

TEST_F(DriverTest, WidgetsDumpsAndErrors) {
  EXPECT_EQ(run("select Quality 0"), R"({"ok":true})");
  EXPECT_EQ(run("dump Quality"),
            R"({"ok":true,"node":{"name":"Quality","active":true,"visible":true,"text":"Low","value":0,"interactable":true,"options":["Low","Medium","High"]}})");
  EXPECT_EQ(run("slide Volume 0.25"), R"({"ok":true,"value":0.25})");
  // An out-of-range number is clamped, not refused: 7 becomes 1, and the answer reports the value
  // actually set.
  EXPECT_EQ(run("slide Volume 7"), R"({"ok":true,"value":1})");
  // Indices among siblings of the same name count from zero, so Row[1] is the second row.
  EXPECT_EQ(run("dump /Canvas/Rows/Row[1]"),
            R"({"ok":true,"node":{"name":"Row","active":true,"visible":true,"text":"second"}})");
  // Active and visible are separate: this object is active yet not visible, which is why tapping
  // it is refused below.
  EXPECT_EQ(run("dump Deep"), R"({"ok":true,"node":{"name":"Deep","active":true,"visible":false,"text":"deep"}})");
  const std::string whole = run("dump");
  EXPECT_TRUE(whole.starts_with(R"({"ok":true,"scene":"LoginScene","roots":[{"name":"Canvas","active":true,"visible":true,"children":[)")) << whole;

  const std::pair<std::string_view, std::string_view> errors[] = {
      {"tap Nowhere", R"({"ok":false,"error":"not found: Nowhere"})"},
      {"tap Deep", R"({"ok":false,"error":"not visible: Deep"})"},
      {"type Title x", R"({"ok":false,"error":"no input field: Title"})"},
      {"select Quality 3", R"({"ok":false,"error":"index 3 is not one of the 3 options"})"},
      {"select Quality -1", R"({"ok":false,"error":"index -1 is not one of the 3 options"})"},
      {"slide Volume loud", R"({"ok":false,"error":"not a number: loud"})"},
      {"frames many", R"({"ok":false,"error":"frames takes a count from 0 to 10000000"})"},
      {"wait -1", R"({"ok":false,"error":"wait takes seconds from 0 to 86400"})"},
      {"until scene HomeScene", R"({"ok":false,"error":"usage: until scene NAME T | visible PATH T | hidden PATH T | text PATH TEXT T"})"},
      {"until colour X 1", R"({"ok":false,"error":"usage: until scene NAME T | visible PATH T | hidden PATH T | text PATH TEXT T"})"},
      {"screenshot shot.png", R"({"ok":false,"error":"screenshots need a drawing backend, and none is running"})"},
      {"screenshot", R"({"ok":false,"error":"usage: screenshot FILE"})"},
      {"key Escape", R"({"ok":false,"error":"keys need an input backend, and none is running"})"},
      {"key", R"({"ok":false,"error":"usage: key NAME"})"},
      {"dance", R"({"ok":false,"error":"unknown command \"dance\""})"},
      {R"(type NameField "open)", R"({"ok":false,"error":"unterminated quote"})"},
  };
  for (const auto& [line, answer] : errors) EXPECT_EQ(run(line), answer) << line;
  // Quality was set to 0 at the top, and the refused indices 3 and -1 must leave it there. The
  // comma in the searched text ends the number, so a value such as 0.5 would not match.
  EXPECT_NE(run("dump Quality").find("\"value\":0,"), std::string::npos) << "a refused select changes nothing";
}

// The controls are what a player could tap: a hidden, covered or off-screen one is left out, and
// each path, with indices where names repeat, is one that tap takes.
TEST_F(DriverTest, ControlsListsWhatAPlayerCouldTap) {
  EXPECT_EQ(run("controls"),
            R"({"ok":true,"scene":"LoginScene","controls":["/Canvas/NameField","/Canvas/PasswordField",)"
            R"("/Canvas/Login_Button","/Canvas/Volume","/Canvas/Quality"]})");

  engine::Scene& scene = *engine_.activeScene();
  // The rows were missing from the first list; giving them a Button makes them candidates.
  for (engine::GameObject* row : {scene.find("/Canvas/Rows/Row[0]"), scene.find("/Canvas/Rows/Row[1]")}) {
    ASSERT_NE(row, nullptr);
    row->addComponent<engine::Button>();
  }
  scene.find("/Canvas/Rows/Row[1]")->transform().position = {0, -100, 0};
  scene.find("Login_Button")->setActive(false);
  scene.find("Volume")->transform().position = {1500, 0, 0};
  // Drawn later, the password field covers the name field.
  scene.find("PasswordField")->transform().position = scene.find("NameField")->transform().position;
  EXPECT_EQ(run("controls"),
            R"({"ok":true,"scene":"LoginScene","controls":["/Canvas/PasswordField","/Canvas/Quality",)"
            R"("/Canvas/Rows/Row[0]","/Canvas/Rows/Row[1]"]})");
  EXPECT_EQ(run("tap /Canvas/Rows/Row[1]"), R"({"ok":true})");
  EXPECT_EQ(run("controls now"), R"({"ok":false,"error":"usage: controls"})");
}

TEST_F(DriverTest, FramesWaitAndResume) {
  const auto before = engine_.frames().frameCount();
  EXPECT_EQ(run("frames 3"), R"({"ok":true})");
  EXPECT_EQ(run("wait 0.5"), R"({"ok":true})");
  // Three frames from the first command plus 0.5 seconds at 60 frames a second, which is 30, make
  // 33.
  EXPECT_EQ(engine_.frames().frameCount() - before, 33u);
  EXPECT_EQ(run("resume"), R"({"ok":true})");
  EXPECT_EQ(run("dump Status"), R"({"ok":true,"node":{"name":"Status","active":true,"visible":true,"text":"Resumed 1"}})");
  EXPECT_EQ(run("quit"), R"({"ok":true})");
  EXPECT_TRUE(driver_.quitRequested());
}

// The program answers on standard output only, one line per command, and ends with status 0.
TEST(DriverProgramTest, AnswersOnStandardOutputAndQuitsCleanly) {
  // The process id keeps test runs going on at the same time from overwriting each other's script.
  const std::string script = testing::TempDir() + "driver-" + std::to_string(::getpid()) + ".txt";
  // The temporary stream closes at the end of this statement, so the script is fully written
  // before the program opens it. Of its seven lines four are answered: the comment and the blank
  // line give no output, and the scene after quit is never run.
  std::ofstream(script) << "# a comment\nscene\n\ntap Nowhere\ntap Login_Button\nquit\nscene\n";
  const std::string command = std::string(FF_ENGINETEST) + " --headless --fixed-step --drive " + script + " 2>/dev/null";
  FILE* pipe = ::popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  std::array<char, 512> buffer{};
  while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) output.append(buffer.data(), n);
  // Waits for the program to end and returns a wait status, not an exit code, hence the WIFEXITED
  // test before the code is taken out. The failed tap in the script does not change the exit code.
  const int status = ::pclose(pipe);
  EXPECT_EQ(output,
            "{\"ok\":true,\"scene\":\"LoginScene\",\"index\":0}\n"
            "{\"ok\":false,\"error\":\"not found: Nowhere\"}\n"
            "{\"ok\":true}\n"
            "{\"ok\":true}\n");
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  std::remove(script.c_str());

  // A script that cannot be opened ends the program with status 2, distinct from the 0 of a run in
  // which a command merely failed.
  const std::string missing = std::string(FF_ENGINETEST) + " --drive /nonexistent/script 2>/dev/null";
  const int missingStatus = std::system(missing.c_str());
  EXPECT_EQ(WEXITSTATUS(missingStatus), 2);
}

}  // namespace
}  // namespace ff::automation
