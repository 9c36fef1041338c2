#pragma once

#include <memory>

namespace ff {

// Records are held by shared reference, lists as Ref<std::vector<Ref<T>>>; absent is null.
template <class T>
using Ref = std::shared_ptr<T>;

}  // namespace ff
