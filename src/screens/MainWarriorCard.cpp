/*
 * Fills whatever widgets a screen handed over with the data of one warrior. resolve has to run
 * first: it stores the widgets and looks up the five models and the parts of the experience bar,
 * and show then uses those handles without searching again. Calling show without a warrior ends in
 * hide, which turns off the same objects that show turns on.
 */
#include "screens/MainWarriorCard.hpp"

#include "engine/Scene.hpp"
#include "screens/Widgets.hpp"

#include <fmt/format.h>

#include <array>
#include <stdexcept>
#include <utility>

namespace ff {
namespace {

// The model object under `character` for each hero type.
constexpr std::array<std::pair<std::string_view, std::string_view>, 5> kHeroModels = {{
    {"Aidens", "Common"},
    {"Dylan", "Uncommon"},
    {"Dion", "Rare"},
    {"Knox", "Epic"},
    {"Jez", "Legendary"},
}};

}  // namespace

void MainWarriorCard::resolve(Widgets widgets) {
  widgets_ = std::move(widgets);
  // Emptied first, so a second call does not append five more handles. showModel needs entry i
  // here to be the model of entry i in kHeroModels.
  models_.clear();
  if (widgets_.character) {
    for (const auto& [heroType, name] : kHeroModels) {
      models_.push_back(widgets_.character->require(name, "character model").handle());
    }
  }
  if (widgets_.barExp) {
    engine::GameObject& bar = *widgets_.barExp;
    if (bar.childCount() == 0) {
      throw std::runtime_error(bar.scene().name() + ": " + bar.path() + " has no slider child for barExp");
    }
    engine::GameObject& slider = bar.child(0);
    // The slider and the text are filled in the same pass, which is why show tests just the slider
    // before it uses both.
    expSlider_ = screens::requireComponent<engine::Slider>(slider, "barExp slider");
    if (slider.childCount() < 4) {
      throw std::runtime_error(bar.scene().name() + ": " + slider.path() +
                               " has no fourth child for the experience text");
    }
    expText_ = screens::requireComponent<engine::Text>(slider.child(3), "barExp text");
  }
}

bool MainWarriorCard::show(const Ref<WarriorModel>& warrior) {
  if (!warrior) {
    hide();
    return false;
  }
  if (widgets_.character) {
    showModel(warrior->heroType);
    widgets_.character->setActive(true);
  }
  for (const auto& object : widgets_.alongside) object->setActive(true);

  if (widgets_.name) widgets_.name->setText(warrior->heroName);
  if (widgets_.attack) widgets_.attack->setValue(static_cast<float>(warrior->attack));
  if (widgets_.speed) widgets_.speed->setValue(static_cast<float>(warrior->speed));
  if (widgets_.defend) widgets_.defend->setValue(static_cast<float>(warrior->defend));
  if (widgets_.level) widgets_.level->setText(fmt::format("Level {}", warrior->level));
  if (expSlider_) {
    // With a minimum of 0, 30 points out of 120 fill a quarter of the bar and read "30/120".
    expSlider_->setRange(expSlider_->minValue(), static_cast<float>(warrior->levelUpEpx));
    expSlider_->setValue(static_cast<float>(warrior->expPoint));
    expText_->setText(fmt::format("{}/{}", warrior->expPoint, warrior->levelUpEpx));
  }
  return true;
}

void MainWarriorCard::showModel(const std::string& heroType) {
  // An unknown hero type keeps whichever model was shown before.
  for (std::size_t i = 0; i < kHeroModels.size(); ++i) {
    if (kHeroModels[i].first != heroType) continue;
    // Every model goes off before the match goes on, so one stays visible: "Dion" is index 2 and
    // shows "Rare".
    for (const auto& model : models_) model->setActive(false);
    models_[i]->setActive(true);
    return;
  }
}

void MainWarriorCard::hide() {
  if (widgets_.character) widgets_.character->setActive(false);
  for (const auto& object : widgets_.alongside) object->setActive(false);
}

void MainWarriorCard::showName(const std::string& heroName) {
  if (widgets_.name) widgets_.name->setText(heroName);
}

}  // namespace ff
