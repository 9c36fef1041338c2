/*
 * Logs errors that escape tasks nobody awaits, both detached ones and those spawn() watches; a
 * null error writes nothing.
 */
#include "async/Task.hpp"

#include "log/Describe.hpp"
#include "log/Log.hpp"
#include "reactive/Reaction.hpp"

namespace ff::async {

void logUnobserved(const std::string& what, std::exception_ptr error) {
  if (error) log::errorf("Unobserved task error in {}: {}", what, log::describe(error));
}

void detail::PromiseBase::reportDetachedError() const { logUnobserved(what_, error_); }

}  // namespace ff::async
