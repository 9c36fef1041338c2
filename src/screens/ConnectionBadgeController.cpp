/*
 * Ties one screen to the connection state through two reactions: one mirrors the reconnecting flag
 * onto the badge, the other replays the configured push commands when the recovery counter moves.
 * Both are created on the first enable only, which needs the injected store and handler, the
 * settings and the badge already in place.
 */
#include "screens/ConnectionBadgeController.hpp"

#include "engine/GameObject.hpp"
#include "engine/RefBinder.hpp"
#include "engine/Scene.hpp"
#include "engine/Settings.hpp"
#include "log/Log.hpp"
#include "net/MqttTransportHandler.hpp"
#include "reactive/Reaction.hpp"
#include "stores/ConnectionStore.hpp"

#include <fmt/format.h>

#include <stdexcept>

namespace ff {

void ConnectionBadgeController::inject(Container& container) {
  connectionStore_ = &container.get<ConnectionStore>();
  pushHandler_ = &container.get<MqttTransportHandler>();
}

void ConnectionBadgeController::configure(const engine::Settings& settings) { reload_ = settings.texts("reload"); }

void ConnectionBadgeController::declareRefs(engine::RefBinder& refs) { refs.bind("badge", badge_); }

void ConnectionBadgeController::onEnable() {
  if (started_) return;
  started_ = true;
  // Checked before any reaction exists, so an unknown name fails as the screen opens, not at the
  // first recovery.
  for (const std::string& command : reload_) {
    if (!pushHandler_->hasCommand(command)) {
      throw std::runtime_error(fmt::format("{}: {}: reload names \"{}\", which is no push command", scene().name(),
                                           gameObject().path(), command));
    }
  }
  const ConnectionState& state = connectionStore_->State;
  // A recovery before this screen opened is not this screen's: it read its data as it opened.
  recoveriesSeen_ = state.Recoveries.peek();
  // The body also runs once right here, so the badge starts out matching the current flag.
  reactive::reaction(
      state.Lifetime(), lifetime(), [this, &state] { badge_->setActive(state.Reconnecting.get()); }, nullptr,
      "connectionBadge");
  reactive::reaction(
      state.Lifetime(), lifetime(),
      [this, &state] {
        // Recoveries within one frame are one: the data is read once for them.
        const int recoveries = state.Recoveries.get();
        // The creating run finds the count peeked above and sends nothing. If the count then goes
        // from 2 to 4 before a flush, one run sees 4 and sends each command once.
        if (recoveries == recoveriesSeen_) return;
        recoveriesSeen_ = recoveries;
        log::debugf("{}: connected again, reading the screen's data again", scene().name());
        for (const std::string& command : reload_) pushHandler_->DispatchMethod(command, "");
      },
      nullptr, "connectionRecovery");
}

}  // namespace ff
