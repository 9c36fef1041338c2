#pragma once

#include <string>
#include <string_view>

namespace ff::server {

// The reply body of every answer: {"success", "code", "message", "data"}.
class Envelope {
 public:
  // success 1 with the given data (JSON text already encoded; empty means null).
  static std::string ok(std::string_view dataJson);
  // success 0 with a code and a message that says what went wrong; data null.
  static std::string fail(int code, std::string_view message);
};

}  // namespace ff::server
