/*
 * Fetches the battle history and publishes the rows of the page, not the page object, in
 * state_.ListHistoryMatch.
 */
#include "stores/HistoryMatchStore.hpp"

#include "net/HttpTransport.hpp"
#include "stores/Action.hpp"

namespace ff {

HistoryMatchStore::HistoryMatchStore(HttpTransport& http) : http_(http) {}

void HistoryMatchStore::getHistoryMatch() {
  action::start(action::on(state_), {.phaseLabel = true, .reset = action::Reset::None},
                [this] {
                  // Only page 1 is asked for, so a player with 130 battles gets at most 100 of
                  // them.
                  return http_.Get<DataHistoryMatch>("battle/enemy/history",
                                                     Parameters{}.add("page", 1).add("pageSize", 100));
                },
                [this](const Ref<DataHistoryMatch>& page) { state_.ListHistoryMatch = page->data; },
                "HistoryMatchStore.getHistoryMatch");
}

void HistoryMatchStore::clearFailureText() { state_.Message = ""; }

}  // namespace ff
