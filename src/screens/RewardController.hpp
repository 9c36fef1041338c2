#pragma once

#include "async/Task.hpp"
#include "engine/Behaviour.hpp"
#include "engine/Button.hpp"
#include "engine/GameObject.hpp"
#include "engine/Handle.hpp"
#include "engine/Text.hpp"
#include "screens/ClickSubscriptions.hpp"
#include "screens/OutcomeReaction.hpp"
#include "stores/Container.hpp"

#include <string>

namespace ff {

class RewardChestStore;
class RewardDialogStore;
class WalletStore;

// The chest screen: the ruby and the amethyst chest with their names, the player's keys, and for
// each chest an open-one and an open-all button with its cost text and the overlay shown over it
// while it cannot be used. It reads the chests each time it becomes active and counts down, per
// chest, the openings the day still allows (`totalRewardRed`, `totalRewardPurple`, refilled from
// each chest list). The buttons follow the keys and the counters (setDisplayButton) whenever the
// wallet storage or the chest list is read again, not after each opening: the server pushes the
// new wallet storage after an opening.
//
// An opening moves the opened chest to the middle of the result panel and hides the other; the
// chest's opening effect (openbox) plays the opening and fills the result slots, and the result
// dialog puts both chests back. A failed opening shows its message after 2 s; the error 609 (no
// chest of that kind left today) lowers or empties the chest's counter. The opening counts on the
// chest whose button was pressed, whatever the server numbers its chests.
class RewardController final : public engine::Behaviour {
 public:
  static constexpr std::string_view kTypeName = "RewardController";

  void inject(Container& container);
  void declareRefs(engine::RefBinder& refs) override;
  bool wantsUpdate() const override { return false; }

  // The open buttons and `back`. Without a chest list the four open operations do nothing.
  void OpenOneRuby();
  void OpenAllRuby();
  void OpenOneAmethyst();
  void OpenAllAmethyst();
  void BackHome();

  // Recomputes the open buttons, their overlays and cost texts from the keys and the counters,
  // once both the wallet storage and the chest list have been read.
  void setDisplayButton();
  void ShowDialogError(const std::string& message);
  // After 2 s of game time, ShowDialogError(message).
  void WaitForTime(std::string message);

  int totalRewardRed() const { return totalRewardRed_; }
  int totalRewardPurple() const { return totalRewardPurple_; }
  int chestId() const { return chestId_; }

 protected:
  void onEnable() override;
  void onDestroy() override;

 private:
  enum class Chest { Ruby, Amethyst };

  void connectHandlers();
  void createReactions();
  void open(Chest chest, bool all);
  int& counterOf(Chest chest) { return chest == Chest::Ruby ? totalRewardRed_ : totalRewardPurple_; }
  async::Task<void> showErrorLater(std::string message);

  // Injected.
  RewardChestStore* rewardChestStore_ = nullptr;
  RewardDialogStore* rewardDialogStore_ = nullptr;
  WalletStore* walletStore_ = nullptr;

  // Set in the layout.
  engine::Handle<engine::Button> buttonOpenRuby_;
  engine::Handle<engine::Button> buttonOpenAllRuby_;
  engine::Handle<engine::Button> buttonOpenAmethyst_;
  engine::Handle<engine::Button> buttonOpenAllAmethyst_;
  engine::Handle<engine::Button> back_;
  engine::Handle<engine::Text> receiveKeyPoint_;
  engine::Handle<engine::Text> valueOpenOneRuby_;
  engine::Handle<engine::Text> valueOpenAllRuby_;
  engine::Handle<engine::Text> valueOpenOneAmethyst_;
  engine::Handle<engine::Text> valueOpenAllAmethyst_;
  engine::Handle<engine::Text> rubyChestName_;
  engine::Handle<engine::Text> amethystChestName_;
  engine::Handle<engine::GameObject> disabledOneRed_;
  engine::Handle<engine::GameObject> disabledAllRed_;
  engine::Handle<engine::GameObject> disabledOnePurple_;
  engine::Handle<engine::GameObject> disabledAllPurple_;
  engine::Handle<engine::GameObject> boxRed_;
  engine::Handle<engine::GameObject> boxPurple_;
  engine::Handle<engine::GameObject> RedChest_;     // where the ruby chest stands
  engine::Handle<engine::GameObject> PurpleChest_;  // where the amethyst chest stands
  engine::Handle<engine::GameObject> resultRewad_;
  engine::Handle<engine::GameObject> loading_;
  engine::Handle<engine::GameObject> dialogError_;

  int totalRewardRed_ = 0;
  int totalRewardPurple_ = 0;
  int chestId_ = 0;
  // The chest whose open button was pressed last: its counter takes the outcome in.
  Chest opened_ = Chest::Ruby;

  ClickSubscriptions clicks_;
  bool started_ = false;
};

}  // namespace ff
