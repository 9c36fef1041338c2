#pragma once

#include <optional>
#include <string>

namespace ff::engine {
class GameObject;
class Scene;
}

namespace ff::automation {

// The JSON the driver's dump answers with. NODE is {"name", "active" (own flag), "visible"
// (active in the hierarchy), and where present "text", "sprite", "value", "max",
// "interactable", "options", "children": [NODE...]}.
class TreeDump {
 public:
  static void appendNode(std::string& out, const engine::GameObject& object);
  // [NODE...] of the scene's root objects.
  static void appendRoots(std::string& out, const engine::Scene& scene);
  // What the object shows as text (its first text-bearing component), if anything.
  static std::optional<std::string> textOf(const engine::GameObject& object);
};

}  // namespace ff::automation
