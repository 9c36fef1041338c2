#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ff {

// The land picture by season ("spring", "summer", "autumn", "winter"), as a resource path. Any
// other key finds nothing, and the land screen leaves its picture as it is.
class ImageLand {
 public:
  static std::optional<std::string> GetImageLand(std::string_view season);
};

}  // namespace ff
