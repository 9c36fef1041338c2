/*
 * Shows a failure text in a dialog object that the calling screen passes in. The static entry
 * skips empty messages, activates the object and hands the text to the controller found on it,
 * which writes it into its content text.
 */
#include "screens/panels/ErrorDialogController.hpp"

#include "models/Config.hpp"
#include "log/Log.hpp"
#include "engine/GameObject.hpp"
#include "screens/Widgets.hpp"

namespace ff {

void ErrorDialogController::GetMessageError(const std::string& message) {
  log::debug(message);
  log::debugf("errorResponse error* {}", message);
  // The text is looked up at the first message and its handle reused afterwards.
  if (!content_) content_ = screens::requireChild<engine::Text>(gameObject(), "Content", "Content");
  content_->setText(message);
}

void ErrorDialogController::ShowDialogError(const engine::Handle<engine::GameObject>& dialogError,
                                            const std::string& message) {
  if (message.empty()) return;
  engine::GameObject* dialog = dialogError.get();
  // The message goes into the log here, so it is not lost when it cannot be shown.
  if (dialog == nullptr) {
    log::errorf("{}: no error dialog for: {}", Config::NAME_FUNCTION_MESSAGE_ERROR, message);
    return;
  }
  dialog->setActive(true);
  auto* controller = dialog->getComponent<ErrorDialogController>();
  if (controller == nullptr) {
    log::errorf("{}: {} has no ErrorDialogController", Config::NAME_FUNCTION_MESSAGE_ERROR, dialog->path());
    return;
  }
  controller->GetMessageError(message);
}

}  // namespace ff
