/*
 * Sends pointer events through the engine's input to a button and checks the sprite, label colour,
 * click sound and handler calls that follow. Hovering, pressing and releasing choose between three
 * looks, and handlers and sound both belong to the press, not the release. The audio objects sit
 * outside the panel, so a handler can hide the panel without deactivating the sound source.
 */
#include "WidgetFixture.hpp"

#include "engine/AudioSource.hpp"
#include "engine/Text.hpp"

namespace ff::test {
namespace {

constexpr const char* kLayout = R"({"objects": [
  {"name": "Audio", "tag": "Audio",
   "components": [{"type": "AudioManager", "soundButton": "sound/click",
                   "refs": {"musicSource": "Music", "SFXSource": "SFX"}}],
   "children": [{"name": "Music", "components": [{"type": "AudioSource"}]},
                {"name": "SFX", "components": [{"type": "AudioSource"}]}]},
  {"name": "Panel", "size": [1920, 1080], "children": [
    {"name": "Button", "size": [200, 100],
     "components": [{"type": "Image", "sprite": "Sprites/N"},
                    {"type": "ChangeButtonSprite", "normalSprite": "Sprites/N", "hoverSprite": "Sprites/H",
                     "pressSprite": "Sprites/P", "normalColor": "#000000", "hoverColor": "#FF0000",
                     "pressColor": "#00FF00"}],
     "children": [{"name": "Label", "components": [{"type": "Text", "text": "Go"}]}]}]}]})";

const engine::Color kBlack{0, 0, 0, 1};
const engine::Color kRed{1, 0, 0, 1};
const engine::Color kGreen{0, 1, 0, 1};

class ChangeButtonSpriteTest : public WidgetFixture {
 protected:
  void SetUp() override { load(kLayout); }
  std::string sprite() { return component<engine::Image>("Button").sprite(); }
  engine::Color labelColor() { return component<engine::Text>("Label").color(); }
  engine::AudioSource& effects() { return component<engine::AudioSource>("SFX"); }
  // Sends the event at the centre of the button, then runs one frame so its effects are visible to
  // the checks that follow.
  void at(void (engine::Input::*event)(engine::Vec2)) {
    (engine_->input().*event)({0, 0});
    engine_->runFrame();
  }
};

TEST_F(ChangeButtonSpriteTest, HandlerHidingItsPanelOnPointerDownLeavesNormalLookThenReleaseShowsHover) {
  auto& button = component<ChangeButtonSprite>("Button");
  std::vector<int> calls;
  button.OnClick.add([&] {
    calls.push_back(1);
    // Hiding the panel from inside the first handler must not stop the second one or the click
    // sound, and must leave the button in its normal look instead of the pressed one.
    object("Panel").setActive(false);
  });
  button.OnClick.add([&] { calls.push_back(2); });

  at(&engine::Input::pointerMoved);
  EXPECT_EQ(sprite(), "Sprites/H");
  EXPECT_EQ(labelColor(), kRed);

  at(&engine::Input::pointerPressed);
  EXPECT_EQ(calls, (std::vector<int>{1, 2}));  // both, in the order added, on pointer-down
  EXPECT_FALSE(object("Panel").activeSelf());
  EXPECT_EQ(sprite(), "Sprites/N");  // normal although the pointer is still down
  EXPECT_EQ(labelColor(), kBlack);
  EXPECT_EQ(effects().oneShotCount(), 1u);
  EXPECT_EQ(effects().lastOneShot(), "sound/click");

  // The panel has to be active again before the release, so that the pointer finds the button
  // under it and the look goes from normal to hover.
  object("Panel").setActive(true);
  at(&engine::Input::pointerReleased);
  EXPECT_EQ(sprite(), "Sprites/H");
  EXPECT_EQ(calls.size(), 2u);  // release fires nothing
}

TEST_F(ChangeButtonSpriteTest, WithoutSubscribersStillChangesLooksAndPlaysTheSound) {
  at(&engine::Input::pointerMoved);
  at(&engine::Input::pointerPressed);
  EXPECT_EQ(sprite(), "Sprites/P");
  EXPECT_EQ(labelColor(), kGreen);
  EXPECT_EQ(effects().oneShotCount(), 1u);
  at(&engine::Input::pointerReleased);
  EXPECT_EQ(sprite(), "Sprites/H");
  // The button reaches from -100 to 100 across and -50 to 50 up, so this point is outside it but
  // still within the panel's 960 by 540 half extents.
  engine_->input().pointerMoved({900, 500});  // off the button
  engine_->runFrame();
  EXPECT_EQ(sprite(), "Sprites/N");
}

TEST_F(ChangeButtonSpriteTest, RemovedHandlerIsNotCalledAndSetNormalRestoresTheLook) {
  auto& button = component<ChangeButtonSprite>("Button");
  int calls = 0;
  const auto id = button.OnClick.add([&] { ++calls; });
  EXPECT_TRUE(button.OnClick.remove(id));
  // This press comes without a move first, and the pressed look appears even though no handler is
  // left.
  at(&engine::Input::pointerPressed);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(sprite(), "Sprites/P");
  button.setNormal();
  EXPECT_EQ(sprite(), "Sprites/N");
  EXPECT_EQ(labelColor(), kBlack);
}

}  // namespace
}  // namespace ff::test
