#include "screens/LoginController.hpp"

#include "models/Config.hpp"
#include "stores/StoreComponent.hpp"
#include "async/Spawn.hpp"
#include "engine/Engine.hpp"
#include "engine/GameObject.hpp"
#include "engine/RefBinder.hpp"
#include "engine/Scene.hpp"
#include "reactive/Reaction.hpp"
#include "screens/Widgets.hpp"
#include "stores/LoginStore.hpp"
#include "widgets/ChangeButtonSprite.hpp"

#include <stdexcept>

namespace ff {

void LoginController::declareRefs(engine::RefBinder& refs) {
  refs.bind("invalidate", invalidate_);
  refs.bind("errorNetwork", errorNetwork_);
}

void LoginController::onEnable() {
  // A later activation must not subscribe again, or one tap would run its handler twice. The flag
  // is set after resolve() returns, so a setup that threw is not taken as done.
  if (resolved_) return;
  resolve();
  resolved_ = true;

  soundBackground_->play();
  videoBackground_->play();
  userNameInput_->setText(scene().engine().prefs().getString(Config::USER_USERNAME, ""));

  subscribe(*loginButton_, &LoginController::OnLogin);
  subscribe(*invalidateTryAgain_, &LoginController::HideInvalidate);
  subscribe(*errorNetworkTryAgain_, &LoginController::HideConnectError);
  // Enter taps the sign-in button, or the retry button of a failure panel while one is open.
  engine::KeyTargets& keys = scene().engine().input().keyTargets();
  keys.bind(engine::KeyCommand::Submit, gameObject(), loginButton_->gameObject(), lifetime());
  keys.bind(engine::KeyCommand::Submit, *invalidate_, invalidateTryAgain_->gameObject(), lifetime());
  keys.bind(engine::KeyCommand::Submit, *errorNetwork_, errorNetworkTryAgain_->gameObject(), lifetime());

  // Registered on the state's lifetime and on this controller's, so it never runs after the
  // screen's widgets are gone. The screen shows nothing for an error inside it; with no handler
  // the reactive core logs the error with the reaction's name.
  reactive::reaction(loginState_->Lifetime(), lifetime(), [this] { onLoginState(); }, nullptr, "LoginState");
}

void LoginController::resolve() {
  engine::GameObject& self = gameObject();
  loginStore_ = storeOn<LoginStore>(self);
  if (loginStore_ == nullptr) {
    throw std::runtime_error(scene().name() + ": " + self.path() + " has no LoginStore for loginStore");
  }
  loginState_ = &loginStore_->State;
  passwordInput_ = screens::requireChild<engine::InputField>(self, "PF_Input", "passwordInput");
  userNameInput_ = screens::requireChild<engine::InputField>(self, "UF_Input", "userNameInput");
  soundBackground_ = screens::requireChild<engine::AudioSource>(self, "Sound_BG", "soundBackground");
  videoBackground_ = screens::requireChild<engine::VideoPlayer>(self, "Video_BG", "videoBackground");
  loginButton_ = screens::requireChild<ChangeButtonSprite>(self, "Login_Button", "loginButton");
  invalidateTryAgain_ =
      screens::requireChild<ChangeButtonSprite>(*invalidate_, "Button_Try_Again", "invalidate Button_Try_Again");
  errorNetworkTryAgain_ =
      screens::requireChild<ChangeButtonSprite>(*errorNetwork_, "Button_Try_Again", "errorNetwork Button_Try_Again");
}

// The listener captures a bare this, so its id is kept beside the button's handle for onDestroy to
// remove.
void LoginController::subscribe(ChangeButtonSprite& button, void (LoginController::*handler)()) {
  const engine::ListenerId id = button.OnClick.add([this, handler] { (this->*handler)(); });
  subscriptions_.emplace_back(button.gameObject().handleOf(&button), id);
}

void LoginController::onDestroy() {
  // The buttons are objects of this screen too; their handlers must not outlive this controller.
  for (auto& [button, id] : subscriptions_) {
    // The handle gives null when the button has gone first, and then there is no listener left to
    // remove.
    if (ChangeButtonSprite* b = button.get()) b->OnClick.remove(id);
  }
  subscriptions_.clear();
}

void LoginController::onLoginState() {
  const std::optional<bool> success = loginState_->Success.get();
  // No outcome yet. Forgetting the last panel here lets a later refusal with an empty text open
  // the invalidate panel, even after a network failure.
  if (!success) {
    shown_ = Shown::None;
    return;
  }
  if (*success) {
    shown_ = Shown::None;
    scene().engine().scenes().load("LoadingScene");
    return;
  }
  const std::string message = loginState_->Message.get();
  if (message == Config::NETWORK_ERROR) {
    loginStore_->clearFailureText();
    shown_ = Shown::Network;
    errorNetwork_->setActive(true);
    return;
  }
  // After a network failure the text is cleared and this runs again with "" and Network, so it
  // stops here. With "" and None it goes on and opens the invalidate panel.
  if (message.empty() && shown_ == Shown::Network) return;
  if (message == Config::ERROR) loginStore_->clearFailureText();
  shown_ = Shown::Invalidate;
  invalidate_->setActive(true);
}

void LoginController::OnLogin() {
  // The store is null until resolve() has run, and this method is public.
  if (loginStore_ == nullptr) return;
  // Waits for the sign-in on this controller's lifetime: leaving the screen ends the wait.
  async::spawn(lifetime(), loginStore_->Login(userNameInput_->text(), passwordInput_->text()), "LoginController.OnLogin");
}

void LoginController::HideInvalidate() {
  invalidate_->setActive(false);
  invalidateTryAgain_->setNormal();
}

void LoginController::HideConnectError() {
  errorNetwork_->setActive(false);
  errorNetworkTryAgain_->setNormal();
  OnLogin();
}

}  // namespace ff
