#pragma once

#include "async/Task.hpp"
#include "reactive/Lifetime.hpp"

namespace ff::async {

// Runs `task` as long as `owner` lives: when the owner ends first (a controller's object is
// destroyed), the coroutine is destroyed where it waits and never resumes. An error that escapes
// the task is logged like a detached task's.
void spawn(reactive::Lifetime& owner, Task<void> task, std::string what);

}  // namespace ff::async
