#pragma once

#include <exception>
#include <string>

namespace ff::log {

// Text of an exception for log lines: its what() or "unknown error".
std::string describe(std::exception_ptr error);

}  // namespace ff::log
