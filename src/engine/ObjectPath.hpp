#pragma once

#include <string_view>

namespace ff::engine {

class GameObject;
class Scene;

// Finds objects by path. A path is an object name or a "/"-separated chain of names, each step
// searched depth first below the previous one (the first step among all objects of the scene).
// A path that starts with "/" is absolute: each step is a direct child of the previous one, the
// first a root object of the scene. "Name[i]" picks the i-th (0-based) of the siblings called
// Name (for a depth-first step, the siblings of its first match).
class ObjectPath {
 public:
  static GameObject* find(const Scene& scene, std::string_view path);
  // The same, with relative steps searched below `base` ("." is `base` itself); an absolute path
  // still starts at the scene's roots.
  static GameObject* findBelow(const GameObject& base, std::string_view path);
};

}  // namespace ff::engine
