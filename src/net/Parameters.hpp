#pragma once

#include "models/WireTypes.hpp"

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace ff {

// One request parameter value: absent (null), a whole number, a text, a bool, or a whole number of
// any size (a token id), written with all its digits.
using ParameterValue = std::variant<std::monostate, std::int64_t, std::string, bool, BigInteger>;

// The parameter map of a request: text keys in the order they were first added. Adding a key again
// replaces its value in place. Values are given as they are, without wrapping:
//
//   Parameters{{"id", 12}, {"uniqueNumber", warrior->uniqueNumber}}
//   Parameters{}.add("username", email).add("isPlant", true).add("tokenId", tokenId)
//
// Texts (std::string, std::string_view, const char*), bools, whole numbers that always fit in 64 bits
// and BigInteger are taken; ParameterValue{} is the null value. Anything else does not compile.
class Parameters {
 public:
  // One entry of a braced list.
  struct Entry {
    template <class V>
    Entry(std::string k, V&& v) : key(std::move(k)), value(Parameters::value(std::forward<V>(v))) {}
    std::string key;
    ParameterValue value;
  };

  Parameters() = default;
  Parameters(std::initializer_list<Entry> entries) {
    for (const auto& entry : entries) put(entry.key, entry.value);
  }

  template <class V>
  Parameters& add(std::string key, V&& value) {
    return put(std::move(key), Parameters::value(std::forward<V>(value)));
  }

  bool empty() const { return entries_.empty(); }
  const std::vector<std::pair<std::string, ParameterValue>>& entries() const { return entries_; }

  // The value a given argument stands for.
  static ParameterValue value(ParameterValue v) { return v; }
  static ParameterValue value(std::string text) { return ParameterValue(std::move(text)); }
  static ParameterValue value(std::string_view text) { return ParameterValue(std::string(text)); }
  static ParameterValue value(const char* text) { return ParameterValue(std::string(text)); }
  static ParameterValue value(bool flag) { return ParameterValue(flag); }
  template <std::integral I>
    requires(!std::same_as<I, bool>)
  static ParameterValue value(I number) {
    static_assert(std::is_signed_v<I> || sizeof(I) < sizeof(std::int64_t),
                  "a whole-number parameter must always fit in an int64 (use BigInteger for more)");
    return ParameterValue(static_cast<std::int64_t>(number));
  }
  // A real would otherwise become a bool; the game's parameters hold none.
  template <std::floating_point F>
  static ParameterValue value(F) = delete;

 private:
  Parameters& put(std::string key, ParameterValue value);

  std::vector<std::pair<std::string, ParameterValue>> entries_;
};

// The query string of a map ("?k=v&k2=v2"), empty for an absent or empty map. Keys are copied
// unchanged; values are escaped byte by byte (space as "+", the reserved characters and every byte
// outside 32..126 as "%xx"). Throws std::invalid_argument for a null value.
std::string queryString(const std::optional<Parameters>& parameters);

// The JSON body of a map: one compact object in the order of adding, or null for an absent map.
std::string jsonBody(const std::optional<Parameters>& parameters);

}  // namespace ff
