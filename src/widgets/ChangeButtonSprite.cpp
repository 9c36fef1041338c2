/*
 * Swaps a button's sprite and label colour on pointer events and runs the click handlers on the
 * press. onEnable looks up the image, the label and the scene's audio manager and keeps them as
 * handles, so later events cope with a part that is missing or gone. The pointer events and
 * setNormal() change the look through show().
 */
#include "widgets/ChangeButtonSprite.hpp"

#include "engine/GameObject.hpp"
#include "engine/Scene.hpp"
#include "widgets/AudioManager.hpp"

namespace ff {

void ChangeButtonSprite::configure(const engine::Settings& settings) {
  normalSprite = settings.text("normalSprite");
  // The normal look must be read first, because it is the fallback for a hover or press setting
  // the layout leaves out.
  hoverSprite = settings.text("hoverSprite", normalSprite);
  pressSprite = settings.text("pressSprite", normalSprite);
  normalColor = settings.color("normalColor", engine::Color{});
  hoverColor = settings.color("hoverColor", normalColor);
  pressColor = settings.color("pressColor", normalColor);
}

void ChangeButtonSprite::describe(engine::NodeFacts& facts) const {
  // The look shown, so a transcript tells normal, hover and pressed apart.
  if (!facts.sprite && buttonImage_) facts.sprite = buttonImage_->sprite();
}

void ChangeButtonSprite::onEnable() {
  engine::GameObject& self = gameObject();
  engine::Image* image = self.getComponentInChildren<engine::Image>();
  engine::Text* text = self.getComponentInChildren<engine::Text>();
  // An empty handle records a missing child and also replaces one kept from an earlier enable.
  buttonImage_ = image ? self.handleOf(image) : engine::Handle<engine::Image>();
  buttonText_ = text ? self.handleOf(text) : engine::Handle<engine::Text>();
  if (image) image->setSprite(normalSprite);
  if (text) text->setColor(normalColor);
  AudioManager* manager = AudioManager::inScene(scene());
  audioManager_ = manager ? manager->gameObject().handleOf(manager) : engine::Handle<AudioManager>();
}

void ChangeButtonSprite::show(const std::string& sprite, const engine::Color& color) {
  if (engine::Image* image = buttonImage_.get()) image->setSprite(sprite);
  if (engine::Text* text = buttonText_.get()) text->setColor(color);
}

void ChangeButtonSprite::setNormal() { show(normalSprite, normalColor); }

void ChangeButtonSprite::onPointerEnter(const engine::PointerEvent&) { show(hoverSprite, hoverColor); }

void ChangeButtonSprite::onPointerLeave(const engine::PointerEvent&) { setNormal(); }

void ChangeButtonSprite::onPointerDown(const engine::PointerEvent&) {
  show(pressSprite, pressColor);
  // Without subscribers the pressed look stays until the next pointer event; with them the normal
  // look returns as soon as they have run.
  if (!OnClick.empty()) {
    OnClick.invoke("ChangeButtonSprite click");
    setNormal();
  }
  // The manager may sit on an object a handler has just destroyed; the handle knows.
  if (AudioManager* manager = audioManager_.get()) manager->PlaySFXSource(manager->soundButton);
}

void ChangeButtonSprite::onPointerUp(const engine::PointerEvent&) { show(hoverSprite, hoverColor); }

}  // namespace ff
