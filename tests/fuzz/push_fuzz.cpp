// Feeds arbitrary payloads to the push channel's dispatcher, as a broker could deliver them. It must
// never crash or throw, and a command runs only for a payload whose data names it exactly.

#include "log/Log.hpp"
#include "net/MqttTransportHandler.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

std::string lastMethod;
int runs = 0;

ff::MqttTransportHandler& handler() {
  static ff::MqttTransportHandler instance([](std::function<void()> action) { action(); });
  static bool filled = false;
  if (!filled) {
    filled = true;
    for (const char* method : {"logout", "reloadWallet", "reloadWalletStorage", "reloadWarriors", "reloadWarrior",
                               "reloadInventory", "reloadShop", "reloadLand", "reloadWarehouse", "reloadFriends",
                               "reloadExtendFriends"}) {
      instance.addCommand(method, [method](const std::string&) {
        lastMethod = method;
        ++runs;
      });
    }
  }
  return instance;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ff::log::setSink([](ff::log::Level, std::string_view) {});
  const std::string payload(reinterpret_cast<const char*>(data), size);
  const int before = runs;
  lastMethod.clear();
  handler().OnReceivedContent(payload);
  if (runs > before + 1) std::abort();  // one payload is at most one command
  if (runs == before + 1 && payload.find(lastMethod) == std::string::npos) std::abort();
  return 0;
}
