#include "screens/panels/PauseDialogController.hpp"

#include "async/Spawn.hpp"
#include "engine/Engine.hpp"
#include "engine/GameObject.hpp"
#include "engine/RefBinder.hpp"
#include "engine/Scene.hpp"
#include "screens/Widgets.hpp"
#include "screens/panels/SettingDialogController.hpp"
#include "stores/SignOutStore.hpp"

namespace ff {

void PauseDialogController::inject(Container& container) { signOutStore_ = &container.get<SignOutStore>(); }

void PauseDialogController::declareRefs(engine::RefBinder& refs) {
  refs.bind("buttonLogout", buttonLogout_);
  refs.bind("buttonContinue", buttonContinue_);
  refs.bind("buttonRestartMatch", buttonRestartMatch_);
  refs.bind("buttonSetting", buttonSetting_);
  refs.bind("buttonBackToHome", buttonBackToHome_);
  refs.bind("Setting", Setting_);
  refs.bind("DialogLogout", DialogLogout_);
  refs.bind("loading", loading_);
  refs.bind("dialogError", dialogError_);
}

void PauseDialogController::onEnable() {
  if (resolved_) return;
  resolved_ = true;
  clicks_.add(buttonLogout_, [this] { OnLogout(); });
  clicks_.add(buttonContinue_, [this] { OnContinue(); });
  clicks_.add(buttonRestartMatch_, [this] { OnRestartMatch(); });
  clicks_.add(buttonBackToHome_, [this] { OnBackToHome(); });
  clicks_.add(buttonSetting_, [this] { OnSetting(); });
  // The settings panel closes itself before a sign-out it started can fail: it shows the failure
  // with this dialog's busy indicator and error dialog.
  screens::requireComponent<SettingDialogController>(*Setting_, "Setting")->carry({loading_, dialogError_});
}

void PauseDialogController::onDestroy() { clicks_.clear(); }

void PauseDialogController::OnContinue() { gameObject().setActive(false); }

// The match simply goes on.
void PauseDialogController::OnRestartMatch() { gameObject().setActive(false); }

void PauseDialogController::OnBackToHome() { scene().engine().scenes().load("HomeScene"); }

void PauseDialogController::OnSetting() { Setting_->setActive(true); }

void PauseDialogController::OnLogout() {
  DialogLogout_->setActive(true);
  if (confirmationConnected_) return;
  confirmationConnected_ = true;
  clicks_.add(screens::requireChild<engine::Button>(*DialogLogout_, "Button_Yes", "DialogLogout"),
              [this] { HandleLogout(); });
  clicks_.add(screens::requireChild<engine::Button>(*DialogLogout_, "Button_No", "DialogLogout"),
              [this] { DiscardLogout(); });
}

void PauseDialogController::DiscardLogout() { DialogLogout_->setActive(false); }

void PauseDialogController::HandleLogout() {
  // The sign-out belongs to the store: the "logout" push may leave the screen before the reply.
  async::spawn(signOutStore_->State.Lifetime(), signOutStore_->signOut(), "SignOutStore.signOut");
  watchSignOut();
}

void PauseDialogController::watchSignOut() {
  if (watching_) return;
  watching_ = true;
  // A success is forgotten (the push does the rest); a failure shows the error dialog and empties
  // the message.
  screens::watchOutcome(*signOutStore_, lifetime(), {loading_, dialogError_}, "signOut",
                        [this] { signOutStore_->forgetSignOut(); });
}

}  // namespace ff
