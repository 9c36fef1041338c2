#include "widgets/Dice.hpp"

#include "async/Executor.hpp"
#include "async/Spawn.hpp"
#include "log/Log.hpp"
#include "engine/Engine.hpp"
#include "engine/GameObject.hpp"
#include "engine/Image.hpp"
#include "engine/Scene.hpp"
#include "engine/Settings.hpp"
#include "widgets/AudioManager.hpp"

#include <fmt/format.h>

#include <algorithm>

namespace ff {
namespace {

// A due time within this of the clock counts as come (the frames' sum of 1/60 s rounds).
constexpr double kTimeSlack = 1e-6;

}  // namespace

Dice::Dice() { loadFaces(); }

void Dice::configure(const engine::Settings& settings) {
  isCharacter = settings.boolean("isCharacter", true);
  sound = settings.text("sound");
  loadFaces();
}

void Dice::loadFaces() {
  faces_.clear();
  for (int face = 1; face <= 6; ++face) {
    faces_.push_back(isCharacter ? fmt::format("Sprites/dicecharacter/warrior-dice-{}", face)
                                 : fmt::format("Sprites/diceenemy/enemy-dice-{}", face));
  }
}

void Dice::GetMessageNumber(const std::string& number) {
  const std::optional<int> face = parseFace(number);
  if (!face) log::errorf("Dice {}: \"{}\" is not a face number", gameObject().path(), number);
  RunRollTheDice(face.value_or(0));
}

void Dice::RunRollTheDice(int face) {
  if (!sound.empty()) {
    if (AudioManager* audio = AudioManager::inScene(scene())) audio->PlaySFXSource(sound);
  }
  roll_ = std::make_unique<reactive::Lifetime>(lifetime());
  async::spawn(*roll_, roll(face), "Dice roll");
}

async::Task<void> Dice::roll(int face) {
  rolling_ = true;
  engine::Random& random = scene().engine().random();
  // Each face's time is counted from the start of the roll, so the waits do not drift by a frame
  // each and the roll ends 3.3 seconds after it began.
  async::Executor& clock = async::Executor::main();
  const double start = clock.now();
  auto until = [&clock](double due) { return async::delay(std::max(0.0, due - clock.now() - kTimeSlack)); };
  for (int i = 0; i < kRandomFaces; ++i) {
    lastRandomFace_ = random.range(1, 6);  // faces 1 to 5: a six shows only when it was rolled
    show(lastRandomFace_);
    co_await until(start + (i + 1) * kFaceSeconds);
  }
  co_await until(start + (kRandomFaces + 1) * kFaceSeconds);
  if (face >= 1 && face <= 6) show(face);
  rolling_ = false;
  log::debugf("Dice {}: last random face {}", gameObject().name(), lastRandomFace_);
}

void Dice::show(int face) {
  if (auto* image = gameObject().getComponent<engine::Image>()) image->setSprite(faces_[face - 1]);
}

}  // namespace ff
