#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace ff {

// The picture of an item by its item code ("HAT_GIONG", "GEN2" ...), as a sprite resource path.
// Codes are matched exactly, letter case included; a code the table lacks finds nothing, and the
// caller decides what to show instead.
class ItemImage {
 public:
  static std::optional<std::string> GetItemImage(std::string_view itemCode);

  // Every item code with its picture, for the check that each picture has its file.
  static std::span<const std::pair<std::string_view, std::string_view>> all();
};

}  // namespace ff
