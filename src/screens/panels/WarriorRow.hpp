#pragma once

#include "engine/Button.hpp"
#include "engine/GameObject.hpp"
#include "engine/Handle.hpp"
#include "engine/Image.hpp"
#include "engine/Text.hpp"
#include "models/WarriorModels.hpp"

#include <array>
#include <optional>
#include <string>

namespace ff {

class BarControl;

// One row of the warrior panel's list, a copy of the row template: the warrior's icon ("Image"),
// the marker of the warrior shown in detail ("Active_Img"), its name ("Name") and four bars
// ("BarOne" … "BarFour") with their numbers ("ValueChangeOne" … "ValueChangeFour") for attack,
// speed, defence and hit points. A tap on the row (its Button) is the panel's to connect.
class WarriorRow {
 public:
  // Finds the parts of `row`; throws naming the scene, the row and the missing part.
  WarriorRow(engine::GameObject& row, Ref<WarriorModel> warrior);

  // Fills the row from its warrior.
  void show();
  void setName(const std::string& heroName);
  void setMarked(bool marked);

  const Ref<WarriorModel>& warrior() const { return warrior_; }
  engine::GameObject* object() const { return row_.get(); }
  const engine::Handle<engine::Button>& button() const { return button_; }

  // The first value of the hit-point bar: hp × 20 ÷ (attack + speed + 2 × defend), rounded
  // toward zero; nothing when that divisor is 0. Counted in 64 bits, so no server number overflows.
  static std::optional<long long> hpBarValue(const WarriorModel& warrior);

 private:
  struct Stat {
    engine::Handle<BarControl> bar;
    engine::Handle<engine::Text> number;
  };
  static void showStat(const Stat& stat, std::optional<long long> barValue, int number);

  engine::Handle<engine::GameObject> row_;
  Ref<WarriorModel> warrior_;
  engine::Handle<engine::Button> button_;
  engine::Handle<engine::Image> image_;
  engine::Handle<engine::GameObject> activeImg_;
  engine::Handle<engine::Text> name_;
  std::array<Stat, 4> stats_;  // attack, speed, defend, hp
};

}  // namespace ff
