/*
 * Binds one copied row object to one warrior and writes that warrior's data into it. The
 * constructor looks up each widget once by child name and keeps handles, so it has to succeed
 * before show can write anything. show then fills icon, marker, name and the four stats from the
 * held warrior, while setName and setMarked let the panel change a single part later without a
 * refill.
 */
#include "screens/panels/WarriorRow.hpp"

#include "screens/Widgets.hpp"
#include "tables/CharacterImage.hpp"
#include "widgets/BarControl.hpp"

#include <utility>

namespace ff {
namespace {

// The order is the contract with show: entry 0 receives attack, 1 speed, 2 defend and 3 hit
// points. Reordering the pairs puts numbers under the wrong bars.
constexpr std::array<std::pair<const char*, const char*>, 4> kStatParts = {{
    {"BarOne", "ValueChangeOne"},
    {"BarTwo", "ValueChangeTwo"},
    {"BarThree", "ValueChangeThree"},
    {"BarFour", "ValueChangeFour"},
}};

constexpr engine::Color kOpaqueWhite{1, 1, 1, 1};

}  // namespace

WarriorRow::WarriorRow(engine::GameObject& row, Ref<WarriorModel> warrior)
    : row_(row.handle()), warrior_(std::move(warrior)) {
  button_ = screens::requireComponent<engine::Button>(row, "row");
  image_ = screens::requireChild<engine::Image>(row, "Image", "Image");
  activeImg_ = row.require("Active_Img", "Active_Img").handle();
  name_ = screens::requireChild<engine::Text>(row, "Name", "Name");
  for (std::size_t i = 0; i < kStatParts.size(); ++i) {
    stats_[i].bar = screens::requireChild<BarControl>(row, kStatParts[i].first, kStatParts[i].first);
    stats_[i].number = screens::requireChild<engine::Text>(row, kStatParts[i].second, kStatParts[i].second);
  }
}

void WarriorRow::show() {
  const WarriorModel& w = *warrior_;
  // A hero type outside the table keeps the template's icon and marker.
  if (const auto icon = CharacterImage::GetCharacterIcon(w.heroType)) {
    image_->setSprite(*icon);
    // A warrior the server sends without isDefault counts as marked.
    setMarked(w.isDefault.value_or(1) != 0);
  }
  setName(w.heroName);
  showStat(stats_[0], w.attack, w.attack);
  showStat(stats_[1], w.speed, w.speed);
  showStat(stats_[2], w.defend, w.defend);
  showStat(stats_[3], hpBarValue(w), w.hp);
}

void WarriorRow::setName(const std::string& heroName) { name_->setText(heroName); }

void WarriorRow::setMarked(bool marked) { activeImg_->setActive(marked); }

std::optional<long long> WarriorRow::hpBarValue(const WarriorModel& w) {
  // With attack 10, speed 12, defend 4 and hp 50 the divisor is 10 + 12 + 8 = 30, and 50 * 20 / 30
  // gives 33.
  const long long divisor = static_cast<long long>(w.attack) + w.speed + 2LL * w.defend;
  if (divisor == 0) return std::nullopt;
  return static_cast<long long>(w.hp) * 20 / divisor;
}

void WarriorRow::showStat(const Stat& stat, std::optional<long long> barValue, int number) {
  BarControl& bar = *stat.bar;
  // Both slots must exist before they are written. Without a bar value, slot 0 keeps what it held,
  // or 0 if it was just added.
  if (bar.values.size() < 2) bar.values.resize(2, 0);
  if (barValue) bar.values[0] = static_cast<float>(*barValue);
  bar.values[1] = 0;
  stat.number->setText(std::to_string(number));
  stat.number->setColor(kOpaqueWhite);
}

}  // namespace ff
