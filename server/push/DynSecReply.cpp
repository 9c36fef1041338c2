/*
 * Turns the broker's JSON answer into one correlation and a list of error texts, placed by the
 * index each response carries rather than by arrival order.
 */
#include "push/DynSecReply.hpp"

#include "json/Decode.hpp"

#include <charconv>

namespace ff::server {

namespace {

struct Response {
  std::string command;
  std::string error;
  std::string correlationData;

  template <class V>
  void fields(V& v) {
    v("command", command);
    v("error", error);
    v("correlationData", correlationData);
  }
};

struct Responses {
  std::vector<Response> responses;

  template <class V>
  void fields(V& v) {
    v("responses", responses);
  }
};

}  // namespace

std::optional<DynSecReply> DynSecReply::parse(std::string_view payload) {
  Responses decoded;
  try {
    decoded = ff::json::decode<Responses>(payload);
  } catch (const ff::json::DecodeError&) {
    return std::nullopt;
  }
  // Each command carries "<correlation>/<index>".
  DynSecReply reply;
  // For "ff-7/2" the correlation is "ff-7" and the index 2, so errors grows to three slots; a slot
  // that no response fills stays "".
  for (const auto& response : decoded.responses) {
    const auto slash = response.correlationData.rfind('/');
    if (slash == std::string::npos) return std::nullopt;
    std::size_t index = 0;
    const char* begin = response.correlationData.data() + slash + 1;
    const char* end = response.correlationData.data() + response.correlationData.size();
    // The index comes from the payload and sets the size of errors, so the bound keeps the list to
    // 65 entries.
    if (std::from_chars(begin, end, index).ec != std::errc() || index > 64) return std::nullopt;
    const std::string correlation = response.correlationData.substr(0, slash);
    if (reply.correlation.empty()) reply.correlation = correlation;
    if (correlation != reply.correlation) return std::nullopt;
    if (reply.errors.size() <= index) reply.errors.resize(index + 1);
    reply.errors[index] = response.error;
  }
  // An answer with no responses also ends here, as it has no correlation to match.
  if (reply.correlation.empty()) return std::nullopt;
  return reply;
}

}  // namespace ff::server
