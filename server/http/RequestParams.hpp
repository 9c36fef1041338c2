#pragma once

#include "http/BodyParser.hpp"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace ff::server {

// The parameters of one request: the members of the JSON body and the query string, the body
// first (a PUT carries the same map in both). Every getter refuses a wrong value with an ApiError
// that names the parameter, so handlers never see a value of the wrong kind.
class RequestParams {
 public:
  RequestParams() = default;
  RequestParams(std::multimap<std::string, std::string> query, std::map<std::string, BodyValue, std::less<>> body);

  // A whole number in [min, max], sent as a JSON number or as decimal text.
  std::int64_t requireInt(std::string_view name, std::int64_t min, std::int64_t max) const;
  std::optional<std::int64_t> optionalInt(std::string_view name, std::int64_t min, std::int64_t max) const;
  int requireInt32(std::string_view name, int min, int max) const {
    return static_cast<int>(requireInt(name, min, max));
  }
  // A text of at most maxBytes bytes; numbers are not accepted as text.
  std::string requireText(std::string_view name, std::size_t maxBytes) const;
  std::optional<std::string> optionalText(std::string_view name, std::size_t maxBytes) const;
  // The decimal digits of a whole number of any size (at most maxDigits), sign included.
  std::string requireBigInteger(std::string_view name, std::size_t maxDigits) const;

  bool has(std::string_view name) const;

 private:
  // The parameter's value as body member or query text; nullopt when neither has it.
  std::optional<BodyValue> find(std::string_view name) const;

  std::multimap<std::string, std::string> query_;
  std::map<std::string, BodyValue, std::less<>> body_;
};

}  // namespace ff::server
