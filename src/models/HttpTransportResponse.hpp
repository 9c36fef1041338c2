#pragma once

#include <string>

#include "models/Ref.hpp"

namespace ff {

// The reply envelope of every API answer: {success, code, message, data}, member names
// matched without regard to letter case. `Success` is 1 on success; a missing member reads as 0. For a
// list payload T is std::vector<Ref<X>>, so Data is a Ref<std::vector<Ref<X>>>.
template <class T>
struct HttpTransportResponse {
  int Success = 0;
  int Code = 0;
  std::string Message;
  Ref<T> Data;

  // Written with the server's lower-case member names; read in any letter case.
  template <class V>
  void fields(V& v) {
    v("success", Success);
    v("code", Code);
    v("message", Message);
    v("data", Data);
  }
};

}  // namespace ff
