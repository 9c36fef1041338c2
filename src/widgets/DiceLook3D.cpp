#include "widgets/DiceLook3D.hpp"

#include "async/Executor.hpp"
#include "async/Spawn.hpp"
#include "log/Log.hpp"
#include "engine/Engine.hpp"
#include "engine/GameObject.hpp"
#include "engine/Image.hpp"
#include "engine/RigidBody2D.hpp"
#include "engine/Scene.hpp"
#include "engine/Settings.hpp"
#include "widgets/AudioManager.hpp"

#include <array>
#include <string_view>

namespace ff {
namespace {

// The three faces seen over a corner of a thrown die: the top face first. The enemy's set has
// "631" where the warrior's has "632".
constexpr std::array<std::string_view, 24> kWarriorCorners = {
    "123", "135", "142", "154", "214", "231", "246", "263", "312", "326", "351", "365",
    "415", "421", "456", "462", "513", "536", "541", "564", "624", "632", "645", "653"};
constexpr std::array<std::string_view, 24> kEnemyCorners = {
    "123", "135", "142", "154", "214", "231", "246", "263", "312", "326", "351", "365",
    "415", "421", "456", "462", "513", "536", "541", "564", "624", "631", "645", "653"};

}  // namespace

DiceLook3D::DiceLook3D() { loadPictures(); }

void DiceLook3D::configure(const engine::Settings& settings) {
  isCharacter = settings.boolean("isCharacter", true);
  sound = settings.text("sound");
  loadPictures();
}

void DiceLook3D::loadPictures() {
  pictures_.clear();
  for (std::size_t i = 0; i < kWarriorCorners.size(); ++i) {
    pictures_.push_back(isCharacter ? "Sprites/dicecharacter/dicewhite-" + std::string(kWarriorCorners[i])
                                    : "Sprites/diceenemy/dicered-" + std::string(kEnemyCorners[i]));
  }
}

void DiceLook3D::GetMessageNumber(const std::string& number) {
  const std::optional<int> face = parseFace(number);
  if (!face) log::errorf("DiceLook3D {}: \"{}\" is not a face number", gameObject().path(), number);
  RollDice(face.value_or(0));
}

void DiceLook3D::RollDice(int face) {
  finalFace_ = face;
  rolling_ = true;
  engine::Random& random = scene().engine().random();
  if (auto* body = gameObject().getComponent<engine::RigidBody2D>()) {
    body->setVelocity({0, 0});
    body->setAngularVelocity(0);
    const float sideways = random.range(-kMostSideways, kMostSideways);
    const float torque = random.range(0.f, kMostTorque);
    // The handle: the physics step reports the landing, and the die may be gone by then.
    body->onFirstCollision([self = gameObject().handleOf(this)] {
      if (DiceLook3D* die = self.get()) die->StopRolling();
    });
    body->addForce({sideways, kThrowUp});
    body->addTorque(torque);
  } else {
    log::errorf("DiceLook3D {}: no RigidBody2D to throw; it tumbles where it is", gameObject().path());
  }
  if (!sound.empty()) {
    if (AudioManager* audio = AudioManager::inScene(scene())) audio->PlaySFXSource(sound);
  }
  roll_ = std::make_unique<reactive::Lifetime>(lifetime());
  async::spawn(*roll_, tumble(), "DiceLook3D tumble");
}

async::Task<void> DiceLook3D::tumble() {
  engine::Random& random = scene().engine().random();
  while (rolling_) {
    show(random.range(0, static_cast<int>(pictures_.size())));
    co_await async::delay(kPictureSeconds);
  }
}

void DiceLook3D::StopRolling() {
  rolling_ = false;
  roll_.reset();
  if (finalFace_ >= 1 && finalFace_ <= 6) {
    // One of the first three of the face's four pictures, each with the face on top.
    show(4 * (finalFace_ - 1) + scene().engine().random().range(0, 3));
  }
  // Upright, and no longer spinning, so the face reads as it lies in the tray.
  engine::Transform& transform = gameObject().transform();
  transform.rotation = 0;
  if (auto* body = gameObject().getComponent<engine::RigidBody2D>()) {
    body->setAngularVelocity(0);
    body->moveTo({transform.position.x, transform.position.y});
  }
}

void DiceLook3D::show(int index) {
  if (auto* image = gameObject().getComponent<engine::Image>()) image->setSprite(pictures_[static_cast<std::size_t>(index)]);
}

}  // namespace ff
