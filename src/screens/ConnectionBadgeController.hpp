#pragma once

#include "engine/Behaviour.hpp"
#include "engine/Handle.hpp"
#include "stores/Container.hpp"

#include <string>
#include <vector>

namespace ff {

class ConnectionStore;
class MqttTransportHandler;

// A screen's view of the connection: shows its "ConnectionBadge" while the client is reconnecting
// and, each time the connection is whole again, reads the screen's data again once, through the
// push commands the layout names ("reload"), so a recovery asks for exactly what the server's own
// reload pushes would. It sits on the screen's root object, so its reactions end with the screen.
class ConnectionBadgeController final : public engine::Behaviour {
 public:
  static constexpr std::string_view kTypeName = "ConnectionBadgeController";

  void inject(Container& container);
  void configure(const engine::Settings& settings) override;
  void declareRefs(engine::RefBinder& refs) override;
  bool wantsUpdate() const override { return false; }

 protected:
  void onEnable() override;

 private:
  ConnectionStore* connectionStore_ = nullptr;
  MqttTransportHandler* pushHandler_ = nullptr;

  // Set in the layout.
  engine::Handle<engine::GameObject> badge_;
  std::vector<std::string> reload_;

  int recoveriesSeen_ = 0;
  bool started_ = false;
};

}  // namespace ff
