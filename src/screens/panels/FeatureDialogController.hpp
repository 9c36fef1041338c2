#pragma once

#include "screens/panels/SimpleDialogController.hpp"

namespace ff {

// The feature dialog, for what is not available yet: a fixed text, closed by OK or the backdrop.
class FeatureDialogController final : public SimpleDialogController {
 public:
  static constexpr std::string_view kTypeName = "FeatureDialogController";

 protected:
  std::string_view innerImageName() const override { return "Feature_Dialog_BG"; }
};

}  // namespace ff
