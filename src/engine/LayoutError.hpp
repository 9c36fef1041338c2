#pragma once

#include <stdexcept>

namespace ff::engine {

// A layout or template that cannot be built: bad JSON, an unknown component, a wrong setting, or
// controller references that do not resolve. The text names the file, the object and the field.
class LayoutError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace ff::engine
