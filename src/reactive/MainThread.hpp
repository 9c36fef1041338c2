#pragma once

#include <cassert>

namespace ff::reactive {

// True on the thread that first touched the reactive core (the main thread); the core and
// everything built on it is single-threaded, and debug builds check it on every property access.
bool onMainThread();

}  // namespace ff::reactive

#ifdef NDEBUG
#define FF_ASSERT_MAIN_THREAD() ((void)0)
#else
#define FF_ASSERT_MAIN_THREAD() assert(::ff::reactive::onMainThread() && "reactive state touched off the main thread")
#endif
