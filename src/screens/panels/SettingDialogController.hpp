#pragma once

#include "engine/Handle.hpp"
#include "engine/Image.hpp"
#include "engine/Slider.hpp"
#include "screens/ClickSubscriptions.hpp"
#include "screens/OutcomeReaction.hpp"
#include "screens/panels/DialogController.hpp"

namespace ff {

class AudioManager;
class ChangeButtonSprite;
class SignOutStore;

// The settings panel: one template that the home screen and the combat screen's pause dialog
// carry. Its sliders set the music and effects volumes, which take effect at once through the
// scene's AudioManager, and the graphics quality; all three are stored as preferences. "Logout"
// closes the panel and tells the server that the player signs out; the server's "logout" push
// then ends the sign-in. "Term" and "Policy" show the game's terms of use and privacy text.
//
// The panel has closed by the time a sign-out fails, so its busy indicator and its error dialog
// are those of the screen that carries it, lent through carry() when that screen becomes active.
class SettingDialogController final : public DialogController {
 public:
  static constexpr std::string_view kTypeName = "SettingDialogController";

  SettingDialogController() : DialogController(Panel::Setting) {}

  void inject(Container& container);
  void declareRefs(engine::RefBinder& refs) override;

  // Where the panel shows a sign-out under way and a failed one.
  void carry(const screens::OutcomeView& outcome) { outcome_ = outcome; }

  // The buttons' handlers.
  void Logout();
  void Term();
  void Policy();

 protected:
  void onEnable() override;
  void onDestroy() override;

 private:
  void connectSliders();
  void watchSignOut();

  SignOutStore* signOutStore_ = nullptr;

  // Set in the template.
  engine::Handle<engine::Slider> musicVolume_;
  engine::Handle<engine::Slider> SFXVolume_;
  engine::Handle<engine::Slider> graphicQuality_;
  engine::Handle<engine::Image> body_;               // "Setting_BG"
  engine::Handle<ChangeButtonSprite> logout_;        // "Logout"
  engine::Handle<ChangeButtonSprite> term_;          // "Term"
  engine::Handle<ChangeButtonSprite> policy_;        // "Policy"
  engine::Handle<engine::GameObject> termDialog_;    // "TermDialog"
  engine::Handle<engine::GameObject> policyDialog_;  // "PolicyDialog"

  // Found when the panel first becomes active; none on a screen without music.
  engine::Handle<AudioManager> audio_;
  screens::OutcomeView outcome_;
  bool resolved_ = false;
  bool watching_ = false;  // the reaction "signOut" exists
  ClickSubscriptions clicks_;
};

}  // namespace ff
