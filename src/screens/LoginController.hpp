#pragma once

#include "engine/AudioSource.hpp"
#include "engine/Behaviour.hpp"
#include "engine/Handle.hpp"
#include "engine/InputField.hpp"
#include "engine/Listeners.hpp"
#include "engine/VideoPlayer.hpp"

#include <optional>
#include <vector>

namespace ff {

class ChangeButtonSprite;
class LoginStore;
struct LoginState;

// The login screen (scene 0): the player types a user name and a password and signs in with the
// LoginStore on the screen's own object. Success goes on to "LoadingScene"; a refusal shows the
// `invalidate` panel, a server that cannot be reached the `errorNetwork` panel, whose retry
// button signs in again with the fields as they are. Nothing is disabled while a sign-in waits:
// a second tap starts a second sign-in. Enter taps "Login_Button", or the open panel's
// "Button_Try_Again".
class LoginController final : public engine::Behaviour {
 public:
  static constexpr std::string_view kTypeName = "LoginController";

  void declareRefs(engine::RefBinder& refs) override;
  bool wantsUpdate() const override { return false; }

  void OnLogin();
  void HideInvalidate();
  void HideConnectError();

 protected:
  void onEnable() override;
  void onDestroy() override;

 private:
  // Which panel the current failed outcome showed: clearing Message after it runs the reaction
  // again with an empty text, and that run must not add the other panel.
  enum class Shown { None, Invalidate, Network };

  void resolve();
  void subscribe(ChangeButtonSprite& button, void (LoginController::*handler)());
  void onLoginState();

  LoginStore* loginStore_ = nullptr;
  const LoginState* loginState_ = nullptr;
  engine::Handle<engine::InputField> userNameInput_;  // "UF_Input"
  engine::Handle<engine::InputField> passwordInput_;  // "PF_Input"
  engine::Handle<engine::AudioSource> soundBackground_;  // "Sound_BG"
  engine::Handle<engine::VideoPlayer> videoBackground_;  // "Video_BG"
  engine::Handle<ChangeButtonSprite> loginButton_;      // "Login_Button"
  engine::Handle<engine::GameObject> invalidate_;
  engine::Handle<engine::GameObject> errorNetwork_;
  engine::Handle<ChangeButtonSprite> invalidateTryAgain_;    // "Button_Try_Again" in invalidate
  engine::Handle<ChangeButtonSprite> errorNetworkTryAgain_;  // "Button_Try_Again" in errorNetwork
  std::vector<std::pair<engine::Handle<ChangeButtonSprite>, engine::ListenerId>> subscriptions_;
  Shown shown_ = Shown::None;
  bool resolved_ = false;
};

}  // namespace ff
