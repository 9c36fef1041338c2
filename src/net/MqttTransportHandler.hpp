#pragma once

#include <functional>
#include <map>
#include <string>

namespace ff {

// Turns pushed command messages into work on the main thread. The command table starts empty;
// each feature adds the commands it answers (the composition root wires them to the stores).
// Commands are matched exactly; a name not in the table is ignored.
class MqttTransportHandler {
 public:
  using Command = std::function<void(const std::string& data)>;
  // Hands an action to the main thread (SyncContext.RunOnMainThread); may throw if it cannot.
  using MainThread = std::function<void(std::function<void()>)>;

  explicit MqttTransportHandler(MainThread runOnMainThread);

  void addCommand(std::string method, Command command);
  bool hasCommand(const std::string& method) const { return commands_.count(method) > 0; }

  // Any thread: decodes one received payload and dispatches its command.
  void OnReceivedContent(const std::string& content);
  // Any thread: runs the command on the main thread, in the order received.
  void DispatchMethod(const std::string& method, const std::string& data);

 private:
  MainThread runOnMainThread_;
  // Filled while the composition root builds everything, before any message arrives; read-only
  // afterwards, so the library's threads may look commands up without a lock.
  std::map<std::string, Command> commands_;
};

}  // namespace ff
