/*
 * Each request method hands action::start one state object, a request and a writer that stores the
 * reply in that state. Hero names need more care: renameInList records a rename made on the
 * client, and getWarrior lays it over a list that was asked for before the rename. The counter
 * localRenames_ puts the two in order, so it must only grow. The clear and forget methods each
 * reset a single field of a single state.
 */
#include "stores/WarriorStore.hpp"

#include "net/HttpTransport.hpp"
#include "stores/Action.hpp"
#include "text/PercentEncoding.hpp"

#include <charconv>
#include <cstdint>

namespace ff {

WarriorStore::WarriorStore(HttpTransport& http) : http_(http) {}

void WarriorStore::getWarrior(bool showLoading) {
  // Taken before the request starts and captured by value; read in the writer instead, it would
  // already include the renames made meanwhile, and none would count as newer.
  const std::uint64_t sentAfter = localRenames_;
  action::start(action::on(state_), {.showLoading = showLoading},
                [this] { return http_.Get<std::vector<Ref<WarriorModel>>>("character/user"); },
                [this, sentAfter](const Ref<std::vector<Ref<WarriorModel>>>& warriors) {
                  // Runs before the assignment, so whatever reacts to ListWarrior finds the
                  // corrected names.
                  keepRenamesSince(sentAfter, warriors);
                  state_.ListWarrior = warriors;
                },
                "WarriorStore.getWarrior");
}

// Edits the reply's records in place. A null list and null entries are skipped.
void WarriorStore::keepRenamesSince(std::uint64_t sentAfter, const Ref<std::vector<Ref<WarriorModel>>>& warriors) const {
  if (!warriors) return;
  for (const Ref<WarriorModel>& warrior : *warriors) {
    if (!warrior) continue;
    const auto renamed = localNames_.find(warrior->uniqueNumber);
    // With the count at 2 when the list was requested, a rename during the call gets 3, and 3 > 2
    // keeps the local name. The next request captures 3, so the server's name then stands.
    if (renamed != localNames_.end() && renamed->second.at > sentAfter) warrior->heroName = renamed->second.heroName;
  }
}

// A number such as "a/b" goes out as "a%2Fb".
void WarriorStore::getWarriorDetail(std::string uniqueNumber, bool showLoading) {
  // The unique number stays one path segment, whatever it holds.
  action::start(action::on(warriorDetailState_), {.showLoading = showLoading},
                [this, path = "character/detail/" + text::percentEncode(uniqueNumber, text::PercentStyle::PathSegment)] {
                  return http_.Get<WarriorModel>(path);
                },
                [this](const Ref<WarriorModel>& warrior) { warriorDetailState_.Warrior = warrior; },
                "WarriorStore.getWarriorDetail");
}

void WarriorStore::selectWarriorDefault(std::string uniqueNumber, bool showLoading) {
  action::start(action::on(warriorSelectDefaultState_), {.showLoading = showLoading},
                [this, uniqueNumber] {
                  // The number is captured by value because the request may outlive this method's
                  // parameter.
                  return http_.Post<WarriorModel>("character/selected-default",
                                                  Parameters{}.add("uniqueNumber", uniqueNumber));
                },
                [this](const Ref<WarriorModel>& warrior) { warriorSelectDefaultState_.Warrior = warrior; },
                "WarriorStore.selectWarriorDefault");
}

void WarriorStore::rechargeWarriors(std::string uniqueNumber, bool showLoading) {
  action::start(action::on(rechargeWarriorState_), {.showLoading = showLoading},
                [this, uniqueNumber] {
                  return http_.Post<WarriorModel>("character/recharge",
                                                  Parameters{}.add("uniqueNumber", uniqueNumber));
                },
                [this](const Ref<WarriorModel>& warrior) { rechargeWarriorState_.RechargeWarrior = warrior; },
                "WarriorStore.rechargeWarriors");
}

void WarriorStore::equipItem(std::string uniqueNumber, int storageId, bool showLoading) {
  action::start(action::on(equipItemWarriorState_), {.showLoading = showLoading},
                [this, uniqueNumber, storageId] {
                  return http_.Post<EquipItemModel>(
                      "character-item/equip-item",
                      Parameters{}.add("uniqueNumber", uniqueNumber).add("storageId", storageId));
                },
                [this](const Ref<EquipItemModel>& item) { equipItemWarriorState_.EquipItemWarrior = item; },
                "WarriorStore.equipItem");
}

void WarriorStore::createWarrior(BigInteger tokenId, std::string uri, bool showLoading) {
  action::start(action::on(warriorCreateState_), {.showLoading = showLoading},
                [this, tokenId, uri] {
                  return http_.Post<WarriorModel>(
                      "character/create", Parameters{}.add("tokenId", tokenId).add("uri", uri));
                },
                [this](const Ref<WarriorModel>& warrior) { warriorCreateState_.Warrior = warrior; },
                "WarriorStore.createWarrior");
}

void WarriorStore::clearFailureText() { state_.Message = ""; }

void WarriorStore::clearSelectionFailureText() { warriorSelectDefaultState_.Message = ""; }

// Empty means no outcome, whereas false would read as a failure.
void WarriorStore::forgetSelection() { warriorSelectDefaultState_.Success = std::nullopt; }

void WarriorStore::clearRechargeFailureText() { rechargeWarriorState_.Message = ""; }

// Drops only the record; Success keeps its last value.
void WarriorStore::forgetRecharge() { rechargeWarriorState_.RechargeWarrior = nullptr; }

void WarriorStore::clearEquipFailureText() { equipItemWarriorState_.Message = ""; }

// Returns the row of the renamed warrior, or nothing when no list is loaded or the warrior is not
// in it; the rename is recorded even then, for a list still on its way.
std::optional<std::size_t> WarriorStore::renameInList(const std::string& uniqueNumber, const std::string& heroName) {
  // A second rename of the same warrior replaces the first and takes a higher count.
  localNames_[uniqueNumber] = LocalName{.at = ++localRenames_, .heroName = heroName};
  const Ref<std::vector<Ref<WarriorModel>>>& list = state_.ListWarrior.peek();
  if (!list) return std::nullopt;
  for (std::size_t i = 0; i < list->size(); ++i) {
    const Ref<WarriorModel>& warrior = (*list)[i];
    if (warrior && warrior->uniqueNumber == uniqueNumber) {
      // Changes the shared record without assigning ListWarrior, so the returned index is how the
      // caller learns which row changed.
      warrior->heroName = heroName;
      return i;
    }
  }
  return std::nullopt;
}

}  // namespace ff
