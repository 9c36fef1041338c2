#pragma once

#include "screens/panels/SimpleDialogController.hpp"

namespace ff {

// The success dialog: a fixed text, closed by OK or the backdrop.
class SuccessDialogController final : public SimpleDialogController {
 public:
  static constexpr std::string_view kTypeName = "SuccessDialogController";

 protected:
  std::string_view innerImageName() const override { return "Success_Dialog_BG"; }
};

}  // namespace ff
