#pragma once

#include "async/Task.hpp"
#include "engine/Behaviour.hpp"
#include "reactive/Lifetime.hpp"
#include "widgets/RollingDie.hpp"

#include <memory>
#include <string>
#include <vector>

namespace ff {

// A die of the combat screen thrown by the screen's physics: its object carries the picture and a
// RigidBody2D that shares its parent with the floor of the dice tray. A roll stops the body,
// throws it up with the force (x, 250), x random in [-50, 50], and a random torque in [0, 50],
// and shows a random one of its 24 tumbling pictures every 0.1 seconds until the body first hits
// something. Then it settles upright on one of the first three pictures of the face it was told
// (a face outside 1 to 6 keeps the last picture shown).
class DiceLook3D final : public engine::Behaviour, public RollingDie {
 public:
  static constexpr std::string_view kTypeName = "DiceLook3D";
  static constexpr double kPictureSeconds = 0.1;
  static constexpr float kThrowUp = 250;
  static constexpr float kMostSideways = 50;
  static constexpr float kMostTorque = 50;

  DiceLook3D();

  bool isCharacter = true;
  // Played on the scene's effects output as a throw starts; empty: the die rolls silently.
  std::string sound;

  // The 24 pictures, four a face in face order: the face on top first.
  const std::vector<std::string>& pictures() const { return pictures_; }

  void GetMessageNumber(const std::string& number) override;
  // Throws the die to end on `face`.
  void RollDice(int face);
  // The landing: stops the tumbling pictures and shows the face told.
  void StopRolling();

  bool rolling() const { return rolling_; }
  int finalFace() const { return finalFace_; }

  void configure(const engine::Settings& settings) override;
  bool wantsUpdate() const override { return false; }

 private:
  async::Task<void> tumble();
  void show(int index);
  void loadPictures();

  std::vector<std::string> pictures_;
  std::unique_ptr<reactive::Lifetime> roll_;  // the tumbling pictures of the current throw
  bool rolling_ = false;
  int finalFace_ = 0;
};

}  // namespace ff
