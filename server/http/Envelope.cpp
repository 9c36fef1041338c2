/*
 * Builds both kinds of reply by filling the same record and encoding it, so that clients parse one
 * shape.
 */
#include "http/Envelope.hpp"

#include "models/WireTypes.hpp"
#include "models/HttpTransportResponse.hpp"
#include "json/Encode.hpp"

#include <memory>

namespace ff::server {

std::string Envelope::ok(std::string_view dataJson) {
  HttpTransportResponse<RawJson> envelope;
  envelope.Success = 1;
  // Wrapped as RawJson because the text is encoded already; as a plain string it would be quoted a
  // second time.
  if (!dataJson.empty()) envelope.Data = std::make_shared<RawJson>(RawJson{std::string(dataJson)});
  return ff::json::encode(envelope);
}

std::string Envelope::fail(int code, std::string_view message) {
  HttpTransportResponse<RawJson> envelope;
  envelope.Code = code;
  envelope.Message = std::string(message);
  return ff::json::encode(envelope);
}

}  // namespace ff::server
