/*
 * Gives an object the sprite and the motion that its Animator's current state names. configure()
 * parses the looks, onEnable() records the object's resting place, and update() computes the pose
 * from that place and the time in the state. Each motion is a function of that time alone, so
 * poses do not add up from frame to frame and the frame rate does not change them.
 */
#include "widgets/AnimatorLooks.hpp"

#include "engine/Animator.hpp"
#include "engine/GameObject.hpp"
#include "engine/Image.hpp"
#include "engine/LayoutError.hpp"
#include "engine/Settings.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <utility>

namespace ff {
namespace {

// The names a layout may use; the error text in configure() lists them by hand and has to change
// along with this table.
constexpr std::array<std::pair<std::string_view, AnimatorLooks::Motion>, 5> kMotions = {{
    {"still", AnimatorLooks::Motion::Still},
    {"breathe", AnimatorLooks::Motion::Breathe},
    {"shake", AnimatorLooks::Motion::Shake},
    {"hop", AnimatorLooks::Motion::Hop},
    {"slump", AnimatorLooks::Motion::Slump},
}};

// A full turn in radians, so that std::sin(kTurn * time * n) swings n times a second.
constexpr float kTurn = 2 * std::numbers::pi_v<float>;

}  // namespace

void AnimatorLooks::configure(const engine::Settings& settings) {
  // Configuring again replaces the earlier looks instead of adding to them.
  looks_.clear();
  const engine::JsonValue* list = settings.raw("looks");
  if (list == nullptr) return;
  const std::string shape = ": setting \"looks\": each state names {\"sprite\", \"motion\"}";
  if (list->kind() != engine::JsonValue::Kind::Object) throw engine::LayoutError(settings.where() + shape);
  for (const auto& [state, look] : list->asObject()) {
    const engine::JsonValue* sprite = look.find("sprite");
    const engine::JsonValue* motion = look.find("motion");
    if (look.kind() != engine::JsonValue::Kind::Object || (sprite && sprite->kind() != engine::JsonValue::Kind::String) ||
        (motion && motion->kind() != engine::JsonValue::Kind::String)) {
      throw engine::LayoutError(settings.where() + shape);
    }
    // Both settings are optional: without a sprite the picture stays, and without a motion the
    // object stands still.
    Look parsed{state, sprite ? sprite->asString() : "", Motion::Still};
    if (motion) {
      auto it = std::find_if(kMotions.begin(), kMotions.end(), [&](const auto& m) { return m.first == motion->asString(); });
      if (it == kMotions.end()) {
        throw engine::LayoutError(settings.where() + ": setting \"looks\": state \"" + state + "\": no motion \"" +
                                  motion->asString() + "\" (still, breathe, shake, hop, slump)");
      }
      parsed.motion = it->second;
    }
    looks_.push_back(std::move(parsed));
  }
}

void AnimatorLooks::onEnable() {
  // The place is recorded on the first enabling only. An object enabled again may be caught in
  // mid-motion, and taking that pose as its base would shift it for good.
  if (placed_) return;
  placed_ = true;
  const engine::Transform& t = gameObject().transform();
  basePosition_ = t.position;
  baseScale_ = t.scale;
  baseRotation_ = t.rotation;
}

const AnimatorLooks::Look* AnimatorLooks::find(std::string_view state) const {
  for (const Look& look : looks_) {
    if (look.state == state) return &look;
  }
  return nullptr;
}

void AnimatorLooks::update(double) {
  const auto* animator = gameObject().getComponent<engine::Animator>();
  if (animator == nullptr) return;
  const Look* look = find(animator->currentState());
  // Leaves before the transform is touched, so a state without a look keeps the last pose as well
  // as the last picture.
  if (look == nullptr) return;
  if (auto* image = gameObject().getComponent<engine::Image>(); image && !look->sprite.empty()) {
    // Compared first, so that setSprite() is not called again on each update for a picture already
    // there.
    if (image->sprite() != look->sprite) image->setSprite(look->sprite);
  }

  const float time = static_cast<float>(animator->stateTime());
  engine::Transform& t = gameObject().transform();
  // All three go back to the base before the motion applies, or a tilt from a shake would remain
  // when a hop follows. This also overwrites a move made by other code while the state has a look.
  t.position = basePosition_;
  t.scale = baseScale_;
  t.rotation = baseRotation_;
  switch (look->motion) {
    case Motion::Still:
      break;
    case Motion::Breathe:
      // One breath takes 2.4 s and changes the height by 1.5 percent either way: at 0.6 s the sine
      // is 1 and the scale 1.015 times the base.
      t.scale.y = baseScale_.y * (1 + 0.015f * std::sin(kTurn * time / 2.4f));
      break;
    case Motion::Shake:
      // Tilts by up to 4 three times a second, while the sideways swing of up to 6 runs twice as
      // fast.
      t.rotation = baseRotation_ + 4 * std::sin(kTurn * time * 3);
      t.position.x = basePosition_.x + 6 * std::sin(kTurn * time * 6);
      break;
    case Motion::Hop:
      // The absolute value turns each half wave into a hop of its own, so 0.9 waves a second make
      // 1.8 hops, each adding up to 36 to y.
      t.position.y = basePosition_.y + 36 * std::abs(std::sin(kTurn * time * 0.9f));
      break;
    case Motion::Slump: {
      const float sunk = std::min(1.f, time / 0.5f);  // sinks in half a second and stays down
      // After 0.25 s `sunk` is 0.5, which turns the object by -3.5 and lowers y by 12; from 0.5 s
      // on it stays at -7 and 24.
      t.rotation = baseRotation_ - 7 * sunk;
      t.position.y = basePosition_.y - 24 * sunk;
      break;
    }
  }
}

}  // namespace ff
