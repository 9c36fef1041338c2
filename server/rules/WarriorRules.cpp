/*
 * Holds the fixed hero table, draws from it by weight and checks warrior names before they are
 * stored. Heroes are handed out as pointers and references into that static table, so nobody has
 * to free them.
 */
#include "rules/WarriorRules.hpp"

#include "text/Utf8.hpp"

#include <array>
#include <vector>

namespace ff::server {

namespace {

constexpr std::array<HeroSpec, 5> kHeroes{{
    {1, "Aidens", "common", 100, 10, 8, 9, 5, 50},
    {2, "Dylan", "uncommon", 115, 12, 9, 10, 6, 25},
    {3, "Dion", "rare", 130, 14, 11, 12, 7, 15},
    {4, "Knox", "epic", 150, 17, 13, 14, 8, 7},
    {5, "Jez", "legendary", 180, 21, 16, 17, 10, 3},
}};

bool isSpace(char32_t c) { return c == ' ' || c == '\t' || c == 0xA0 || c == 0x3000; }

}  // namespace

std::span<const HeroSpec> WarriorRules::heroes() { return kHeroes; }

const HeroSpec* WarriorRules::hero(std::string_view heroType) {
  for (const auto& spec : kHeroes) {
    if (spec.heroType == heroType) return &spec;
  }
  return nullptr;
}

const HeroSpec& WarriorRules::rollHero(RandomSource& random) {
  int total = 0;
  for (const auto& spec : kHeroes) total += spec.summonWeight;
  // The weights add up to 100. A roll of 80 passes Aidens and leaves 30, passes Dylan and leaves
  // 5, and so stops at Dion, whose weight is 15.
  int roll = static_cast<int>(random.below(static_cast<std::uint32_t>(total)));
  for (const auto& spec : kHeroes) {
    if (roll < spec.summonWeight) return spec;
    roll -= spec.summonWeight;
  }
  return kHeroes.front();
}

WarriorStats WarriorRules::levelUp(WarriorStats stats) {
  return {stats.hp + 10, stats.attack + 2, stats.defend + 2, stats.speed + 1};
}

std::optional<std::string> WarriorRules::cleanName(std::string_view name) {
  struct Point {
    std::size_t begin;
    std::size_t end;
    char32_t value;
  };
  // Byte offsets are kept beside each code point, so that trimming and the length limit count
  // characters while the final substr cuts bytes.
  std::vector<Point> points;
  std::size_t i = 0;
  while (i < name.size()) {
    const std::size_t begin = i;
    char32_t c = 0;
    const std::size_t length = text::Utf8::decode(name, i, c);
    if (length == 0) return std::nullopt;
    i += length;
    if (c < 0x20 || (c >= 0x7F && c < 0xA0)) return std::nullopt;
    points.push_back({begin, i, c});
  }
  std::size_t first = 0;
  std::size_t last = points.size();
  while (first < last && isSpace(points[first].value)) ++first;
  while (last > first && isSpace(points[last - 1].value)) --last;
  // A name made only of spaces ends with first equal to last. The limit applies after trimming, so
  // outer spaces do not count.
  if (first == last || last - first > static_cast<std::size_t>(kNameMaxCodePoints)) return std::nullopt;
  return std::string(name.substr(points[first].begin, points[last - 1].end - points[first].begin));
}

}  // namespace ff::server
