#include "stores/ConnectionStore.hpp"

#include "async/Executor.hpp"
#include "async/Spawn.hpp"
#include "log/Log.hpp"

namespace ff {

ConnectionStore::ConnectionStore(HttpTransport& http, std::function<double()> random)
    : http_(http), backoff_(std::move(random)) {}

void ConnectionStore::requestEnded(HttpTransport::Reach reach) {
  if (reach == HttpTransport::Reach::Unreachable) {
    state_.RequestsFailing = true;
    startProbe();
  } else {
    state_.RequestsFailing = false;
    backoff_.reset();
  }
  settle(Recovery::Counted);
}

void ConnectionStore::pushChanged(MqttTransport::Link link) {
  state_.PushDown = link == MqttTransport::Link::Lost;
  settle(link == MqttTransport::Link::Closed ? Recovery::NotCounted : Recovery::Counted);
}

void ConnectionStore::settle(Recovery recovery) {
  const bool down = state_.RequestsFailing.peek() || state_.PushDown.peek();
  if (down == state_.Reconnecting.peek()) return;
  state_.Reconnecting = down;
  log::debugf("ConnectionStore: {}", down ? "reconnecting" : "connected again");
  if (!down && recovery == Recovery::Counted) state_.Recoveries = state_.Recoveries.peek() + 1;
}

void ConnectionStore::startProbe() {
  if (probing_) return;
  probing_ = true;
  // The loop is never ended from outside while it runs: the answer that ends the failures may be
  // its own probe's, reported from inside it. It looks at the state after every wait instead.
  auto loop = [](ConnectionStore* self) -> async::Task<void> {
    while (self->state_.RequestsFailing.peek()) {
      co_await async::delay(self->backoff_.next());
      if (!self->state_.RequestsFailing.peek()) break;
      try {
        co_await self->http_.GetRaw(kProbePath);
      } catch (const std::exception&) {
        // The outcome has been reported by the transport; the next wait is longer.
      }
    }
    self->probing_ = false;
  };
  probe_ = std::make_unique<reactive::Lifetime>(lifetime_);
  async::spawn(*probe_, loop(this), "ConnectionStore probe");
}

}  // namespace ff
