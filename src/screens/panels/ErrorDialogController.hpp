#pragma once

#include "engine/Handle.hpp"
#include "engine/Text.hpp"
#include "screens/panels/SimpleDialogController.hpp"

#include <string>

namespace ff {

// The error dialog every screen carries: it shows one failure text in "Content".
class ErrorDialogController final : public SimpleDialogController {
 public:
  static constexpr std::string_view kTypeName = "ErrorDialogController";

  // Puts `message` into the dialog.
  void GetMessageError(const std::string& message);

  // The pattern of every controller's ShowDialogError: an empty message shows nothing; otherwise
  // the dialog object is made visible and handed the message.
  static void ShowDialogError(const engine::Handle<engine::GameObject>& dialogError, const std::string& message);

 protected:
  std::string_view innerImageName() const override { return "Error_Dialog_BG"; }

 private:
  engine::Handle<engine::Text> content_;
};

}  // namespace ff
