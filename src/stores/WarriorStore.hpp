#pragma once

#include "models/WarriorModels.hpp"
#include "models/WireTypes.hpp"
#include "reactive/State.hpp"

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace ff {

class HttpTransport;

using WarriorCommonProps = reactive::State<reactive::props::Success, reactive::props::Loading, reactive::props::Message>;

// The player's roster.
struct WarriorState : WarriorCommonProps {
  using State::State;
  reactive::Observable<Ref<std::vector<Ref<WarriorModel>>>> ListWarrior{this};
};
struct WarriorDetailState : WarriorCommonProps {
  using State::State;
  reactive::Observable<Ref<WarriorModel>> Warrior{this};
};
struct WarriorSelectDefaultState : WarriorCommonProps {
  using State::State;
  reactive::Observable<Ref<WarriorModel>> Warrior{this};
};
struct WarriorCreateState : WarriorCommonProps {
  using State::State;
  reactive::Observable<Ref<WarriorModel>> Warrior{this};
};
struct RechargeWarriorState : WarriorCommonProps {
  using State::State;
  reactive::Observable<Ref<WarriorModel>> RechargeWarrior{this};
};
struct EquipItemWarriorState : WarriorCommonProps {
  using State::State;
  reactive::Observable<Ref<EquipItemModel>> EquipItemWarrior{this};
};

// The roster and the actions on one warrior. Each action with a showLoading argument raises
// Loading only when it is true (a push-triggered reload passes false) and always clears it.
class WarriorStore {
 public:
  explicit WarriorStore(HttpTransport& http);
  WarriorStore(const WarriorStore&) = delete;
  WarriorStore& operator=(const WarriorStore&) = delete;

  void getWarrior(bool showLoading);
  void getWarriorDetail(std::string uniqueNumber, bool showLoading);
  void selectWarriorDefault(std::string uniqueNumber, bool showLoading);
  void rechargeWarriors(std::string uniqueNumber, bool showLoading);
  void equipItem(std::string uniqueNumber, int storageId, bool showLoading);
  void createWarrior(BigInteger tokenId, std::string uri, bool showLoading);
  // Empties the failure text once a screen has shown it, so the same failure is not shown twice.
  void clearFailureText();
  // The same for the default selection, and forgetting a selection the screens have taken in, so
  // it is taken in once.
  void clearSelectionFailureText();
  void forgetSelection();
  // The same for equipping an item.
  void clearEquipFailureText();
  // Gives the first warrior of the roster with `uniqueNumber` the name `heroName`, in place: a
  // rename changes nothing else, so the roster is not read again and no list is rebuilt. The
  // warrior's position in the roster, or nothing when the roster has no such warrior. A roster
  // asked for before this rename and answered after it keeps the new name (the server may have
  // read the roster before it renamed).
  std::optional<std::size_t> renameInList(const std::string& uniqueNumber, const std::string& heroName);
  // The out-of-energy dialog's: a recharge's failure text once shown, and the recharged warrior
  // once it has been taken into the main warrior (so it is taken once).
  void clearRechargeFailureText();
  void forgetRecharge();

  const WarriorState& State = state_;
  const ff::WarriorDetailState& WarriorDetailState = warriorDetailState_;
  const ff::WarriorSelectDefaultState& WarriorSelectDefaultState = warriorSelectDefaultState_;
  const ff::WarriorCreateState& WarriorCreateState = warriorCreateState_;
  const ff::RechargeWarriorState& RechargeWarriorState = rechargeWarriorState_;
  const ff::EquipItemWarriorState& EquipItemWarriorState = equipItemWarriorState_;

 private:
  // Lays over a roster the renames made here after it was asked for (`sentAfter` renames in).
  void keepRenamesSince(std::uint64_t sentAfter, const Ref<std::vector<Ref<WarriorModel>>>& warriors) const;

  HttpTransport& http_;
  // The renames made here, counted, and each warrior's latest with its count: one entry per
  // warrior renamed, so the table stays as small as the roster.
  struct LocalName {
    std::uint64_t at = 0;
    std::string heroName;
  };
  std::uint64_t localRenames_ = 0;
  std::map<std::string, LocalName> localNames_;
  reactive::Lifetime lifetime_;
  WarriorState state_{lifetime_};
  ff::WarriorDetailState warriorDetailState_{lifetime_};
  ff::WarriorSelectDefaultState warriorSelectDefaultState_{lifetime_};
  ff::WarriorCreateState warriorCreateState_{lifetime_};
  ff::RechargeWarriorState rechargeWarriorState_{lifetime_};
  ff::EquipItemWarriorState equipItemWarriorState_{lifetime_};
};

}  // namespace ff
