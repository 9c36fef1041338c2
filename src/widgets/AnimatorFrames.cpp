/*
 * Turns an animator's current state and the time spent in it into one picture on the object's
 * Image. configure() reads the table, onEnable() settles which animator to follow, and show() does
 * the drawing, at once on enabling and then on every update. `shown_` remembers the last choice,
 * so the Image is given a sprite only when the picture changes. No frame counter is kept: the
 * frame is worked out anew from the state's time.
 */
#include "widgets/AnimatorFrames.hpp"

#include "engine/GameObject.hpp"
#include "engine/Image.hpp"
#include "engine/JsonValue.hpp"
#include "engine/LayoutError.hpp"
#include "engine/RefBinder.hpp"
#include "engine/Settings.hpp"

#include <algorithm>
#include <cmath>

namespace ff {

void AnimatorFrames::configure(const engine::Settings& settings) {
  fps_ = settings.number("fps", fps_);
  // Written as a negation so that NaN is refused along with zero and negative rates.
  if (!(fps_ > 0)) throw engine::LayoutError(settings.where() + ": fps: must be above 0");
  hiddenIn_ = settings.texts("hiddenIn");
  const engine::JsonValue* looks = settings.raw("looks");
  if (looks == nullptr) return;
  if (looks->kind() != engine::JsonValue::Kind::Object) {
    throw engine::LayoutError(settings.where() + ": looks: expected {\"state\": [\"Sprites/...\", ...], ...}");
  }
  for (const auto& [state, pictures] : looks->asObject()) {
    if (pictures.kind() != engine::JsonValue::Kind::Array) {
      throw engine::LayoutError(settings.where() + ": looks: \"" + state + "\": expected a list of pictures");
    }
    std::vector<std::string>& frames = looks_[state];
    for (const engine::JsonValue& picture : pictures.asArray()) {
      if (picture.kind() != engine::JsonValue::Kind::String) {
        throw engine::LayoutError(settings.where() + ": looks: \"" + state + "\": each picture is a sprite path");
      }
      frames.push_back(picture.asString());
    }
  }
}

// Both may be left out: onEnable() then looks for an animator on the object itself, and without
// `hiddenBy` the list `hiddenIn` has no effect.
void AnimatorFrames::declareRefs(engine::RefBinder& refs) {
  refs.bind("animator", animator_, engine::Need::Optional);
  refs.bind("hiddenBy", hiddenBy_, engine::Need::Optional);
}

void AnimatorFrames::onEnable() {
  if (!animator_) {
    if (auto* own = gameObject().getComponent<engine::Animator>()) animator_ = gameObject().handleOf(own);
  }
  // Draws now, so the object does not wait for its first update to show the right picture.
  show();
}

void AnimatorFrames::update(double) { show(); }

void AnimatorFrames::show() {
  auto* image = gameObject().getComponent<engine::Image>();
  engine::Animator* animator = animator_.get();
  if (image == nullptr || animator == nullptr) return;
  // The colour is taken once, before this method can make the Image transparent; read later, the
  // transparent colour could become the one given back.
  if (!colorTaken_) {
    color_ = image->color();
    colorTaken_ = true;
  }
  std::string picture;
  const engine::Animator* cover = hiddenBy_.get();
  const bool hidden = cover != nullptr && std::find(hiddenIn_.begin(), hiddenIn_.end(), cover->currentState()) != hiddenIn_.end();
  if (auto look = looks_.find(animator->currentState()); !hidden && look != looks_.end() && !look->second.empty()) {
    const std::vector<std::string>& frames = look->second;
    // At 12 frames a second, 0.3 s gives 3.6 and so frame 3, which in a list of two is the second
    // picture. A negative time counts as 0, as it could not be converted to an index.
    const auto frame = static_cast<std::size_t>(std::floor(std::max(0.0, animator->stateTime()) * fps_));
    picture = frames[frame % frames.size()];
  }
  // An empty choice does not return here: `shown_` starts out empty, so the first state without a
  // picture must still reach the code that clears the Image.
  if (picture == shown_ && !picture.empty()) return;
  shown_ = picture;
  if (picture.empty()) {
    // Nothing to draw: the picture stays, fully transparent, so a later state shows it again.
    engine::Color clear = color_;
    clear.a = 0;
    image->setColor(clear);
  } else {
    image->setSprite(picture);
    image->setColor(color_);
  }
}

}  // namespace ff
