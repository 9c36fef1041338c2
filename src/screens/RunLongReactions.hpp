#pragma once

#include <utility>

namespace ff {

// Remembers for the whole run that the loading screen has made its run-long reactions (the stored
// wallet and profile values with the picture cache, and the main warrior). They live on the state
// objects' lifetimes, which outlast every screen, while the loading screen is shown at every
// sign-in: made again at each visit, N sign-ins would leave N copies writing the same values and
// starting N downloads of the avatar for every profile that arrives. One per run, shared by
// every loading screen.
class RunLongReactions {
 public:
  // True the first time only; the caller makes the reactions then.
  bool claim() { return !std::exchange(made_, true); }

 private:
  bool made_ = false;
};

}  // namespace ff
