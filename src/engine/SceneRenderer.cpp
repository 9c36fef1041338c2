/*
 * Turns a scene's tree of objects into a back-to-front run of image, text and clip calls on a
 * Renderer. The walk goes depth first, a parent before its children, and hands placement, alpha
 * and rotation down as arguments, so siblings can't affect each other. Two kinds of content are
 * put aside in the shared Walk instead of being drawn where they are found: subtrees that start a
 * layer, which follow in rounds, and open dropdown lists, which come last and so lie over
 * everything. Widget parts are built from plain coloured rectangles and text runs.
 */
#include "engine/CanvasGroup.hpp"
#include "engine/DrawLayer.hpp"
#include "engine/Dropdown.hpp"
#include "engine/GameObject.hpp"
#include "engine/Image.hpp"
#include "engine/InputField.hpp"
#include "engine/Renderer.hpp"
#include "engine/Scene.hpp"
#include "engine/ScreenSpace.hpp"
#include "engine/ScrollList.hpp"
#include "engine/Slider.hpp"
#include "text/Utf8.hpp"

#include <algorithm>
#include <cmath>

namespace ff::engine {
namespace {

// The built-in look of widgets that have no picture of their own: the game's palette.
constexpr Color kTextDark{0.169f, 0.176f, 0.259f, 1};  // #2B2D42
constexpr Color kPlaceholderGrey{0.5f, 0.5f, 0.5f, 1};
constexpr Color kPanelCream{1.0f, 0.957f, 0.878f, 1};  // #FFF4E0
constexpr Color kGold{1.0f, 0.718f, 0.012f, 1};        // #FFB703
constexpr float kWidgetFont = 32;
constexpr float kInset = 16;                            // text inside boxes keeps off their edges
constexpr std::string_view kPasswordDot = "\u2022";
constexpr std::string_view kDropdownArrow = "\u25BC";

// A dropdown's open list, held back with the box, scale and alpha its widget had in the walk. The
// pointers lead into the scene, so an entry is meant for the draw() that made it.
struct OpenList {
  const GameObject* object;
  const Dropdown* dropdown;
  Rect box;
  float scale;
  float alpha;
};

// A subtree that draws in a layer of its own, found during the walk and drawn after it.
struct LayerRoot {
  const GameObject* object;
  // The parent's values, not the object's own: drawObject applies those when it is called again
  // for this root, and they would count twice if stored here.
  Placement parent;
  float alpha;
  float rotation;
  int order;
};

struct Walk {
  Renderer& renderer;
  std::vector<OpenList> openLists;
  std::vector<LayerRoot> layers;
};

// Narrows the rectangle about its centre and leaves the height alone. A half width of 100 with
// `by` 16 becomes 84; a box too narrow for the inset ends at width 0, never negative.
Rect inset(Rect rect, float by) {
  rect.half.x = std::max(0.0f, rect.half.x - by);
  return rect;
}

// The box is in screen units but the result is a size before scaling, hence the division. A box 40
// high gives 24 at scale 1 and 12 at scale 2; one 60 high would give 36 and is held to 32. The
// small floor avoids dividing by zero.
float widgetFont(const Rect& box, float scale) {
  // Never taller than most of the box, so small widgets still show their text whole.
  return std::min(kWidgetFont, box.height() * 0.6f / std::max(scale, 1e-3f));
}

// Passes rotation 0 and an empty sprite, so the rectangle is a flat colour and stays upright.
void plain(Walk& walk, const GameObject& object, Rect rect, Color color, float alpha) {
  walk.renderer.image({&object, rect, 0, {}, color, alpha});
}

void drawInputField(Walk& walk, const GameObject& object, const InputField& field, Rect rect,
                    float scale, float alpha) {
  const bool empty = field.text().empty();
  std::string shown;
  if (empty) {
    shown = field.placeholder();
  } else if (field.contentType() == ContentType::Password) {
    // Dots on screen; the driver's dump keeps its "*" per character.
    for (std::size_t i = text::Utf8::length(field.text()); i > 0; --i) shown += kPasswordDot;
  } else {
    shown = field.text();
  }
  TextDraw draw{&object, inset(rect, kInset * scale),
                {TextRun{std::move(shown), empty ? kPlaceholderGrey : kTextDark}},
                widgetFont(rect, scale), TextAlign::Left, alpha};
  draw.scale = scale;
  draw.flow = TextFlow::Line;
  draw.caret = field.isFocused() && field.interactable();
  // An empty focused field shows the caret at its start, not after the placeholder.
  if (draw.caret && empty) draw.runs.front().text.clear();
  walk.renderer.text(draw);
}

// Paints track, fill and knob in that order, each over the last. An Image on the object replaces
// only the track. With a rect from -100 to 100 and a fraction of 0.25, the fill runs from -100 to
// -50 and the knob is centred at -50.
void drawSlider(Walk& walk, const GameObject& object, const Slider& slider, Rect rect, bool hasImage,
                float alpha) {
  Rect track = rect;
  track.half.y = rect.half.y * 0.3f;
  if (!hasImage) plain(walk, object, track, kTextDark, alpha);
  // Keeps the fill and the knob's centre between the ends of the rect, whatever the slider
  // reports.
  const float fraction = std::clamp(slider.fraction(), 0.0f, 1.0f);
  Rect fill = track;
  fill.half.x = rect.half.x * fraction;
  // Moves the centre along with the half width so that the left edge stays put as the fill grows.
  fill.centre.x = rect.centre.x - rect.half.x + fill.half.x;
  if (fill.half.x > 0) plain(walk, object, fill, kGold, alpha);
  Rect knob{{rect.centre.x - rect.half.x + rect.width() * fraction, rect.centre.y},
            {rect.half.y * 0.5f, rect.half.y}};
  plain(walk, object, knob, kTextDark, alpha);
  // A smaller cream plate over the dark one leaves a dark rim around the knob.
  plain(walk, object, Rect{knob.centre, {knob.half.x * 0.6f, knob.half.y * 0.8f}}, kPanelCream, alpha);
}

void drawDropdown(Walk& walk, const GameObject& object, const Dropdown& dropdown, Rect rect, float scale,
                  bool hasImage, float alpha) {
  if (!hasImage) plain(walk, object, rect, kPanelCream, alpha);
  const float font = widgetFont(rect, scale);
  TextDraw label{&object, inset(rect, kInset * scale), {TextRun{dropdown.chosenText(), kTextDark}}, font,
                 TextAlign::Left, alpha};
  label.scale = scale;
  label.flow = TextFlow::Line;
  walk.renderer.text(label);
  TextDraw arrow{&object, inset(rect, kInset * scale), {TextRun{std::string(kDropdownArrow), kTextDark}},
                 font * 0.7f, TextAlign::Right, alpha};
  arrow.scale = scale;
  walk.renderer.text(arrow);
  // The list reaches beyond its box, and objects drawn later in the walk would cover it, so it
  // waits for the end of draw().
  if (dropdown.isOpen()) walk.openLists.push_back({&object, &dropdown, rect, scale, alpha});
}

// Each row is a dark rectangle with a lighter one 2 units smaller on each side, which leaves an
// outline. The font comes from the closed box, not the row, so options match the label in size.
void drawOpenList(Walk& walk, const OpenList& list) {
  const auto& options = list.dropdown->options();
  const float font = widgetFont(list.box, list.scale);
  for (std::size_t i = 0; i < options.size(); ++i) {
    const Rect row = list.dropdown->optionRect(list.box, i);
    const bool chosen = static_cast<int>(i) == list.dropdown->value();
    plain(walk, *list.object, row, kTextDark, list.alpha);
    plain(walk, *list.object, Rect{row.centre, {row.half.x - 2, row.half.y - 2}}, chosen ? kGold : kPanelCream,
          list.alpha);
    TextDraw text{list.object, inset(row, kInset * list.scale), {TextRun{options[i], kTextDark}}, font,
                  TextAlign::Left, list.alpha};
    text.scale = list.scale;
    text.flow = TextFlow::Line;
    walk.renderer.text(text);
  }
}

// Draws one object and then its subtree. `layerRoot` is true only when draw() returns to a queued
// layer; without it the root would be queued again in every round and the loop there would never
// end.
void drawObject(Walk& walk, const GameObject& object, const Placement& parent, float parentAlpha,
                float parentRotation, bool layerRoot = false) {
  if (!object.activeInHierarchy()) return;
  if (const DrawLayer* layer = DrawLayer::startedBy(object); layer != nullptr && !layerRoot) {
    walk.layers.push_back({&object, parent, parentAlpha, parentRotation, layer->sortingOrder()});
    return;
  }
  const Placement here = ScreenSpace::child(parent, object.transform());
  float alpha = parentAlpha;
  // Groups multiply down the tree: 0.5 inside 0.5 gives 0.25.
  if (const auto* group = object.getComponent<CanvasGroup>()) alpha *= group->alpha();
  // Angles add up, but only the Image draw below receives the sum; children are placed without it.
  const float rotation = parentRotation + object.transform().rotation;
  const Rect rect = ScreenSpace::rect(here, object.transform());
  const float textScale = std::abs(here.scale.y);
  const auto* image = object.getComponent<Image>();
  if (image) {
    ImageDraw draw{&object, rect, rotation, image->sprite(), image->color(), alpha};
    // The rect holds absolute sizes, so a flip survives only in these flags. A negative scale and
    // a negative size cancel out.
    draw.mirrorX = here.scale.x * object.transform().size.x < 0;
    draw.mirrorY = here.scale.y * object.transform().size.y < 0;
    walk.renderer.image(draw);
  }
  // Widgets come after the Image, which serves as their background.
  if (const auto* slider = object.getComponent<Slider>()) {
    drawSlider(walk, object, *slider, rect, image != nullptr, alpha);
  }
  if (const auto* dropdown = object.getComponent<Dropdown>()) {
    drawDropdown(walk, object, *dropdown, rect, textScale, image != nullptr, alpha);
  }
  if (const auto* text = object.getComponent<Text>()) {
    TextDraw draw{&object, rect, text->runs(), text->fontSize(), text->align(), alpha};
    draw.scale = textScale;
    walk.renderer.text(draw);
  }
  // When the object also has a Text, that label has been drawn above and stands in for the field's
  // own text.
  if (const auto* field = object.getComponent<InputField>(); field && !object.getComponent<Text>()) {
    drawInputField(walk, object, *field, rect, textScale, alpha);
  }
  // A scroll list shows its rows only inside its own rectangle.
  const bool clips = object.getComponent<ScrollList>() != nullptr;
  // Must be paired with the popClip after the children. A layer started inside the list is only
  // queued here, so it is drawn later, outside this clip.
  if (clips) walk.renderer.pushClip(rect);
  for (std::size_t i = 0; i < object.childCount(); ++i) {
    drawObject(walk, object.child(i), here, alpha, rotation);
  }
  if (clips) walk.renderer.popClip();
}

}  // namespace

void SceneRenderer::draw(const Scene& scene, Renderer& renderer) {
  Walk walk{renderer, {}};
  renderer.begin();
  for (std::size_t i = 0; i < scene.rootCount(); ++i) {
    drawObject(walk, scene.root(i), Placement{}, 1, 0);
  }
  // The layers after everything else, lower orders first; layers found inside a layer follow in
  // a later round. Input::hitTest ranks them the same way.
  while (!walk.layers.empty()) {
    // drawObject may add to walk.layers while this round is drawn, so the round is moved into a
    // vector of its own before looping over it.
    std::vector<LayerRoot> round = std::move(walk.layers);
    walk.layers.clear();
    // Stable, so layers of equal order keep the order in which the walk found them.
    std::stable_sort(round.begin(), round.end(),
                     [](const LayerRoot& a, const LayerRoot& b) { return a.order < b.order; });
    for (const LayerRoot& layer : round) {
      drawObject(walk, *layer.object, layer.parent, layer.alpha, layer.rotation, true);
    }
  }
  for (const OpenList& list : walk.openLists) drawOpenList(walk, list);
  renderer.end();
}

}  // namespace ff::engine
