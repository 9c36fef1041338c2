#pragma once

#include "engine/Color.hpp"
#include "engine/Component.hpp"

#include <string>

namespace ff::engine {

// A picture by resource path ("Sprites/Icon_Star_Active"), tinted by a colour. An image that
// takes clicks is what the pointer hits; it stops the pointer from reaching anything behind it.
class Image : public ComponentOf<Image> {
 public:
  static constexpr std::string_view kTypeName = "Image";

  const std::string& sprite() const { return sprite_; }
  void setSprite(std::string sprite) { sprite_ = std::move(sprite); }
  const Color& color() const { return color_; }
  void setColor(Color color) { color_ = color; }
  bool takesClicks() const { return takesClicks_; }
  void setTakesClicks(bool takes) { takesClicks_ = takes; }

  void configure(const Settings& settings) override;
  void describe(NodeFacts& facts) const override;

 private:
  std::string sprite_;
  Color color_;
  bool takesClicks_ = true;
};

}  // namespace ff::engine
