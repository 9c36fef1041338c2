/*
 * Ties a click listener to the time the component is active: enabling finds the scene's audio
 * manager and registers the listener, and disabling removes it by its stored id.
 */
#include "widgets/SoundButton.hpp"

#include "engine/Button.hpp"
#include "engine/GameObject.hpp"
#include "widgets/AudioManager.hpp"

namespace ff {

void SoundButton::onEnable() {
  AudioManager* manager = AudioManager::inScene(scene());
  if (manager == nullptr) return;
  audioManager = manager->gameObject().handleOf(manager);
  auto* button = gameObject().getComponent<engine::Button>();
  if (button == nullptr || listener_) return;
  // The lambda copies the handle and resolves it at each click, so a null result plays nothing.
  listener_ = button->addListener([manager = audioManager] {
    if (AudioManager* m = manager.get()) m->PlaySFXSource(m->soundButton);
  });
}

void SoundButton::onDisable() {
  // One listener while active, however often the object is shown and hidden.
  if (!listener_) return;
  if (auto* button = gameObject().getComponent<engine::Button>()) button->removeListener(*listener_);
  listener_.reset();
}

}  // namespace ff
