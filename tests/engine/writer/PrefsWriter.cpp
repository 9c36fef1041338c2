// Writes the preference file in a loop until it is killed: each round stores generation N and a
// payload that only generation N has (its length and letters follow N), then saves. The kill test
// in PreferencesTest.cpp ends it with SIGKILL at random moments and reads what the file holds.
//
// usage: prefs_writer FILE

#include "engine/Preferences.hpp"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: prefs_writer FILE\n");
    return 2;
  }
  ff::engine::Preferences prefs{std::filesystem::path(argv[1])};
  int generation = prefs.getInt("generation");
  std::printf("ready\n");
  std::fflush(stdout);
  while (true) {
    ++generation;
    prefs.setInt("generation", generation);
    prefs.setString("payload", std::string(static_cast<std::size_t>(generation % 4096) + 1,
                                           static_cast<char>('a' + generation % 26)));
    prefs.setString("accessToken", "token-" + std::to_string(generation));
    if (!prefs.save()) return 1;
  }
}
