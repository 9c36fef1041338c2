/*
 * Turns a path string into the object it names, or null when a step does not parse or match. Both
 * public calls go through walk(), which cuts the path at each slash and uses the object found so
 * far as the base of the next step. Absolute steps look at direct children only, while relative
 * ones search depth first. In the helpers a null parent or base stands for the scene itself, so
 * root objects go through the same code.
 */
#include "engine/ObjectPath.hpp"

#include "engine/GameObject.hpp"
#include "engine/Scene.hpp"

#include <charconv>
#include <optional>

namespace ff::engine {
namespace {

struct Step {
  std::string_view name;
  std::optional<std::size_t> index;
};

// Splits "Slot[12]" into the name "Slot" and index 12: the bracket is at 4 and the size is 8, so
// two digits start at 5.
std::optional<Step> parseStep(std::string_view text) {
  Step step{text, std::nullopt};
  if (!text.empty() && text.back() == ']') {
    const auto open = text.rfind('[');
    if (open == std::string_view::npos) return std::nullopt;
    const std::string_view digits = text.substr(open + 1, text.size() - open - 2);
    std::size_t index = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
    // For an unsigned type from_chars rejects a minus sign, and it reports overflow, so "Slot[]",
    // "Slot[-1]" and "Slot[1x]" fail the step instead of meaning index 0.
    if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size()) {
      return std::nullopt;
    }
    step.name = text.substr(0, open);
    step.index = index;
  }
  if (step.name.empty()) return std::nullopt;
  return step;
}

// The siblings of an object: its parent's children, or the scene's roots.
std::size_t siblingCount(const Scene& scene, const GameObject* parent) {
  return parent ? parent->childCount() : scene.rootCount();
}
GameObject& sibling(const Scene& scene, const GameObject* parent, std::size_t i) {
  return parent ? parent->child(i) : scene.root(i);
}

GameObject* nthNamed(const Scene& scene, const GameObject* parent, std::string_view name,
                     std::size_t n) {
  for (std::size_t i = 0, count = siblingCount(scene, parent); i < count; ++i) {
    GameObject& candidate = sibling(scene, parent, i);
    // n drops only on a name match, so siblings with other names do not count.
    if (candidate.name() == name && n-- == 0) return &candidate;
  }
  return nullptr;
}

// Depth-first below `base`, or over the whole scene when `base` is null.
GameObject* firstBelow(const Scene& scene, const GameObject* base, std::string_view name) {
  if (base) return base->find(name);
  for (std::size_t i = 0; i < scene.rootCount(); ++i) {
    GameObject& root = scene.root(i);
    if (root.name() == name) return &root;
    if (GameObject* found = root.find(name)) return found;
  }
  return nullptr;
}

GameObject* walk(const Scene& scene, const GameObject* base, std::string_view path) {
  const bool absolute = !path.empty() && path.front() == '/';
  if (absolute) {
    path.remove_prefix(1);
    base = nullptr;
  }
  if (path.empty()) return nullptr;
  const GameObject* current = base;
  while (true) {
    const auto slash = path.find('/');
    const std::string_view text = path.substr(0, slash);
    GameObject* next = nullptr;
    // As the first step of a scene-wide search there is no current object, so "." gives null.
    if (text == "." && !absolute) {
      next = const_cast<GameObject*>(current);
    } else {
      auto step = parseStep(text);
      if (!step) return nullptr;
      if (absolute) {
        next = nthNamed(scene, current, step->name, step->index.value_or(0));
      } else {
        next = firstBelow(scene, current, step->name);
        // For "Plot[2]" the search finds the first Plot, then the third Plot under that one's
        // parent is taken.
        if (next && step->index) next = nthNamed(scene, next->parent(), step->name, *step->index);
      }
    }
    if (next == nullptr) return nullptr;
    if (slash == std::string_view::npos) return next;
    current = next;
    // A trailing slash leaves an empty last step, which parseStep() rejects.
    path.remove_prefix(slash + 1);
  }
}

}  // namespace

GameObject* ObjectPath::find(const Scene& scene, std::string_view path) {
  return walk(scene, nullptr, path);
}

GameObject* ObjectPath::findBelow(const GameObject& base, std::string_view path) {
  return walk(base.scene(), &base, path);
}

}  // namespace ff::engine
