#pragma once

#include <filesystem>

namespace ff {

// Finds the folder of layouts, templates, pictures and sounds that the client reads. An installed
// client reads the copy installed with it (<prefix>/bin/farmfight reads
// <prefix>/share/farmfight/assets); a client started from its build tree reads the source tree it
// was built from. A folder counts when it holds the scene layouts.
class AssetsFolder {
 public:
  // `installedRelative` is the assets folder as seen from the program's own folder
  // ("../share/farmfight/assets"). Empty when neither place holds the layouts.
  static std::filesystem::path find(const std::filesystem::path& executable,
                                    const std::filesystem::path& installedRelative,
                                    const std::filesystem::path& sourceTree);

  // The same for the running program, with the places this build was configured with.
  static std::filesystem::path forThisProgram();

  // Both places forThisProgram() looks in, in its order, for messages.
  static std::filesystem::path installedPlace();
  static std::filesystem::path sourcePlace();
};

}  // namespace ff
