#pragma once

#include "async/Task.hpp"
#include "engine/Behaviour.hpp"
#include "reactive/Lifetime.hpp"
#include "widgets/RollingDie.hpp"

#include <memory>
#include <string>
#include <vector>

namespace ff {

// A flat die of the combat screen, drawn by the image on its own object. A roll shows 21 random
// faces among 1 to 5, one every 0.15 seconds, then after another 0.15 seconds the face it was
// told: 3.3 seconds in all, which the screen's 4-second wait covers. A face outside 1 to 6 leaves
// the last random face showing. The warrior's and the enemy's dice have faces of their own.
class Dice final : public engine::Behaviour, public RollingDie {
 public:
  static constexpr std::string_view kTypeName = "Dice";
  static constexpr int kRandomFaces = 21;
  static constexpr double kFaceSeconds = 0.15;

  Dice();

  bool isCharacter = true;
  // Played on the scene's effects output as a roll starts; empty: the die rolls silently.
  std::string sound;

  // The six face pictures, face 1 first.
  const std::vector<std::string>& faces() const { return faces_; }

  void GetMessageNumber(const std::string& number) override;
  // Rolls to `face`; a roll that is still running is dropped for the new one.
  void RunRollTheDice(int face);

  bool rolling() const { return rolling_; }
  // The last random face shown (0 before the first roll).
  int lastRandomFace() const { return lastRandomFace_; }

  void configure(const engine::Settings& settings) override;
  bool wantsUpdate() const override { return false; }

 private:
  async::Task<void> roll(int face);
  void show(int face);
  void loadFaces();

  std::vector<std::string> faces_;
  // Ends with the roll it was made for, or with the die.
  std::unique_ptr<reactive::Lifetime> roll_;
  int lastRandomFace_ = 0;
  bool rolling_ = false;
};

}  // namespace ff
