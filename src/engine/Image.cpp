/*
 * Loads an image's sprite, colour and click flag from settings and reports its sprite as a node
 * fact.
 */
#include "engine/Image.hpp"

#include "engine/Settings.hpp"

namespace ff::engine {

void Image::configure(const Settings& settings) {
  sprite_ = settings.text("sprite");
  color_ = settings.color("color", color_);
  takesClicks_ = settings.boolean("takesClicks", takesClicks_);
}

void Image::describe(NodeFacts& facts) const {
  // A sprite already reported is kept.
  if (!sprite_.empty() && !facts.sprite) facts.sprite = sprite_;
}

}  // namespace ff::engine
