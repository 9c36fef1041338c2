#pragma once

#include "stores/Container.hpp"
#include "engine/Behaviour.hpp"
#include "engine/Button.hpp"
#include "engine/Handle.hpp"
#include "screens/ClickSubscriptions.hpp"
#include "screens/OutcomeReaction.hpp"

namespace ff {

class SignOutStore;

// The combat screen's pause dialog: continue (or restart, which only goes on too), the settings
// panel it carries, back to the home screen, and a sign-out after a confirmation. A sign-out that
// the server accepted leaves the screen through the server's "logout" push; a failed one shows
// the dialog's error dialog.
//
// The confirmation's "Button_Yes" and "Button_No" are connected once, the first time it opens, so
// one tap on "Button_Yes" starts one sign-out however often the confirmation was opened.
class PauseDialogController final : public engine::Behaviour {
 public:
  static constexpr std::string_view kTypeName = "PauseDialogController";

  void inject(Container& container);
  void declareRefs(engine::RefBinder& refs) override;
  bool wantsUpdate() const override { return false; }

  // The buttons' handlers.
  void OnLogout();
  void HandleLogout();
  void DiscardLogout();
  void OnSetting();
  void OnBackToHome();
  void OnContinue();
  void OnRestartMatch();

 protected:
  void onEnable() override;
  void onDestroy() override;

 private:
  void watchSignOut();

  SignOutStore* signOutStore_ = nullptr;

  // Set in the template.
  engine::Handle<engine::Button> buttonLogout_;
  engine::Handle<engine::Button> buttonContinue_;
  engine::Handle<engine::Button> buttonRestartMatch_;
  engine::Handle<engine::Button> buttonSetting_;
  engine::Handle<engine::Button> buttonBackToHome_;
  engine::Handle<engine::GameObject> Setting_;
  engine::Handle<engine::GameObject> DialogLogout_;
  engine::Handle<engine::GameObject> loading_;
  engine::Handle<engine::GameObject> dialogError_;

  bool resolved_ = false;
  bool confirmationConnected_ = false;  // "Button_Yes" and "Button_No" of DialogLogout
  bool watching_ = false;               // the reaction "signOut" exists
  ClickSubscriptions clicks_;
};

}  // namespace ff
