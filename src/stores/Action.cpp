/*
 * Writes an action's progress into its state object on behalf of the run() coroutine. begin()
 * prepares the properties before the call, succeed(), refuse() or failWithTransportError() records
 * how it ended, and finish() comes last. A null pointer in the Target means the object lacks that
 * property and its write is skipped, so objects of different shapes share one path.
 */
#include "stores/Action.hpp"

#include "log/Describe.hpp"
#include "reactive/Reaction.hpp"

#include <fmt/format.h>

namespace ff::action::detail {
namespace {

// A failed request or an unreadable reply: trouble with the server rather than a refusal by it.
bool serverTrouble(const HttpTransportExcepton& error) {
  return error.Code == HttpTransportExcepton::kConnectError || error.Code == HttpTransportExcepton::kTransportFailure;
}

std::string describeFailure(const HttpTransportExcepton& error) {
  switch (error.Code) {
    case HttpTransportExcepton::kConnectError:
      return "the game server cannot be reached (code 1000)";
    case HttpTransportExcepton::kTransportFailure:
      // The cause (a decoding error may quote the reply) stays in the transport's debug line.
      return "the game server's reply cannot be read (code 1100)";
    default:
      return fmt::format("refused by the game server (code {})", error.Code);
  }
}

}  // namespace

void begin(const Target& target, const Options& options) {
  // No later step puts another label back: StateName still reads "LOADING" after finish().
  if (options.phaseLabel && target.stateName) *target.stateName = kLoadingLabel;
  if (target.outcome) {
    switch (options.reset) {
      case Reset::Empty: *target.outcome = std::nullopt; break;
      case Reset::False: *target.outcome = false; break;
      case Reset::None: break;
    }
  }
  // A given showLoading wins over loading: with showLoading = false, Loading is not raised even
  // under Loading::Always.
  const bool raise = options.showLoading.has_value() ? *options.showLoading
                                                     : options.loading == Loading::Always;
  if (raise && target.loading) *target.loading = true;
}

void succeed(const Target& target) {
  // A plain-bool outcome reports failures only.
  if (target.outcome) *target.outcome = true;
}

void fail(const Target& target, const std::string& message) {
  if (target.outcome) *target.outcome = false;
  if (target.plainOutcome) *target.plainOutcome = false;
  if (target.message) *target.message = message;
}

// The message is "Error" whatever failureText says; the reason reaches only the log, and only when
// logFailure is set.
void refuse(const Target& target, const Options& options, const std::string& reason, const char* what) {
  fail(target, kError);
  if (options.logFailure) log::errorf("{}: refused: {}", what, reason);
}

void failWithTransportError(const Target& target, const Options& options, const HttpTransportExcepton& error,
                            const char* what) {
  switch (options.failureText) {
    case FailureText::ErrorMessage: fail(target, error.Message); break;
    case FailureText::FixedError: fail(target, kError); break;
    case FailureText::FixedErrorNetworkApart: fail(target, serverTrouble(error) ? kNetworkError : kError); break;
    case FailureText::FixedNetworkError: fail(target, kNetworkError); break;
  }
  // begin() and succeed() leave Code alone, so a kept code outlasts a later success.
  if (options.keepCode && target.code) *target.code = error.Code;
  if (options.logFailure) log::errorf("{}: {}", what, describeFailure(error));
}

// Lowers Loading whether or not begin() raised it; run() gets here before it rethrows an escaping
// error.
void finish(const Target& target) {
  if (target.loading) *target.loading = false;
}

// Touches no property: when the call itself throws, the outcome stays as begin() left it, empty
// under Reset::Empty.
void logOtherFailure(const char* what, std::exception_ptr error) {
  log::errorf("{}: {}", what, log::describe(error));
}

}  // namespace ff::action::detail
