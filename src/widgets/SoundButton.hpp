#pragma once

#include "engine/Behaviour.hpp"
#include "engine/Handle.hpp"
#include "engine/Listeners.hpp"

#include <optional>

namespace ff {

class AudioManager;

// Gives the standard button on the same object the button sound: while active, a click plays the
// scene audio manager's button clip on the effects output. Without an audio manager it is silent.
class SoundButton final : public engine::Behaviour {
 public:
  static constexpr std::string_view kTypeName = "SoundButton";

  engine::Handle<AudioManager> audioManager;

  bool wantsUpdate() const override { return false; }

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  std::optional<engine::ListenerId> listener_;
};

}  // namespace ff
