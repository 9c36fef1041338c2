#pragma once

#include "engine/Behaviour.hpp"

#include <string_view>

namespace ff {

// Marks the inventory's detail panel; the inventory panel itself drives everything in it.
class DetailInventoryDialogController final : public engine::Behaviour {
 public:
  static constexpr std::string_view kTypeName = "DetailInventoryDialogController";

  bool wantsUpdate() const override { return false; }
};

}  // namespace ff
