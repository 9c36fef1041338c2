#include "app/GameComponents.hpp"

#include "app/StoreComponent.hpp"
#include "app/SyncContext.hpp"
#include "engine/Engine.hpp"
#include "net/HttpTransport.hpp"
#include "screens/LoginController.hpp"
#include "stores/LoginStore.hpp"
#include "stores/SoundStore.hpp"
#include "widgets/AudioManager.hpp"
#include "widgets/BarControl.hpp"
#include "widgets/BlockDoubleClick.hpp"
#include "widgets/ChangeButtonSprite.hpp"
#include "widgets/FadeEffect.hpp"
#include "widgets/LoadingBar.hpp"
#include "widgets/SoundButton.hpp"
#include "widgets/effrota.hpp"

namespace ff {

void GameComponents::registerAll(engine::ComponentRegistry& registry, Container& container) {
  // The game's own widgets and audio.
  add<AudioManager>(registry, container, "AudioManager");
  add<ChangeButtonSprite>(registry, container, "ChangeButtonSprite");
  add<LoadingBar>(registry, container, "LoadingBar");
  add<BarControl>(registry, container, "BarControl");
  add<FadeEffect>(registry, container, "FadeEffect");
  add<SoundButton>(registry, container, "SoundButton");
  add<effrota>(registry, container, "effrota");
  add<BlockDoubleClick>(registry, container, "BlockDoubleClick");

  // The main-thread dispatcher's object.
  add<SyncContext>(registry, container, "SyncContext");

  // Stores, on the store host or on a screen object. Each gets the one transport.
  registry.addFactory("LoginStore", [&container]() -> std::unique_ptr<engine::Component> {
    return std::make_unique<StoreComponent<LoginStore>>(
        std::make_unique<LoginStore>(container.get<HttpTransport>(), container.get<engine::Engine>().prefs()));
  });
  add<SoundStore>(registry, container, "SoundStore");

  // Screens.
  add<LoginController>(registry, container, "LoginController");
}

}  // namespace ff
