/*
 * Turns a captured exception into text by rethrowing it and letting the catch clauses sort it.
 */
#include "log/Describe.hpp"

namespace ff::log {

std::string describe(std::exception_ptr error) {
  if (!error) return "no error";
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown error";
  }
}

}  // namespace ff::log
