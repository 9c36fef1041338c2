#pragma once

#include <string>

namespace ff::server {

// The command message the client's push handler decodes: {"pattern", "data": {"method", "data"}}.
struct PushMessageData {
  std::string method;
  std::string data;

  template <class V>
  void fields(V& v) {
    v("method", method);
    v("data", data);
  }
};

struct PushMessage {
  std::string pattern;
  PushMessageData data;

  template <class V>
  void fields(V& v) {
    v("pattern", pattern);
    v("data", data);
  }
};

}  // namespace ff::server
