#include "async/Task.hpp"

#include "async/Log.hpp"

namespace ff::async::detail {

void PromiseBase::reportDetachedError() const {
  if (!error_) return;
  try {
    std::rethrow_exception(error_);
  } catch (const std::exception& e) {
    log::errorf("Unobserved task error in {}: {}", what_, e.what());
  } catch (...) {
    log::errorf("Unobserved task error in {}: unknown error", what_);
  }
}

}  // namespace ff::async::detail
