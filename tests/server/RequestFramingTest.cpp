/*
 * Runs a table of whole, unfinished and malformed HTTP requests through RequestFraming::inspect
 * and compares the state it reports for each.
 */
#include "http/RequestFraming.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ff::server {
namespace {

TEST(RequestFraming, ARequestIsReadyOnceItsHeadAndGatheredBodyHaveCome) {
  using State = RequestFraming::State;
  struct Case {
    const char* name;
    std::string bytes;
    State state;
  };
  // Left without the blank line that ends a head, so that each case can add its own headers and
  // close it.
  const std::string post = "POST /api/auth/login HTTP/1.1\r\nHost: a\r\n";
  const std::vector<Case> cases = {
      {"half a head", "GET /api/home HTTP/1.1\r\nHost: a\r\n", State::Partial},
      {"a head without a body", "GET /api/home HTTP/1.1\r\nHost: a\r\n\r\n", State::Ready},
      {"a body still arriving", post + "Content-Length: 5\r\n\r\nabc", State::Partial},
      {"a whole body", post + "Content-Length: 5\r\n\r\nabcde", State::Ready},
      {"a body and the next request", post + "Content-Length: 2\r\n\r\nabGET /", State::Ready},
      {"a header name in any case", post + "content-LENGTH:  5 \r\n\r\nabc", State::Partial},
      {"a body too large to gather", post + "Content-Length: 2000\r\n\r\n", State::Ready},
      {"a chunked body", post + "Transfer-Encoding: chunked\r\n\r\n", State::Ready},
      {"a client waiting for 100 Continue", post + "Expect: 100-continue\r\nContent-Length: 5\r\n\r\n", State::Ready},
      {"a length the parser refuses", post + "Content-Length: 5x\r\n\r\n", State::Ready},
      {"a length given twice", post + "Content-Length: 5\r\nContent-Length: 9\r\n\r\n", State::Ready},
      {"a line without a colon", post + "nonsense\r\nContent-Length: 5\r\n\r\n", State::Ready},
      {"an endless head", "GET / HTTP/1.1\r\nX: " + std::string(300, 'x'), State::TooLarge},
      {"a whole head over the limit", "GET / HTTP/1.1\r\nX: " + std::string(300, 'x') + "\r\n\r\n", State::TooLarge},
  };
  for (const Case& c : cases) {
    // The limits are 256 bytes of head and 1000 of gathered body. A length of 5 with "abc"
    // received is Partial, but a length of 2000 is Ready at once with no body at all. Ready
    // doesn't mean valid: a length of "5x" is Ready too. The 300 x's pass the head limit whether
    // or not the head is finished.
    EXPECT_EQ(RequestFraming::inspect(c.bytes, 256, 1000), c.state) << c.name;
  }
}

}  // namespace
}  // namespace ff::server
