/*
 * Draws plot records into a fixed set of slots, using objects created in code. build picks the
 * slot for a record, drawPlot decides from its fields which icons it gets, and addIcon creates
 * each icon with a button that hands the record to one of the actions. Drawn icons are not
 * updated, and build adds to whatever a slot already holds, so a redraw needs clear first.
 */
#include "screens/PlotBoard.hpp"

#include "log/Log.hpp"
#include "engine/Animator.hpp"
#include "engine/Button.hpp"
#include "engine/DrawLayer.hpp"
#include "engine/Engine.hpp"
#include "engine/Image.hpp"
#include "engine/Scene.hpp"
#include "widgets/BlockDoubleClick.hpp"
#include "widgets/ButtonExtension.hpp"

namespace ff::screens {

const PlotBoard::Icon PlotBoard::kPlanting{"planting", "Sprites/Icon_Planting_Active", {105, 129}, {-28, 44, 0}, false};
const PlotBoard::Icon PlotBoard::kHarvest{"harvest", "Sprites/Icon_Harvesting_Active", {105, 129}, {-28, 44, 0}, true};
const PlotBoard::Icon PlotBoard::kTime{"time", "Sprites/Icon_Time", {80, 80}, {-48, 44, 0}, true};
const PlotBoard::Icon PlotBoard::kWater{"water", "Sprites/Icon_Watering_Active", {106, 128}, {-28, 44, 0}, true};
const PlotBoard::Icon PlotBoard::kFertilize{"Fertilize", "Sprites/Icon_Mining_Active", {114, 136}, {-28, 44, 0}, true};

namespace {

constexpr int kOverlayOrder = 10;

}  // namespace

void PlotBoard::clear() {
  for (const auto& slot : slots_) {
    // Counting upwards works because destroyed children leave at the end of the frame; the count
    // and the indexes do not shift during the loop.
    for (std::size_t i = 0; i < slot->childCount(); ++i) slot->child(i).destroy();
  }
}

void PlotBoard::build(const std::vector<Ref<LandModel>>& plots) {
  // Only the first plots of the list, however many the server sends, whatever their plotIndex.
  for (std::size_t i = 0; i < plots.size() && i < slots_.size(); ++i) {
    const Ref<LandModel>& plot = plots[i];
    if (!plot) continue;
    // plotIndex counts from 1. With 9 slots, 1 goes to slot 0 and 9 to slot 8, while 0 and 10 are
    // skipped. The signed type lets 0 become -1 instead of wrapping to a huge index.
    const long k = static_cast<long>(plot->plotIndex) - 1;
    if (k < 0 || k >= static_cast<long>(slots_.size())) continue;
    drawPlot(*slots_[static_cast<std::size_t>(k)], plot);
  }
}

void PlotBoard::drawPlot(engine::GameObject& slot, const Ref<LandModel>& plot) {
  if (!plot->plantId.has_value()) {
    // An empty plot gets this icon alone; the return keeps the grass and the other icons away.
    addIcon(slot, kPlanting, plot, actions_.plant, true);
    return;
  }
  addGrass(slot);
  if (plot->isHarvest == 1) {
    addIcon(slot, kHarvest, plot, actions_.harvest, false);
  } else if (plot->isLock == 0) {
    addIcon(slot, kTime, plot, actions_.showTime, false);
  }
  // Care needs isLock 1 and the time icon needs 0, so the two do not appear together. An unripe
  // plot with isLock 1, isWatered 0 and isFertilized 1 shows just the water icon.
  if (plot->isWatered == 0 && plot->isLock == 1) addIcon(slot, kWater, plot, actions_.water, true);
  if (plot->isFertilized == 0 && plot->isLock == 1) addIcon(slot, kFertilize, plot, actions_.fertilize, true);
}

void PlotBoard::addGrass(engine::GameObject& slot) {
  engine::Engine& engine = slot.scene().engine();
  engine::GameObject& grass = engine.instantiate(kGrassTemplate, &slot);
  grass.setName("grass");
  grass.addComponent<engine::Animator>().loadController(engine.resources(), std::string(kGrassController));
  grass.transform().scale = {10, 7, 1};
  grass.transform().position = {0, -25, 0};
}

void PlotBoard::addIcon(engine::GameObject& slot, const Icon& icon, const Ref<LandModel>& plot,
                        const std::function<void(const LandModel&)>& action, bool guarded) {
  engine::GameObject& object = slot.addChild(std::string(icon.name));
  object.transform().size = icon.size;
  object.transform().position = icon.position;
  object.addComponent<engine::Image>().setSprite(std::string(icon.sprite));
  if (icon.overlay) {
    auto& layer = object.addComponent<engine::DrawLayer>();
    layer.setSortingLayer("Default");
    layer.setSortingOrder(kOverlayOrder);
  }
  auto& button = object.addComponent<engine::Button>();
  if (guarded) {
    // Added first, so the button is off before the action runs.
    auto& guard = object.addComponent<BlockDoubleClick>();
    guard.doubleClickThreshold = static_cast<float>(kGuardSeconds);
    button.addListener([&guard] { guard.BlockClick(); });
  }
  // The record as drawn: a later list replaces the icon rather than changing what it acts on.
  ButtonExtension::AddEventListener<Ref<LandModel>>(
      button, plot, [action, name = icon.name](const Ref<LandModel>& drawn) {
        log::debugf("land {} plot {}", name, drawn->id);
        // Calling an empty std::function throws, so an action left unset makes a tap write the log
        // line and nothing more.
        if (action) action(*drawn);
      });
}

}  // namespace ff::screens
