#pragma once

#include <chrono>
#include <cstddef>

namespace ff::server {

// How much the HTTP listener gives each client, so that slow or idle clients cannot take the
// server away from the others.
struct HttpLimits {
  // Requests answered at the same time.
  int threads = 16;
  // A request's head and body must have arrived this long after its first byte.
  std::chrono::milliseconds requestTime = std::chrono::seconds(5);
  // A connection may wait this long for its next request (and a new one for its first).
  std::chrono::milliseconds idleTime = std::chrono::seconds(10);
  // An answer that the client does not take within this is given up, with the connection.
  std::chrono::milliseconds writeTime = std::chrono::seconds(10);
  // The connection closes after this many answers.
  int requestsPerConnection = 1000;
  // Connections open at once, in all and from one address; more are turned away at once.
  int maxConnections = 512;
  int maxConnectionsPerPeer = 256;
  // A request head larger than this is refused.
  std::size_t maxHeadBytes = 32 * 1024;
  // Bodies up to this size are gathered before a worker takes the request; a larger one (and a
  // chunked one, or one that waits for "100 Continue") is read by the worker, within requestTime.
  std::size_t maxGatheredBody = 256 * 1024;
};

}  // namespace ff::server
