#pragma once

#include "engine/GameObject.hpp"
#include "engine/Handle.hpp"
#include "reactive/Lifetime.hpp"
#include "reactive/Observable.hpp"
#include "reactive/StateBase.hpp"

#include <string>
#include <vector>

namespace ff::screens {

// A panel object of a screen and the flag of its panel flag store that shows it.
struct PanelFlag {
  engine::Handle<engine::GameObject> panel;
  const reactive::Observable<bool>* shown;
};

// Creates the reaction `name` ("home dialog", "land dialog" ...) on the flag object's lifetime and
// on `owner` (the screen's): each panel is visible exactly while its flag is true. The flags are
// those of the screen's current flag object, taken when the screen becomes active: a screen left
// with ResetState comes back to a fresh one. An error inside the reaction is logged with its name.
void watchPanels(const reactive::StateBase& flags, reactive::Lifetime& owner, std::vector<PanelFlag> panels,
                 std::string name);

}  // namespace ff::screens
