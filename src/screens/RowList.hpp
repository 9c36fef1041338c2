#pragma once

#include "engine/GameObject.hpp"
#include "engine/Handle.hpp"

#include <cstddef>
#include <vector>

namespace ff::screens {

// The rows a list controller built from a row template, in the order it added them. Each row is a
// copy of the (hidden) template appended to the list's container, so the rows are the container's
// visible direct children in the order of the list they were built from. Clearing hides the rows
// at once, so neither the container's layout nor a look at the screen later in the same frame
// shows them, and destroys them at the end of the frame.
class RowList {
 public:
  // A visible copy of `rowTemplate`, appended to `content`.
  engine::GameObject& add(const engine::GameObject& rowTemplate, engine::GameObject& content);
  void clear();
  std::size_t size() const { return rows_.size(); }

 private:
  std::vector<engine::Handle<engine::GameObject>> rows_;
};

}  // namespace ff::screens
