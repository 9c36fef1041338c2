#pragma once

#include "log/Log.hpp"
#include "async/Spawn.hpp"
#include "async/Task.hpp"
#include "models/Ref.hpp"
#include "net/HttpTransportExcepton.hpp"
#include "reactive/Observable.hpp"

#include <cassert>
#include <concepts>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>

// The one store action skeleton: every store action marks its state object as running, calls the
// server, writes the outcome and the record (or the failure text) and clears Loading. The options
// say which of the known variants an action takes, so an action reads like its table row:
//
//   void WalletStore::getWallet() {
//     action::start(action::on(state_), {.phaseLabel = true, .otherFailures = action::Failures::Logged},
//                   [this] { return http_.Get<WalletModel>("wallet/detail"); },
//                   [this](const Ref<WalletModel>& wallet) { state_.Wallet = wallet; },
//                   "WalletStore.getWallet");
//   }
namespace ff::action {

enum class Reset { Empty, False, None };
enum class Loading { Always, Never };
enum class Failures { Escape, Logged, Dropped };
// What a transport error writes into Message: its translated text; always "Error"; "Error" for a
// refusal by the server but "Connect Error" when the server could not be reached or its reply
// could not be read (codes 1000 and 1100); or always "Connect Error".
enum class FailureText { ErrorMessage, FixedError, FixedErrorNetworkApart, FixedNetworkError };

// Step 6's test of the record the call gave back. By default an absent record is a failure;
// `.resultCheck = false` takes any record, an absent one too; check(predicate, reason) also
// refuses a record the predicate rejects:
//
//   .resultCheck = action::check([](const LoginData& login) { return login.userInfo != nullptr; },
//                                "the reply holds no account")
class ResultCheck {
 public:
  ResultCheck(bool enabled = true) : enabled_(enabled) {}  // NOLINT: reads as `.resultCheck = false`

  template <class Predicate>
  friend ResultCheck check(Predicate predicate, std::string reason);

  // Why `record` fails the check, or nullptr when it passes.
  template <class T>
  const std::string* refusal(const Ref<T>& record) const {
    static const std::string absent = "the reply holds no record";
    if (!enabled_) return nullptr;
    if (record == nullptr) return &absent;
    if (accepts_) {
      // A bug in the action's own lines: the predicate was written for another record type.
      assert(recordType_ == std::type_index(typeid(T)) && "action::check: the predicate takes another record");
      if (recordType_ != std::type_index(typeid(T))) {
        throw std::logic_error("action::check: the predicate takes another record than the call gives back");
      }
      if (!accepts_(record.get())) return &reason_;
    }
    return nullptr;
  }
  // A call that gives back no record (a raw reply) has nothing to check.
  template <class T>
  const std::string* refusal(const T&) const {
    return nullptr;
  }

 private:
  bool enabled_;
  std::type_index recordType_ = std::type_index(typeid(void));
  std::function<bool(const void*)> accepts_;
  std::string reason_;
};

namespace detail {

template <class F>
struct PredicateArgument;
template <class C, class R, class A>
struct PredicateArgument<R (C::*)(A) const> {
  using type = std::remove_cvref_t<A>;
};

}  // namespace detail

// A result check that also refuses a present record for which `predicate` (taking the record
// by const reference) is false; `reason` says why, for the log.
template <class Predicate>
ResultCheck check(Predicate predicate, std::string reason) {
  using Record = typename detail::PredicateArgument<decltype(&Predicate::operator())>::type;
  ResultCheck result(true);
  result.recordType_ = std::type_index(typeid(Record));
  result.accepts_ = [predicate = std::move(predicate)](const void* record) {
    return static_cast<bool>(predicate(*static_cast<const Record*>(record)));
  };
  result.reason_ = std::move(reason);
  return result;
}

struct Options {
  bool phaseLabel = false;                              // step 1: StateName = "LOADING"
  Reset reset = Reset::Empty;                           // step 2
  Loading loading = Loading::Always;                    // step 3 (Optional: pass showLoading)
  std::optional<bool> showLoading;                      // the optional loading flag's argument
  ResultCheck resultCheck;                              // step 6: an absent record is a failure
  FailureText failureText = FailureText::ErrorMessage;  // step 7
  bool keepCode = false;                                // step 7: also write the error's Code
  Failures otherFailures = Failures::Escape;            // step 8
  bool logFailure = false;                              // steps 6 and 7: an error line says why
};

inline constexpr const char* kLoadingLabel = "LOADING";
inline constexpr const char* kError = "Error";
inline constexpr const char* kNetworkError = "Connect Error";

// The properties of one state object that the skeleton writes. Built with on(state), which finds
// the common properties the object has (withOutcome() names an outcome called otherwise, such as
// SuccessBuy). An object whose properties on() does not know (a plain-bool Success, a lower-case
// message) builds its Target explicitly:
//
//   action::Target{.lifetime = &lifetime_, .loading = &state_.Loading, .stateName = &state_.StateName}
//       .withPlainOutcome(state_.Success)
//       .withMessage(state_.message)
struct Target {
  reactive::Lifetime* lifetime = nullptr;  // the owning store's: started actions die with it
  reactive::Observable<std::optional<bool>>* outcome = nullptr;
  reactive::Observable<bool>* loading = nullptr;
  reactive::Observable<std::string>* message = nullptr;
  reactive::Observable<std::string>* stateName = nullptr;
  reactive::Observable<std::optional<int>>* code = nullptr;
  // A plain-bool outcome has no "no outcome yet" value: it is never reset, a failure writes false
  // into it and a success leaves it as it was (such an object reports failures only).
  reactive::Observable<bool>* plainOutcome = nullptr;

  Target& withOutcome(reactive::Observable<std::optional<bool>>& property) {
    outcome = &property;
    return *this;
  }
  Target& withCode(reactive::Observable<std::optional<int>>& property) {
    code = &property;
    return *this;
  }
  Target& withPlainOutcome(reactive::Observable<bool>& property) {
    plainOutcome = &property;
    return *this;
  }
  Target& withMessage(reactive::Observable<std::string>& property) {
    message = &property;
    return *this;
  }
};

// What on() gives for an object that has no Success: it becomes a Target once its outcome is
// named (on(state_).withOutcome(state_.SuccessBuy)), so an action cannot forget to write it.
class TargetWithoutOutcome {
 public:
  explicit TargetWithoutOutcome(Target target) : target_(target) {}
  Target withOutcome(reactive::Observable<std::optional<bool>>& property) {
    return target_.withOutcome(property);
  }

 private:
  Target target_;
};

namespace detail {

template <class S>
concept HasSuccess = requires(S& s) { s.Success; };
template <class S>
concept HasCode = requires(S& s) { s.Code; };
template <class S>
concept HasLowerMessage = requires(S& s) { s.message; };

template <class S>
concept SuccessIsOptional = requires(S& s) {
  { s.Success } -> std::same_as<reactive::Observable<std::optional<bool>>&>;
};
template <class S>
concept CodeIsOptional = requires(S& s) {
  { s.Code } -> std::same_as<reactive::Observable<std::optional<int>>&>;
};

}  // namespace detail

// True when on() knows every outcome, message and code property of S.
template <class S>
concept KnownToOn = (!detail::HasSuccess<S> || detail::SuccessIsOptional<S>) &&
                    (!detail::HasCode<S> || detail::CodeIsOptional<S>) && !detail::HasLowerMessage<S>;

// The Target of a state object with the common properties. A property on() cannot write the
// common way stops the build, rather than being skipped: such an object builds its Target itself.
template <class State>
auto on(State& state) {
  static_assert(!detail::HasSuccess<State> || detail::SuccessIsOptional<State>,
                "action::on: this state object's Success is not an optional bool (a plain-bool outcome): "
                "build its action::Target explicitly, naming it with withPlainOutcome()");
  static_assert(!detail::HasLowerMessage<State>,
                "action::on: this state object spells its message property 'message': "
                "build its action::Target explicitly, naming it with withMessage()");
  static_assert(!detail::HasCode<State> || detail::CodeIsOptional<State>,
                "action::on: this state object's Code is not an optional int: "
                "build its action::Target explicitly");
  Target target;
  target.lifetime = &state.Lifetime();
  if constexpr (requires { state.Loading; }) target.loading = &state.Loading;
  if constexpr (requires { state.Message; }) target.message = &state.Message;
  if constexpr (requires { state.StateName; }) target.stateName = &state.StateName;
  if constexpr (detail::CodeIsOptional<State>) target.code = &state.Code;
  if constexpr (detail::HasSuccess<State>) {
    // (Guarded, so that a refused object reports only the assertion above.)
    if constexpr (detail::SuccessIsOptional<State>) target.outcome = &state.Success;
    return target;
  } else {
    return TargetWithoutOutcome(target);
  }
}

namespace detail {

void begin(const Target& target, const Options& options);
void succeed(const Target& target);
void fail(const Target& target, const std::string& message);
void refuse(const Target& target, const Options& options, const std::string& reason, const char* what);
void failWithTransportError(const Target& target, const Options& options, const HttpTransportExcepton& error,
                            const char* what);
void finish(const Target& target);
void logOtherFailure(const char* what, std::exception_ptr error);

}  // namespace detail

// Runs the skeleton. `call` makes the transport call and returns its task; `write` stores the
// record (the Ref the call gave back) into the data properties, in the order the action needs.
// Steps 1 to 5 run inside this call; the rest when the reply has arrived.
template <class Call, class Write>
async::Task<void> run(Target target, Options options, Call call, Write write, const char* what) {
  detail::begin(target, options);
  std::exception_ptr escaping;
  try {
    auto record = co_await call();
    if (const std::string* reason = options.resultCheck.refusal(record)) {
      detail::refuse(target, options, *reason, what);
    } else {
      // The outcome is written before the record, so a reaction sees both together in its next run.
      detail::succeed(target);
      write(record);
    }
  } catch (const HttpTransportExcepton& error) {
    detail::failWithTransportError(target, options, error, what);
  } catch (...) {
    switch (options.otherFailures) {
      case Failures::Logged:
        detail::logOtherFailure(what, std::current_exception());
        break;
      case Failures::Dropped:
        break;
      case Failures::Escape:
        escaping = std::current_exception();
        break;
    }
  }
  detail::finish(target);
  if (escaping) std::rethrow_exception(escaping);
}

// An action without data properties: only the outcome is written.
inline constexpr auto noData = [](const auto&) {};

// Starts an action whose caller does not wait for it; an escaping error goes to the log of
// unobserved errors. The action belongs to the store: if the store goes away first, the action is
// dropped where it waits and never writes into the state objects it had.
template <class Call, class Write>
void start(Target target, Options options, Call call, Write write, const char* what) {
  reactive::Lifetime& owner = *target.lifetime;
  async::spawn(owner, run(target, std::move(options), std::move(call), std::move(write), what), what);
}

}  // namespace ff::action
