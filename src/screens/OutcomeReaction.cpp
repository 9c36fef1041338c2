/*
 * Turns a store's loading flag and its success or failure into what the screen shows, inside a
 * single reaction.
 */
#include "screens/OutcomeReaction.hpp"

#include "log/Log.hpp"
#include "reactive/Reaction.hpp"
#include "screens/panels/ErrorDialogController.hpp"

#include <utility>

namespace ff::screens {

void watchOutcome(const OutcomeSource& source, reactive::Lifetime& owner, const OutcomeView& view, std::string name,
                  std::function<void()> onSuccess, std::function<void()> clearMessage) {
  // The observables are captured by reference and must outlive the reaction, while the view and
  // the callbacks are stored in it.
  reactive::reaction(
      source.lifetime, owner,
      [&loading = source.loading, &success = source.success, &message = source.message, view,
       onSuccess = std::move(onSuccess), clearMessage = std::move(clearMessage)] {
        view.loading->setActive(loading.get());
        // An outcome without a value matches neither branch, so only the loading indicator is
        // updated.
        const std::optional<bool> outcome = success.get();
        if (outcome == true) {
          onSuccess();
        } else if (outcome == false) {
          if (view.logsErrors) log::debugf("dialogError {}", message.get());
          ErrorDialogController::ShowDialogError(view.dialogError, message.get());
          clearMessage();
        }
      },
      nullptr, std::move(name));
}

}  // namespace ff::screens
