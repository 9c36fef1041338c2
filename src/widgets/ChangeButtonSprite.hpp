#pragma once

#include "engine/Behaviour.hpp"
#include "engine/Color.hpp"
#include "engine/Handle.hpp"
#include "engine/Image.hpp"
#include "engine/Listeners.hpp"
#include "engine/Text.hpp"

#include <string>

namespace ff {

class AudioManager;

// The image button of every screen. It shows a normal, a hover and a pressed look (sprite and
// label colour) and fires its click handlers as soon as the pointer goes down: pressed look,
// every handler in the order added, then the normal look (a handler may have hidden the panel
// that holds the button), then the button sound. Releasing shows the hover look again.
class ChangeButtonSprite final : public engine::Behaviour {
 public:
  static constexpr std::string_view kTypeName = "ChangeButtonSprite";

  std::string normalSprite;
  std::string hoverSprite;
  std::string pressSprite;
  engine::Color normalColor;
  engine::Color hoverColor;
  engine::Color pressColor;

  // Click subscribers; add() gives the id that remove() takes.
  engine::Listeners<> OnClick;

  // Shows the normal look; controllers call it after hiding the panel that holds the button.
  void setNormal();

  engine::Image* buttonImage() const { return buttonImage_.get(); }
  engine::Text* buttonText() const { return buttonText_.get(); }

  void configure(const engine::Settings& settings) override;
  void describe(engine::NodeFacts& facts) const override;
  bool wantsUpdate() const override { return false; }

  void onPointerEnter(const engine::PointerEvent&) override;
  void onPointerLeave(const engine::PointerEvent&) override;
  void onPointerDown(const engine::PointerEvent&) override;
  void onPointerUp(const engine::PointerEvent&) override;

 protected:
  void onEnable() override;

 private:
  void show(const std::string& sprite, const engine::Color& color);

  engine::Handle<engine::Image> buttonImage_;
  engine::Handle<engine::Text> buttonText_;
  engine::Handle<AudioManager> audioManager_;
};

}  // namespace ff
