#pragma once

#include <cstddef>
#include <string_view>

namespace ff::server {

// Tells from the first bytes of a connection's input whether one whole request has arrived, so that
// a worker is given a request only when it can answer it without waiting on the client.
class RequestFraming {
 public:
  enum class State {
    Partial,   // more bytes are needed
    Ready,     // a worker may take it: the head and the body are here, or the rest is the worker's to read
    TooLarge,  // the head is over the limit: the request is refused
  };

  // A body with a Content-Length up to `maxGatheredBody` makes the request Ready only once it is
  // all here. A larger one, a chunked one, one that waits for "100 Continue" and a head that the
  // HTTP parser will refuse are Ready as soon as the head is complete.
  static State inspect(std::string_view bytes, std::size_t maxHeadBytes, std::size_t maxGatheredBody);
};

}  // namespace ff::server
