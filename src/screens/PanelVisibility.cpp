/*
 * Copies the value of each flag to the active state of its panel. One reaction reads the whole
 * list, so a change in one flag sets all panels again.
 */
#include "screens/PanelVisibility.hpp"

#include "reactive/Reaction.hpp"

#include <utility>

namespace ff::screens {

void watchPanels(const reactive::StateBase& flags, reactive::Lifetime& owner, std::vector<PanelFlag> panels,
                 std::string name) {
  reactive::reaction(
      flags.Lifetime(), owner,
      [panels = std::move(panels)] {
        for (const PanelFlag& p : panels) p.panel->setActive(p.shown->get());
      },
      nullptr, std::move(name));
}

}  // namespace ff::screens
