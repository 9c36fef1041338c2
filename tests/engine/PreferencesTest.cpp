/*
 * Tests the preference store against real files, covering what it writes, when it writes, and what
 * it does with damaged, blocked or half-written files. The fixture gives a test its own empty
 * folder, and a store built on a path there loads the file in its constructor. Setters change the
 * values in memory, and save() or flushIfChanged() puts them on disk, so a test checks either the
 * raw text or a second store opened on the same path. Log captures have to be created before the
 * call whose messages they check. The last test is built only with FF_PREFS_WRITER and runs a
 * separate program that it kills again and again.
 */
#include "EngineFixture.hpp"
#include "engine/Preferences.hpp"

#include <algorithm>
#include <chrono>
#include <sys/wait.h>
#include <thread>
#include <random>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ff::engine {
namespace {

namespace fs = std::filesystem;

// The folder is removed before and after a test, so no test sees the files of another.
class PreferencesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps parallel runs apart and the test name keeps the tests of one run apart.
    folder_ = fs::temp_directory_path() /
              ("ff-prefs-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Process ids are reused, so an earlier run that died could have left a folder of this name.
    // It is not created again here: a first save has to make the missing folders itself.
    fs::remove_all(folder_);
    file_ = folder_ / "farmfight" / "prefs.json";
  }
  void TearDown() override { fs::remove_all(folder_); }
  // The result is dereferenced unchecked, so the file must exist.
  std::string read() const { return *Resources::readFile(file_); }
  void write(const std::string& text) const {
    // The stream below does not create folders, and its failure would go unnoticed.
    fs::create_directories(file_.parent_path());
    std::ofstream(file_) << text;
  }
  fs::path folder_;
  fs::path file_;
};

// The inner scope ends the first store before the second one opens the file, so the values can
// only come from disk.
TEST_F(PreferencesTest, RoundTripKeepsEachValueWithItsType) {
  {
    Preferences prefs(file_);
    prefs.setString("acces_token_pref", "tok\"en\n");
    prefs.setFloat("MUSIC_VOLUME", 1.0f);
    prefs.setFloat("WALLET_BALANCE", 1234.5f);
    prefs.setInt("WALLET_TOTAL_VEXO", -7);
    prefs.setString("PLANT_DEFAULT", "{\"id\":3}");
    EXPECT_TRUE(prefs.save());
  }
  // Keys stand in byte order, capitals before small letters, whatever order they were set in. The
  // volume is written as 1.0 and not 1, which is what lets it load as a real again.
  EXPECT_EQ(read(),
            "{\"MUSIC_VOLUME\":1.0,\"PLANT_DEFAULT\":\"{\\\"id\\\":3}\",\"WALLET_BALANCE\":1234.5,"
            "\"WALLET_TOTAL_VEXO\":-7,\"acces_token_pref\":\"tok\\\"en\\n\"}\n");
  Preferences again(file_);
  EXPECT_EQ(again.getString("acces_token_pref"), "tok\"en\n");
  EXPECT_EQ(again.getFloat("MUSIC_VOLUME", 0), 1.0f);
  EXPECT_EQ(again.getInt("MUSIC_VOLUME", 42), 42) << "a real stays a real, not a whole number";
  EXPECT_EQ(again.getFloat("WALLET_BALANCE"), 1234.5f);
  EXPECT_EQ(again.getInt("WALLET_TOTAL_VEXO"), -7);
  // A getter of another type gives the fallback and does not convert -7 to text.
  EXPECT_EQ(again.getString("WALLET_TOTAL_VEXO", "none"), "none");
  // Loading values is not a change, so a store that is only read has nothing to flush.
  EXPECT_FALSE(again.changed());
}

TEST_F(PreferencesTest, FileIsPrivateAndWrittenOnlyWhenChanged) {
  Preferences prefs(file_);
  prefs.flushIfChanged();
  EXPECT_FALSE(fs::exists(file_)) << "nothing changed, nothing written";
  prefs.setInt("PROFILE_NUMBER_CHARACTER", 2);
  prefs.flushIfChanged();
  struct stat info {};
  ASSERT_EQ(::stat(file_.c_str(), &info), 0);
  // The file can hold sign-in tokens, so only its owner may read or write it.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  const auto written = fs::last_write_time(file_);
  // Moved back an hour, the time stamp would reveal a second write even on a file system with
  // coarse time stamps.
  fs::last_write_time(file_, written - std::chrono::hours(1));
  prefs.setInt("PROFILE_NUMBER_CHARACTER", 2);  // the same value is no change
  prefs.flushIfChanged();
  EXPECT_EQ(fs::last_write_time(file_), written - std::chrono::hours(1));
  // Removing a key is a change too, and an empty store is written as an empty object, not deleted.
  prefs.deleteKey("PROFILE_NUMBER_CHARACTER");
  prefs.flushIfChanged();
  EXPECT_EQ(read(), "{}\n");
  // No temporary file is left behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(file_.parent_path()), fs::directory_iterator()), 1);
}

TEST_F(PreferencesTest, CorruptFileIsMovedAsideAndTheStoreStartsEmpty) {
  // In turn: text that breaks off, a root that is not an object, a value of a type the store does
  // not hold, and a whole number above the 32-bit limit of 2147483647. One bad value condemns the
  // whole file.
  for (const std::string& text : {std::string("{\"a\": "), std::string("[1, 2]"), std::string("{\"a\": true}"),
                                  std::string("{\"a\": 99999999999}")}) {
    // Without this the set-aside file of the previous round could satisfy the search below.
    fs::remove_all(folder_);
    write(text);
    testing::LogCapture capture;
    Preferences prefs(file_);
    EXPECT_TRUE(prefs.values().empty()) << text;
    EXPECT_TRUE(capture.contains("are corrupt")) << text;
    EXPECT_FALSE(fs::exists(file_));
    bool found = false;
    for (const auto& entry : fs::directory_iterator(file_.parent_path())) {
      if (entry.path().filename().string().starts_with("prefs.json.corrupt-")) {
        found = true;
        EXPECT_EQ(*Resources::readFile(entry.path()), text) << "the corrupt file is kept as it was";
      }
    }
    EXPECT_TRUE(found) << text;
  }
}

TEST_F(PreferencesTest, UnwritableFolderLogsAndKeepsValuesInMemory) {
  fs::create_directories(folder_);
  // A plain file in the folder's place makes creating the folder fail for root as well.
  std::ofstream(folder_ / "farmfight") << "a file where the folder should be";
  testing::LogCapture capture;
  Preferences prefs(file_);
  prefs.setString("user_username", "ada");
  prefs.flushIfChanged();
  EXPECT_TRUE(capture.contains("cannot write the preferences"));
  EXPECT_EQ(prefs.getString("user_username"), "ada");
  // The value is still unsaved, so the store stays changed although flushIfChanged() no longer
  // tries.
  EXPECT_TRUE(prefs.changed());
  // The count is taken after the first failure, so one more log line from the second flush would
  // show.
  const auto errors = testing::LogCapture::lines().size();
  prefs.flushIfChanged();
  EXPECT_EQ(testing::LogCapture::lines().size(), errors) << "a failed write is not retried every frame";
  EXPECT_FALSE(prefs.save());
}

// Gives 0 for a file that cannot be examined. Two missing files would therefore compare equal, so
// the callers check the content as well.
ino_t inodeOf(const fs::path& file) {
  struct stat info {};
  return ::stat(file.c_str(), &info) == 0 ? info.st_ino : 0;
}

std::vector<std::string> namesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  // A directory is listed in no particular order; sorting lets the result be compared with a fixed
  // list.
  std::sort(names.begin(), names.end());
  return names;
}

// A write killed midway leaves its temporary behind, perhaps with the tokens of a sign-in that has
// ended since; the next start removes it, but not the temporary of a write still going on (it holds
// a lock) nor files that only look alike.
TEST_F(PreferencesTest, StaleTemporariesGoAtStartButALiveWriteKeepsItsOwn) {
  write(R"({"user_username":"ada"})");
  const fs::path folder = file_.parent_path();
  // Both names end in six letters or digits after "tmp-", the form the store takes for its own.
  for (const char* stale : {"prefs.json.tmp-Ab12Cd", "prefs.json.tmp-zzzzzz"}) {
    std::ofstream(folder / stale) << R"({"acces_token_pref":"old-token")";
  }
  // The first ending has seven letters, the second is a set-aside file, and the third belongs to
  // another file.
  for (const char* other : {"prefs.json.tmp-notmine", "prefs.json.corrupt-20240101T000000Z", "other.json.tmp-abcdef"}) {
    std::ofstream(folder / other) << "kept";
  }
  std::ofstream(folder / "prefs.json.tmp-LIVE01") << "being written";
  const int live = ::open((folder / "prefs.json.tmp-LIVE01").c_str(), O_RDONLY);
  ASSERT_GE(live, 0);
  // A flock lock belongs to the opened file, not to the process, so it also holds against the
  // store opening the same file from this very process.
  ASSERT_EQ(::flock(live, LOCK_EX), 0);

  Preferences prefs(file_);
  EXPECT_EQ(prefs.getString("user_username"), "ada");
  EXPECT_EQ(namesIn(folder), (std::vector<std::string>{"other.json.tmp-abcdef", "prefs.json",
                                                        "prefs.json.corrupt-20240101T000000Z",
                                                        "prefs.json.tmp-LIVE01", "prefs.json.tmp-notmine"}));
  ::close(live);
}

// The file is replaced, never rewritten in place: a reader holding the old file (here a hard link)
// keeps seeing it whole, and a save that fails midway leaves the old file as it was.
TEST_F(PreferencesTest, SaveReplacesTheFileAndAFailedSaveLeavesTheOldOneIntact) {
  {
    Preferences prefs(file_);
    prefs.setString("user_username", "ada");
    ASSERT_TRUE(prefs.save());
    const std::string first = read();
    // The link is a second name for the same file, so a rewrite in place would change what it
    // shows.
    fs::create_hard_link(file_, folder_ / "held");
    prefs.setString("user_username", "grace");
    ASSERT_TRUE(prefs.save());
    // The link keeps the old file alive, so its inode number cannot be given to the new one by
    // chance.
    EXPECT_NE(inodeOf(file_), inodeOf(folder_ / "held")) << "a new file took the name";
    EXPECT_EQ(*Resources::readFile(folder_ / "held"), first);
    EXPECT_EQ(read(), "{\"user_username\":\"grace\"}\n");
  }

  // Each fault is set up by `arm`, which returns what takes it away again.
  struct Fault {
    const char* name;
    std::string fileName;
    // The returned function must be called before the next fault, since a fault may change the
    // whole process.
    std::function<std::function<void()>()> arm;
  };
  // In the first case 250 letters and an ending like ".tmp-Ab12Cd" of 11 make 261, above the usual
  // limit of 255 bytes.
  const std::vector<Fault> faults = {
      // One letter short of the longest file name: the file itself is fine, its temporary's name is
      // too long to create. (Permission bits would not stop a test run as root.)
      {"the temporary cannot be made", std::string(250, 'p'), [] { return std::function<void()>([] {}); }},
      // The disk is full after a few bytes: the file-size limit fails the write itself.
      {"the disk fills up midway", "prefs.json",
       [] {
         rlimit saved{};
         ::getrlimit(RLIMIT_FSIZE, &saved);
         // By default this signal ends the process; when it is ignored, the write returns an error
         // instead.
         auto* handler = std::signal(SIGXFSZ, SIG_IGN);
         rlimit tiny = saved;
         // Only the soft limit is lowered. The hard one stays, so the old value can be restored
         // without privileges.
         tiny.rlim_cur = 8;
         ::setrlimit(RLIMIT_FSIZE, &tiny);
         // Captured by value, because the locals are gone by the time this runs.
         return std::function<void()>([saved, handler] {
           ::setrlimit(RLIMIT_FSIZE, &saved);
           std::signal(SIGXFSZ, handler);
         });
       }},
  };
  // Long enough that the new text cannot fit into the 8 bytes.
  const std::string token(200, 't');
  for (const Fault& fault : faults) {
    const fs::path file = folder_ / "faults" / fault.fileName;
    fs::remove_all(file.parent_path());
    fs::create_directories(file.parent_path());
    const std::string before = "{\"user_username\":\"ada\"}\n";
    std::ofstream(file) << before;
    // Taken before the failed save, to show afterwards that the name still leads to the same file.
    const ino_t inode = inodeOf(file);
    Preferences prefs(file);
    ASSERT_EQ(prefs.getString("user_username"), "ada") << fault.name;

    testing::LogCapture capture;
    prefs.setString("acces_token_pref", token);
    const auto disarm = fault.arm();
    const bool saved = prefs.save();
    // The size limit holds for every file this process writes, so it is lifted before a check can
    // print.
    disarm();
    EXPECT_FALSE(saved) << fault.name;
    EXPECT_TRUE(capture.contains("cannot write the preferences")) << fault.name;
    EXPECT_EQ(*Resources::readFile(file), before) << fault.name;
    EXPECT_EQ(inodeOf(file), inode) << fault.name;
    EXPECT_EQ(namesIn(file.parent_path()), std::vector<std::string>{fault.fileName})
        << fault.name << ": no temporary is left behind";
    EXPECT_EQ(prefs.getString("acces_token_pref"), token) << fault.name << ": the value stays in memory";
  }
}

TEST_F(PreferencesTest, DeleteAllSecretsAndRefusedValues) {
  testing::LogCapture capture;
  Preferences prefs;  // memory only
  // Marking affects only how the value is shown: toJson() masks it unless the caller asks for
  // SecretValues::Shown.
  prefs.markSecret("acces_token_pref");
  prefs.setString("acces_token_pref", "abc");
  prefs.setString("refresh", "");
  // JSON has no way to write NaN, so the value is refused and the key is not created.
  prefs.setFloat("SFX_VOLUME", std::numeric_limits<float>::quiet_NaN());
  EXPECT_FALSE(prefs.has("SFX_VOLUME"));
  EXPECT_TRUE(capture.contains("not a finite number"));
  EXPECT_EQ(prefs.toJson(), R"({"acces_token_pref":"***","refresh":""})");
  EXPECT_EQ(prefs.toJson(SecretValues::Shown), R"({"acces_token_pref":"abc","refresh":""})");
  prefs.deleteAll();
  EXPECT_FALSE(prefs.has("acces_token_pref"));
  EXPECT_EQ(prefs.getFloat("MUSIC_VOLUME", 1), 1);
}

TEST_F(PreferencesTest, DefaultFileFollowsTheBaseDirectoryRules) {
  const char* savedConfig = std::getenv("XDG_CONFIG_HOME");
  const char* savedHome = std::getenv("HOME");
  // Copied at once, because setenv may invalidate what getenv returned; later the pointers serve
  // only to tell set from unset.
  const std::string config = savedConfig ? savedConfig : "";
  const std::string home = savedHome ? savedHome : "";
  ::setenv("XDG_CONFIG_HOME", "/cfg", 1);
  ::setenv("HOME", "/home/ada", 1);
  // An absolute XDG_CONFIG_HOME wins, a relative one is ignored in favour of HOME, and with
  // neither there is no file. These checks do not end the test, so the variables are restored even
  // when one fails.
  EXPECT_EQ(Preferences::defaultFile(), fs::path("/cfg/farmfight/prefs.json"));
  ::setenv("XDG_CONFIG_HOME", "relative", 1);
  EXPECT_EQ(Preferences::defaultFile(), fs::path("/home/ada/.config/farmfight/prefs.json"));
  ::unsetenv("HOME");
  EXPECT_EQ(Preferences::defaultFile(), std::nullopt);
  savedConfig ? ::setenv("XDG_CONFIG_HOME", config.c_str(), 1) : ::unsetenv("XDG_CONFIG_HOME");
  if (savedHome) ::setenv("HOME", home.c_str(), 1);
}

#ifdef FF_PREFS_WRITER
// A program that saves the file in a loop (tests/engine/writer), killed with SIGKILL 200 times at
// random moments: each time the file holds one whole generation (its payload and token match its
// number), never less than the one before, and it opens without being moved aside.
TEST_F(PreferencesTest, TheFileSurvivesKillsAtRandomMomentsDuringWrites) {
  fs::create_directories(file_.parent_path());
  // The fixed seed repeats the same delays in every run, though not the same scheduling.
  std::mt19937 random(20261224);
  // The newest generation found on disk so far; the writer carries on from it after a restart.
  int last = 0;
  int written = 0;
  for (int kill = 0; kill < 200; ++kill) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::dup2(ready[1], STDOUT_FILENO);
      ::close(ready[0]);
      ::execl(FF_PREFS_WRITER, FF_PREFS_WRITER, file_.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(ready[1]);
    char line[8];
    // The parent has closed its own write end, so a writer that dies early gives end of file here
    // instead of blocking for ever.
    ASSERT_GT(::read(ready[0], line, sizeof line), 0) << "the writer did not start";
    ::close(ready[0]);
    std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 20000)(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    // A failed save or a failed exec ends the child with an exit code, which must not pass for a
    // kill.
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended by itself: " << status;

    // The file may be missing only until the first save has ever completed.
    if (!fs::exists(file_)) {
      ASSERT_EQ(last, 0) << "the file went after generation " << last;
      continue;
    }
    // Read before the store opens, because opening would move a damaged file away.
    const std::string text = read();
    Preferences prefs(file_);
    const int generation = prefs.getInt("generation");
    ASSERT_GT(generation, 0) << "kill " << kill << " left a torn file: " << text.substr(0, 200);
    // Equal is allowed: the kill can come before the restarted writer finishes a save.
    ASSERT_GE(generation, last) << "kill " << kill;
    // Generation 27, for instance, has 28 letters 'b', so parts of two generations cannot pass as
    // one.
    EXPECT_EQ(prefs.getString("payload"),
              std::string(static_cast<std::size_t>(generation % 4096) + 1, static_cast<char>('a' + generation % 26)))
        << "kill " << kill;
    EXPECT_EQ(prefs.getString("accessToken"), "token-" + std::to_string(generation)) << "kill " << kill;
    if (generation > last) ++written;
    last = generation;
    for (const auto& entry : fs::directory_iterator(file_.parent_path())) {
      ASSERT_EQ(entry.path().filename().string().find("corrupt"), std::string::npos) << entry.path();
    }
  }
  // The kills came while writes were going on, not only before the first or after the last.
  EXPECT_GT(written, 100);
}
#endif

}  // namespace
}  // namespace ff::engine
