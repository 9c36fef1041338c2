#include "screens/panels/SettingDialogController.hpp"

#include "async/Spawn.hpp"
#include "engine/Engine.hpp"
#include "engine/GameObject.hpp"
#include "engine/RefBinder.hpp"
#include "engine/Scene.hpp"
#include "log/Log.hpp"
#include "models/Config.hpp"
#include "reactive/Reaction.hpp"
#include "screens/panels/ErrorDialogController.hpp"
#include "stores/SignOutStore.hpp"
#include "widgets/AudioManager.hpp"
#include "widgets/ChangeButtonSprite.hpp"

namespace ff {

void SettingDialogController::inject(Container& container) {
  DialogController::inject(container);
  signOutStore_ = &container.get<SignOutStore>();
}

void SettingDialogController::declareRefs(engine::RefBinder& refs) {
  DialogController::declareRefs(refs);
  refs.bind("musicVolume", musicVolume_);
  refs.bind("SFXVolume", SFXVolume_);
  refs.bind("graphicQuality", graphicQuality_);
  refs.bind("Setting_BG", body_);
  refs.bind("Logout", logout_);
  refs.bind("Term", term_);
  refs.bind("Policy", policy_);
  refs.bind("TermDialog", termDialog_);
  refs.bind("PolicyDialog", policyDialog_);
}

void SettingDialogController::onEnable() {
  DialogController::onEnable();  // the close button and the backdrop
  if (resolved_) return;
  resolved_ = true;
  if (AudioManager* audio = AudioManager::inScene(scene())) audio_ = audio->gameObject().handleOf(audio);
  // The body takes taps, so that a tap on it does not reach the backdrop, which closes the panel.
  body_->setTakesClicks(true);
  clicks_.add(logout_, [this] { Logout(); });
  clicks_.add(term_, [this] { Term(); });
  clicks_.add(policy_, [this] { Policy(); });
  connectSliders();
}

void SettingDialogController::onDestroy() {
  clicks_.clear();
  DialogController::onDestroy();
}

void SettingDialogController::connectSliders() {
  engine::Preferences& prefs = scene().engine().prefs();
  // The stored values first, with no handler connected yet, so that showing them writes nothing.
  musicVolume_->setValue(prefs.getFloat(Config::MUSIC_VOLUME, 1));
  SFXVolume_->setValue(prefs.getFloat(Config::SFX_VOLUME, 1));
  graphicQuality_->setValue(prefs.getFloat(Config::GRAPIC_QUALITY, 1));

  // The sliders are children of the panel and go with it, so their handlers never outlive it.
  musicVolume_->onValueChanged.add([this, &prefs](float volume) {
    prefs.setFloat(Config::MUSIC_VOLUME, volume);
    if (AudioManager* audio = audio_.get()) audio->ChangeVolumeMusic(volume);
  });
  SFXVolume_->onValueChanged.add([this, &prefs](float volume) {
    prefs.setFloat(Config::SFX_VOLUME, volume);
    if (AudioManager* audio = audio_.get()) audio->ChangeVolumeSFX(volume);
  });
  // Stored only: the game follows the stored quality wherever it draws.
  graphicQuality_->onValueChanged.add([&prefs](float quality) { prefs.setFloat(Config::GRAPIC_QUALITY, quality); });
}

void SettingDialogController::Logout() {
  // The panel closes at once, here and on a screen that opened it without the home flags.
  CloseDialog();
  // The sign-out belongs to the store, not to this panel: the "logout" push it brings may leave the
  // screen before the reply arrives, and the reply must still clear Loading.
  async::spawn(signOutStore_->State.Lifetime(), signOutStore_->signOut(), "SignOutStore.signOut");
  watchSignOut();
}

void SettingDialogController::watchSignOut() {
  // Once, however often the player signs out from this panel: one failure shows one dialog.
  if (watching_) return;
  watching_ = true;
  const SignOutState& state = signOutStore_->State;
  reactive::reaction(
      state.Lifetime(), lifetime(),
      [this, &state] {
        if (engine::GameObject* loading = outcome_.loading.get()) loading->setActive(state.Loading.get());
        const std::optional<bool> outcome = state.Success.get();
        if (!outcome) return;
        if (*outcome) {
          // The server has been told; its "logout" push does the rest.
          signOutStore_->forgetSignOut();
          return;
        }
        const std::string& message = state.Message.get();
        if (message.empty()) return;
        log::debug("dialogError" + message);
        ErrorDialogController::ShowDialogError(outcome_.dialogError, message);
        signOutStore_->clearFailureText();
      },
      nullptr, "signOut");
}

void SettingDialogController::Term() { termDialog_->setActive(true); }

void SettingDialogController::Policy() { policyDialog_->setActive(true); }

}  // namespace ff
