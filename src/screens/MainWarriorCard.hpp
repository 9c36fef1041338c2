#pragma once

#include "engine/GameObject.hpp"
#include "engine/Handle.hpp"
#include "engine/Slider.hpp"
#include "engine/Text.hpp"
#include "models/WarriorModels.hpp"
#include "screens/OptionalWidget.hpp"

#include <string>
#include <vector>

namespace ff {

// The main warrior as a screen shows it: the model of its hero type (one of the five objects
// "Common" … "Legendary" under `character`), its name, "Level {0}", the attack, speed and defence
// sliders and the experience bar, and the objects that are shown only while there is a main
// warrior. A screen gives the widgets it has; the parts it leaves out are skipped.
class MainWarriorCard {
 public:
  struct Widgets {
    screens::OptionalWidget<engine::GameObject> character;  // holds the five models
    // Shown after `character` when there is a warrior and hidden with it when there is none.
    std::vector<engine::Handle<engine::GameObject>> alongside;
    screens::OptionalWidget<engine::Text> name;
    screens::OptionalWidget<engine::Text> level;
    screens::OptionalWidget<engine::Slider> attack;
    screens::OptionalWidget<engine::Slider> speed;
    screens::OptionalWidget<engine::Slider> defend;
    // The experience bar: the slider on its first child, the "{0}/{1}" text on that slider's
    // fourth child.
    screens::OptionalWidget<engine::GameObject> barExp;
  };

  // Takes the widgets and finds the parts below them; throws naming the scene, the object and
  // what is missing when the layout lacks one.
  void resolve(Widgets widgets);

  // Shows `warrior`; with none, hides the card. False when it hid it.
  bool show(const Ref<WarriorModel>& warrior);
  void hide();
  // The name alone, as after a rename.
  void showName(const std::string& heroName);

 private:
  void showModel(const std::string& heroType);

  Widgets widgets_;
  std::vector<engine::Handle<engine::GameObject>> models_;  // in hero-type order
  screens::OptionalWidget<engine::Slider> expSlider_;
  screens::OptionalWidget<engine::Text> expText_;
};

}  // namespace ff
