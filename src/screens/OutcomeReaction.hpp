#pragma once

#include "engine/GameObject.hpp"
#include "engine/Handle.hpp"
#include "reactive/Lifetime.hpp"
#include "reactive/Observable.hpp"

#include <functional>
#include <optional>
#include <string>

namespace ff::screens {

// Where a screen shows how the actions it watches went: its busy indicator and its error dialog.
struct OutcomeView {
  engine::Handle<engine::GameObject> loading;
  engine::Handle<engine::GameObject> dialogError;
  // The screen writes the debug line "dialogError" with the message before it shows a failure.
  bool logsErrors = false;
};

// The common properties of a watched state object.
struct OutcomeSource {
  reactive::Lifetime& lifetime;
  const reactive::Observable<bool>& loading;
  const reactive::Observable<std::optional<bool>>& success;
  const reactive::Observable<std::string>& message;
};

// Creates the reaction `name` by which a screen watches one store's actions, registered on the
// state object's lifetime and on `owner` (the screen's): `loading` shows while an action runs; a
// success runs `onSuccess`; a failure shows the state's Message in the error dialog and then calls
// `clearMessage`, the store's operation that empties it, so the same text is not shown twice (the
// emptied message runs the reaction again, and an empty message shows nothing). The reaction has
// no error handler: an error inside it is logged with its name.
void watchOutcome(const OutcomeSource& source, reactive::Lifetime& owner, const OutcomeView& view, std::string name,
                  std::function<void()> onSuccess, std::function<void()> clearMessage);

// The same for a store with one state object, `State`, and the operation `clearFailureText()`.
template <class Store>
void watchOutcome(Store& store, reactive::Lifetime& owner, const OutcomeView& view, std::string name,
                  std::function<void()> onSuccess) {
  const auto& state = store.State;
  watchOutcome(OutcomeSource{state.Lifetime(), state.Loading, state.Success, state.Message}, owner, view,
               std::move(name), std::move(onSuccess), [&store] { store.clearFailureText(); });
}

}  // namespace ff::screens
