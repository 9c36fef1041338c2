#pragma once

#include <string>
#include <vector>

namespace ff::engine {
class Input;
class Scene;
}

namespace ff::automation {

// The objects a player could tap on the active scene now: visible, on screen, with an enabled
// component that takes pointer events, and frontmost at their own centre (a panel in front hides
// what is behind it, as it does for a pointer). Each is given as an absolute path, with `Name[i]`
// where siblings share a name, so that `tap` reaches exactly that object.
class TapTargets {
 public:
  static std::vector<std::string> list(const engine::Scene& scene, const engine::Input& input);
};

}  // namespace ff::automation
