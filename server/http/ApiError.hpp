#pragma once

#include <stdexcept>
#include <string>

namespace ff::server {

// The codes of a refused request (success 0). The client shows texts by code, so each code means
// one kind of refusal; the message says exactly what was wrong.
namespace code {
inline constexpr int kBadRequest = 400;       // malformed body, missing or ill-typed parameter
inline constexpr int kUnauthorized = 401;     // missing, unknown or expired token
inline constexpr int kBadCredentials = 403;   // wrong user name or password
inline constexpr int kNotFound = 404;         // no such plot, warrior, item, ... of the caller
inline constexpr int kConflict = 409;         // already done (token used, plot sown, ...)
inline constexpr int kTooLarge = 413;         // request body over the limit
inline constexpr int kInternal = 500;         // the server failed; nothing was changed
inline constexpr int kNotEnoughMoney = 600;
inline constexpr int kNotEnoughStock = 601;
inline constexpr int kNotEnoughKeys = 602;
inline constexpr int kNoEnergy = 603;
inline constexpr int kNotReady = 604;         // plot not ripe, level not earned yet
inline constexpr int kNotAllowed = 605;       // the action does not apply to this thing
inline constexpr int kChestLimit = 609;       // no chest of this kind left today
}  // namespace code

// Thrown by handlers to refuse a request; becomes the envelope {success 0, code, message}.
class ApiError : public std::runtime_error {
 public:
  ApiError(int code, const std::string& message) : std::runtime_error(message), code_(code) {}
  int code() const { return code_; }

 private:
  int code_;
};

}  // namespace ff::server
