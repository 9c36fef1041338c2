#pragma once

#include "models/Ref.hpp"

#include <string>

// The command messages the server pushes over the MQTT channel. A command carries no data of its
// own: it names what to fetch again.
namespace ff {

struct MqttMessageData {
  std::string Method;  // the command name
  std::string Data;    // its argument; no command uses it

  template <class V>
  void fields(V& v) {
    v("Method", Method);
    v("Data", Data);
  }
};

struct MqttMessage {
  std::string Pattern;  // a routing label of the server's
  Ref<MqttMessageData> Data;

  template <class V>
  void fields(V& v) {
    v("Pattern", Pattern);
    v("Data", Data);
  }
};

}  // namespace ff
