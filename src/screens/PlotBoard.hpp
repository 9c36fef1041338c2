#pragma once

#include "engine/GameObject.hpp"
#include "engine/Geometry.hpp"
#include "engine/Handle.hpp"
#include "models/FarmModels.hpp"

#include <functional>
#include <string_view>
#include <vector>

namespace ff::screens {

// The plot slots of the land screen and what each shows. Building from a plot list puts, in the
// slot of each plot's plotIndex, either the sowing icon (an empty plot) or the swaying grass with
// the icons of the actions the plot allows now: harvest when ripe, the growth time while growing
// without care to give, water and fertilise while the care lock is open. Each icon's button holds
// the plot record as it was when the list was drawn. The care icons and the sowing icon are
// guarded for one second after a tap, so a second tap in that time does nothing.
class PlotBoard {
 public:
  // What a tap on an icon asks for.
  struct Actions {
    std::function<void(const LandModel&)> plant;
    std::function<void(const LandModel&)> harvest;
    std::function<void(const LandModel&)> showTime;
    std::function<void(const LandModel&)> water;
    std::function<void(const LandModel&)> fertilize;
  };

  // The icons: object name, sprite, size and position in the slot, and whether it draws in a layer
  // of its own in front of the neighbouring plots.
  struct Icon {
    std::string_view name;
    std::string_view sprite;
    engine::Vec2 size;
    engine::Vec3 position;
    bool overlay;
  };
  static const Icon kPlanting;
  static const Icon kHarvest;
  static const Icon kTime;
  static const Icon kWater;
  static const Icon kFertilize;
  static constexpr std::string_view kGrassTemplate = "Prefabs/Grass/grass";
  static constexpr std::string_view kGrassController = "Prefabs/Grass/grassController";
  static constexpr double kGuardSeconds = 1;

  PlotBoard() = default;
  PlotBoard(std::vector<engine::Handle<engine::GameObject>> slots, Actions actions)
      : slots_(std::move(slots)), actions_(std::move(actions)) {}

  std::size_t slotCount() const { return slots_.size(); }
  // Removes everything drawn in every slot (at the end of the frame, as all removals).
  void clear();
  // Draws the first plots of `plots`, as many as there are slots, each in the slot of its
  // plotIndex; an absent entry or a plotIndex without a slot is skipped.
  void build(const std::vector<Ref<LandModel>>& plots);

 private:
  void drawPlot(engine::GameObject& slot, const Ref<LandModel>& plot);
  void addGrass(engine::GameObject& slot);
  void addIcon(engine::GameObject& slot, const Icon& icon, const Ref<LandModel>& plot,
               const std::function<void(const LandModel&)>& action, bool guarded);

  std::vector<engine::Handle<engine::GameObject>> slots_;
  Actions actions_;
};

}  // namespace ff::screens
