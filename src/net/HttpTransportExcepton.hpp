#pragma once

#include <exception>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace ff {

// The one error of the HTTP transport: a numeric code (1000 for a failed request, 1100 for any other
// failure inside the transport, or the server's own code) and the user-facing Message looked up for
// that code in the message table. what() is the base message it was raised with.
class HttpTransportExcepton : public std::runtime_error {
 public:
  static constexpr int kConnectError = 1000;
  static constexpr int kTransportFailure = 1100;

  HttpTransportExcepton(int code, const std::string& baseMessage);
  HttpTransportExcepton(int code, const std::string& baseMessage, std::exception_ptr inner);

  int Code;
  std::string Message;

  // The failure that caused a code 1100 error, if any.
  std::exception_ptr inner() const { return inner_; }

  // The message table: a JSON object from decimal codes to texts, read once on first use from the
  // file set here (by default assets/JsonFiles/HttpTransportMessages.json of this source tree).
  // A missing or unreadable file is an empty table: every code then reads "Unknow error".
  static void useMessageTable(std::filesystem::path file);
  static std::string translate(int code);

 private:
  std::exception_ptr inner_;
};

}  // namespace ff
