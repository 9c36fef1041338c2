#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace ff::json {

// A JSON text that does not fit the record it is decoded into. The text names the member path and
// what was found there, e.g. "data.list[3].price: expected a number, found \"abc\"".
class DecodeError : public std::runtime_error {
 public:
  explicit DecodeError(std::string detail);

  const char* what() const noexcept override { return text_.c_str(); }
  // "data.list[3].price"; empty for the document itself.
  const std::string& path() const { return path_; }
  // "expected a number, found \"abc\"".
  const std::string& detail() const { return detail_; }

  // Used while the error travels up through the records that hold the failing member.
  void prependMember(std::string_view name);
  void prependIndex(std::size_t index);

 private:
  void render();

  std::string path_;
  std::string detail_;
  std::string text_;
};

}  // namespace ff::json
