#pragma once

#include "json/Encode.hpp"

#include <string>
#include <utility>

namespace ff::server {

// The data of a successful answer, already encoded by the shared codec; the router wraps it in
// the envelope. A default Reply carries data null (a plain success).
class Reply {
 public:
  Reply() = default;

  template <class T>
  static Reply of(const T& record) {
    return Reply(ff::json::encode(record));
  }

  const std::string& dataJson() const { return dataJson_; }

 private:
  explicit Reply(std::string json) : dataJson_(std::move(json)) {}
  std::string dataJson_;
};

}  // namespace ff::server
