#pragma once

#include "models/WarriorModels.hpp"
#include "reactive/State.hpp"

#include <vector>

namespace ff {

class HttpTransport;

struct HistoryMatchState : reactive::State<reactive::props::StateName, reactive::props::Success,
                                           reactive::props::Loading, reactive::props::Message> {
  using State::State;
  reactive::Observable<Ref<std::vector<Ref<HistoryMatchModel>>>> ListHistoryMatch{this};
};

// The player's last 100 battles. The outcome is not reset when a read starts, so a second success in
// a row notifies only through the new list; "LOADING" stays in StateName once written.
class HistoryMatchStore {
 public:
  explicit HistoryMatchStore(HttpTransport& http);
  HistoryMatchStore(const HistoryMatchStore&) = delete;
  HistoryMatchStore& operator=(const HistoryMatchStore&) = delete;

  void getHistoryMatch();
  // Empties the failure text once a screen has shown it, so the same failure is not shown twice.
  void clearFailureText();

  const HistoryMatchState& State = state_;

 private:
  HttpTransport& http_;
  reactive::Lifetime lifetime_;
  HistoryMatchState state_{lifetime_};
};

}  // namespace ff
