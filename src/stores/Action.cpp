#include "stores/Action.hpp"

#include "log/Describe.hpp"
#include "reactive/Reaction.hpp"

namespace ff::action::detail {

void begin(const Target& target, const Options& options) {
  if (options.phaseLabel && target.stateName) *target.stateName = kLoadingLabel;
  if (target.outcome) {
    switch (options.reset) {
      case Reset::Empty: *target.outcome = std::nullopt; break;
      case Reset::False: *target.outcome = false; break;
      case Reset::None: break;
    }
  }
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

void refuse(const Target& target, const std::string&, const char*) { fail(target, kError); }

void failWithTransportError(const Target& target, const Options& options, const HttpTransportExcepton& error) {
  switch (options.failureText) {
    case FailureText::ErrorMessage: fail(target, error.Message); break;
    case FailureText::FixedError: fail(target, kError); break;
    case FailureText::FixedErrorNetworkApart:
      fail(target, error.Code == HttpTransportExcepton::kConnectError ? kNetworkError : kError);
      break;
    case FailureText::FixedNetworkError: fail(target, kNetworkError); break;
  }
  if (options.keepCode && target.code) *target.code = error.Code;
}

void finish(const Target& target) {
  if (target.loading) *target.loading = false;
}

void logOtherFailure(const char* what, std::exception_ptr error) {
  log::errorf("{}: {}", what, log::describe(error));
}

}  // namespace ff::action::detail
