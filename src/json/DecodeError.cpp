/*
 * Grows an error's member path from the innermost step outwards, rendering the whole text again
 * after each step.
 */
#include "json/DecodeError.hpp"

#include <fmt/format.h>

namespace ff::json {

DecodeError::DecodeError(std::string detail) : std::runtime_error(detail), detail_(std::move(detail)) { render(); }

void DecodeError::prependMember(std::string_view name) {
  std::string path(name);
  // An index takes no dot before it: "list" put before "[3].price" gives "list[3].price".
  if (!path_.empty() && path_.front() != '[') path.push_back('.');
  path_ = path + path_;
  render();
}

void DecodeError::prependIndex(std::size_t index) {
  std::string path = fmt::format("[{}]", index);
  if (!path_.empty() && path_.front() != '[') path.push_back('.');
  path_ = path + path_;
  render();
}

void DecodeError::render() { text_ = path_.empty() ? detail_ : path_ + ": " + detail_; }

}  // namespace ff::json
