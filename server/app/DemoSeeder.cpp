#include "app/DemoSeeder.hpp"

#include "rules/Catalog.hpp"
#include "rules/Weather.hpp"
#include "store/Farms.hpp"
#include "store/Items.hpp"
#include "store/Social.hpp"
#include "store/Users.hpp"
#include "store/Warriors.hpp"

namespace ff::server {

namespace {

// The demo's friends. They sign in with the demo password too, so that both sides of a friendship
// can be played on a development server: one player answers a request the other sees.
constexpr const char* kFriendNames[] = {"mira", "tomas", "kenji"};

std::int64_t ensureUser(Connection& c, const std::string& name, const std::string& hash, std::int64_t now) {
  if (auto user = Users::byName(c, name)) {
    Users::setPassword(c, user->id, hash, now);
    return user->id;
  }
  return Users::create(c, name, hash, now);
}

}  // namespace

bool DemoSeeder::seed(const std::string& password) {
  const std::string hash = hasher_.hash(password);
  const std::int64_t now = clock_.now();
  return db_.write([&](Connection& c) {
    if (auto existing = Users::byName(c, kUsername)) {
      Users::setPassword(c, existing->id, hash, now);
      for (const char* name : kFriendNames) {
        if (auto user = Users::byName(c, name)) Users::setPassword(c, user->id, hash, now);
      }
      return false;
    }
    const std::int64_t demo = Users::create(c, kUsername, hash, now);
    Users::changeBalance(c, demo, 200000, now);
    Users::changeKeys(c, demo, 30, now);
    Users::addExp(c, demo, 60, now);

    // Two warriors; the first is the default one. The second has spent its energy.
    Warriors::create(c, demo, *WarriorRules::hero("Dion"), "Ember", std::nullopt, "", random_, now);
    WarriorRow tired = Warriors::create(c, demo, *WarriorRules::hero("Aidens"), "Moss", std::nullopt, "", random_, now);
    tired.usedEnergy = tired.energy;
    tired.expPoint = 120;
    Warriors::save(c, tired, now);

    // Something of every shop group, seeds and goods for the warehouse, fragments for an egg.
    const std::pair<std::string_view, int> stock[] = {
        {"HAT_GIONG", 10}, {"SEED_WORLD", 6}, {"TUI_TIEN", 2}, {"VEXO", 1},    {"SKILL_BOOK", 1},
        {"BLUE_STONE", 2}, {"BNB", 1},        {"GEN1", 7},     {"GEN1_EGG", 1}, {"GEN2", 1},
    };
    for (const auto& [code, quantity] : stock) Items::add(c, demo, Items::byCode(c, code).id, quantity, now, "gift");

    // Plots: ripe, growing with and without care, and empty ones.
    const auto plant = Farms::defaultPlant(c);
    const auto plots = Farms::plots(c, demo);
    const int weather = Weather::normal().id;
    if (plant && plots.size() >= 6) {
      Farms::sow(c, plots[0].id, plant->id, now - plant->timeMaturity - 10, weather);
      Farms::sow(c, plots[1].id, plant->id, now - plant->timeMaturity - 60, Weather::good().id);
      Farms::care(c, plots[1].id, true, true);
      Farms::sow(c, plots[2].id, plant->id, now - plant->timeMaturity / 2, weather);
      Farms::sow(c, plots[3].id, plant->id, now - 10, weather);
      Farms::care(c, plots[3].id, true, false);
      Farms::sow(c, plots[4].id, plant->id, now, Weather::bad().id);
    }

    // Two friends and one request waiting for an answer.
    const std::int64_t mira = ensureUser(c, kFriendNames[0], hash, now);
    const std::int64_t tomas = ensureUser(c, kFriendNames[1], hash, now);
    const std::int64_t kenji = ensureUser(c, kFriendNames[2], hash, now);
    Social::request(c, demo, mira, "ACCEPTED", now);
    Social::request(c, tomas, demo, "ACCEPTED", now);
    Social::request(c, kenji, demo, "PENDING", now);
    return true;
  });
}

}  // namespace ff::server
