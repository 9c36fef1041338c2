#pragma once

#include "models/WireTypes.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace ff {

// One request parameter value: absent (null), a whole number, a text, a bool, or a whole number of
// any size (a token id), written with all its digits.
using ParameterValue = std::variant<std::monostate, std::int64_t, std::string, bool, BigInteger>;

// The parameter map of a request: text keys in the order they were first added. Adding a key again
// replaces its value in place.
class Parameters {
 public:
  Parameters() = default;
  Parameters(std::initializer_list<std::pair<std::string, ParameterValue>> entries) {
    for (const auto& [key, value] : entries) add(key, value);
  }

  Parameters& add(std::string key, ParameterValue value);
  Parameters& add(std::string key, int value) { return add(std::move(key), ParameterValue(std::int64_t{value})); }
  Parameters& add(std::string key, const char* value) {
    return add(std::move(key), ParameterValue(std::string(value)));
  }

  bool empty() const { return entries_.empty(); }
  const std::vector<std::pair<std::string, ParameterValue>>& entries() const { return entries_; }

 private:
  std::vector<std::pair<std::string, ParameterValue>> entries_;
};

// The query string of a map ("?k=v&k2=v2"), empty for an absent or empty map. Keys are copied
// unchanged; values are escaped byte by byte (space as "+", the reserved characters and every byte
// outside 32..126 as "%xx"). Throws std::invalid_argument for a null value.
std::string queryString(const std::optional<Parameters>& parameters);

// The URL escaping of one value.
std::string escapeQueryValue(std::string_view text);

// The JSON body of a map: one compact object in the order of adding, or null for an absent map.
std::string jsonBody(const std::optional<Parameters>& parameters);

}  // namespace ff
