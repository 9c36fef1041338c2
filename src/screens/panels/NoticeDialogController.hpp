#pragma once

#include "screens/panels/SimpleDialogController.hpp"

namespace ff {

// A short fixed text the settings panel shows on request (the terms of use, the privacy notice),
// closed by OK or a tap on the backdrop; its body ("Notice_Dialog_BG") takes taps.
class NoticeDialogController final : public SimpleDialogController {
 public:
  static constexpr std::string_view kTypeName = "NoticeDialogController";

 protected:
  std::string_view innerImageName() const override { return "Notice_Dialog_BG"; }
};

}  // namespace ff
