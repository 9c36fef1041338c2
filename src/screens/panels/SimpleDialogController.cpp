#include "screens/panels/SimpleDialogController.hpp"

#include "engine/Engine.hpp"
#include "engine/GameObject.hpp"
#include "engine/Image.hpp"
#include "engine/RefBinder.hpp"
#include "screens/Widgets.hpp"

namespace ff {

void SimpleDialogController::declareRefs(engine::RefBinder& refs) { refs.bind("buttonOk", buttonOk_); }

void SimpleDialogController::onEnable() {
  if (resolved_) return;
  resolved_ = true;
  // The body must take taps, or a tap on the text would close the dialog.
  engine::Handle<engine::Image> body = screens::requireChild<engine::Image>(gameObject(), innerImageName(), "body");
  body->setTakesClicks(true);
  clicks_.add(buttonOk_, [this] { hide(); });
  // Enter presses OK; Escape taps the backdrop.
  if (scene().hasEngine()) {
    engine::KeyTargets& keys = scene().engine().input().keyTargets();
    keys.bind(engine::KeyCommand::Submit, gameObject(), buttonOk_->gameObject(), lifetime());
    keys.bind(engine::KeyCommand::Back, gameObject(), gameObject(), lifetime());
  }
}

void SimpleDialogController::onDestroy() { clicks_.clear(); }

void SimpleDialogController::onPointerClick(const engine::PointerEvent&) {
  if (gameObject().getComponent<engine::Image>() != nullptr) hide();
}

void SimpleDialogController::hide() { gameObject().setActive(false); }

}  // namespace ff
