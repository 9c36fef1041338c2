/*
 * Lists the paths of tappable objects by walking the active scene depth first from its roots.
 * walk() extends the path with step() at each level and adds an object when it handles the pointer
 * and the input's hit test at its centre returns that same object.
 */
#include "automation/TapTargets.hpp"

#include "engine/Behaviour.hpp"
#include "engine/GameObject.hpp"
#include "engine/Input.hpp"
#include "engine/Scene.hpp"
#include "engine/ScreenSpace.hpp"

#include <cmath>
#include <fmt/format.h>

namespace ff::automation {
namespace {

// Half the layout's screen: 1920 × 1080 units around the origin.
constexpr float kHalfWidth = 960;
constexpr float kHalfHeight = 540;

// A disabled behaviour is passed over and the search goes on; a handler that is not a Behaviour
// has no enabled state to check and counts at once.
bool handlesPointer(engine::GameObject& object) {
  for (std::size_t i = 0; i < object.componentCount(); ++i) {
    engine::Component& component = object.component(i);
    if (component.pointerHandler() == nullptr) continue;
    const auto* behaviour = dynamic_cast<const engine::Behaviour*>(&component);
    if (behaviour == nullptr || behaviour->isActiveAndEnabled()) return true;
  }
  return false;
}

// `name` or `name[i]` when other objects among `siblings` carry the same name.
template <typename SiblingAt>
std::string step(const engine::GameObject& object, std::size_t count, SiblingAt siblingAt) {
  std::size_t same = 0;
  // Counts the namesakes before the object: among siblings A, B, A the last becomes "A[1]" and B
  // stays "B".
  std::size_t index = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const engine::GameObject& sibling = siblingAt(i);
    if (&sibling == &object) index = same;
    if (sibling.name() == object.name()) ++same;
  }
  return same > 1 ? fmt::format("{}[{}]", object.name(), index) : object.name();
}

void walk(engine::GameObject& object, const std::string& path, const engine::Input& input,
          std::vector<std::string>& out) {
  // Ends the whole branch, since nothing below an inactive object is active in the hierarchy.
  if (!object.activeInHierarchy()) return;
  if (handlesPointer(object)) {
    const engine::Vec2 centre = engine::ScreenSpace::rectOf(object).centre;
    if (std::abs(centre.x) <= kHalfWidth && std::abs(centre.y) <= kHalfHeight && input.hitTest(centre) == &object) {
      out.push_back(path);
    }
  }
  // Children are visited even when their parent was not listed.
  for (std::size_t i = 0; i < object.childCount(); ++i) {
    engine::GameObject& child = object.child(i);
    walk(child, path + "/" + step(child, object.childCount(), [&](std::size_t k) -> const engine::GameObject& {
                                    return object.child(k);
                                  }),
         input, out);
  }
}

}  // namespace

std::vector<std::string> TapTargets::list(const engine::Scene& scene, const engine::Input& input) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < scene.rootCount(); ++i) {
    engine::GameObject& root = scene.root(i);
    walk(root, "/" + step(root, scene.rootCount(), [&](std::size_t k) -> const engine::GameObject& { return scene.root(k); }),
         input, out);
  }
  return out;
}

}  // namespace ff::automation
