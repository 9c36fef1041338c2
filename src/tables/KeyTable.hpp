#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace ff {

// A fixed text-to-text table, matched exactly (letter case included); a key it lacks finds nothing.
template <std::size_t N>
struct KeyTable {
  std::array<std::pair<std::string_view, std::string_view>, N> rows;

  constexpr std::optional<std::string_view> findView(std::string_view key) const {
    for (const auto& [k, value] : rows) {
      if (k == key) return value;
    }
    return std::nullopt;
  }
  std::optional<std::string> find(std::string_view key) const {
    if (auto value = findView(key)) return std::string(*value);
    return std::nullopt;
  }
};

}  // namespace ff
