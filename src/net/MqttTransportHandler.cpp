/*
 * Decodes a pushed payload on the calling thread, then hands the command lookup and call to the
 * main thread; a standard exception from decoding or from the hand-over is logged and stops there.
 */
#include "net/MqttTransportHandler.hpp"

#include "log/Log.hpp"
#include "models/PushModels.hpp"
#include "json/Decode.hpp"

namespace ff {

MqttTransportHandler::MqttTransportHandler(MainThread runOnMainThread)
    : runOnMainThread_(std::move(runOnMainThread)) {}

void MqttTransportHandler::addCommand(std::string method, Command command) {
  commands_[std::move(method)] = std::move(command);
}

void MqttTransportHandler::OnReceivedContent(const std::string& content) {
  Ref<MqttMessage> message;
  try {
    message = json::decode<Ref<MqttMessage>>(content);
    // Joins the path of a failed decode; a null message passes on to its own check below.
    if (message && !message->Data) throw std::runtime_error("the message has no Data");
  } catch (const std::exception& e) {
    log::error(std::string("Parse content error: ") + e.what());
    return;
  }
  if (!message) {
    log::error("Can't parse content: " + content);
    return;
  }
  DispatchMethod(message->Data->Method, message->Data->Data);
}

void MqttTransportHandler::DispatchMethod(const std::string& method, const std::string& data) {
  try {
    // The strings are copied because the action may outlive the caller's references, and `this`
    // must still exist when it runs.
    runOnMainThread_([this, method, data] {
      auto it = commands_.find(method);
      if (it != commands_.end()) it->second(data);
    });
  } catch (const std::exception& e) {
    log::error(std::string("Dispatch method error: ") + e.what());
  }
}

}  // namespace ff
