/*
 * Runs the chest screen, where ruby and amethyst chests are opened one at a time or all at once.
 * Activation requests the chest list, whose arrival fills the two counters of openings left, and
 * setDisplayButton turns these counters and the key balance into button states and texts. A tap
 * goes through open, which records the chest in opened_ before it calls the store; the opening
 * reactions later use opened_ to choose the counter to change. Failed openings show their message
 * after a delay.
 */
#include "screens/RewardController.hpp"

#include "async/Executor.hpp"
#include "async/Spawn.hpp"
#include "engine/Engine.hpp"
#include "engine/RefBinder.hpp"
#include "engine/Scene.hpp"
#include "log/Log.hpp"
#include "reactive/Reaction.hpp"
#include "screens/PanelVisibility.hpp"
#include "screens/panels/ErrorDialogController.hpp"
#include "stores/RewardChestStore.hpp"
#include "stores/RewardDialogStore.hpp"
#include "stores/WalletStore.hpp"

#include <optional>
#include <string>

namespace ff {
namespace {

// The code of a refused opening when no chest of that kind is left today.
constexpr int kNoChestLeftToday = 609;
// What one amethyst opening costs in the open-all text, whatever the chest's keyNumber says.
constexpr long long kAmethystKeys = 5;

// Keeps the two in opposite states: the overlay is visible exactly when the button takes no taps.
// Changing one of them elsewhere would break that pairing.
void setUsable(const engine::Handle<engine::Button>& button, const engine::Handle<engine::GameObject>& overlay,
               bool usable) {
  button->setInteractable(usable);
  overlay->setActive(!usable);
}

// Gives an empty text for an absent code, so the log lines can print it without a test.
std::string codeText(const std::optional<int>& code) { return code ? std::to_string(*code) : std::string(); }

}  // namespace

void RewardController::inject(Container& container) {
  rewardChestStore_ = &container.get<RewardChestStore>();
  rewardDialogStore_ = &container.get<RewardDialogStore>();
  walletStore_ = &container.get<WalletStore>();
}

void RewardController::declareRefs(engine::RefBinder& refs) {
  refs.bind("buttonOpenRuby", buttonOpenRuby_);
  refs.bind("buttonOpenAllRuby", buttonOpenAllRuby_);
  refs.bind("buttonOpenAmethyst", buttonOpenAmethyst_);
  refs.bind("buttonOpenAllAmethyst", buttonOpenAllAmethyst_);
  refs.bind("back", back_);
  refs.bind("receiveKeyPoint", receiveKeyPoint_);
  refs.bind("valueOpenOneRuby", valueOpenOneRuby_);
  refs.bind("valueOpenAllRuby", valueOpenAllRuby_);
  refs.bind("valueOpenOneAmethyst", valueOpenOneAmethyst_);
  refs.bind("valueOpenAllAmethyst", valueOpenAllAmethyst_);
  refs.bind("rubyChestName", rubyChestName_);
  refs.bind("amethystChestName", amethystChestName_);
  refs.bind("disabledOneRed", disabledOneRed_);
  refs.bind("disabledAllRed", disabledAllRed_);
  refs.bind("disabledOnePurple", disabledOnePurple_);
  refs.bind("disabledAllPurple", disabledAllPurple_);
  refs.bind("boxRed", boxRed_);
  refs.bind("boxPurple", boxPurple_);
  refs.bind("RedChest", RedChest_);
  refs.bind("PurpleChest", PurpleChest_);
  refs.bind("resultRewad", resultRewad_);
  refs.bind("loading", loading_);
  refs.bind("dialogError", dialogError_);
}

void RewardController::onEnable() {
  // Each time the screen becomes active: the chests again, and with them the counters.
  rewardChestStore_->getListRewardChest();
  log::debug("1");
  // The request above is repeated on each activation, but the setup below is done once. A second
  // set of reactions would take the same opening off the counter twice.
  if (started_) return;
  started_ = true;
  connectHandlers();
  createReactions();
}

// The click handlers capture this controller and must not outlive it.
void RewardController::onDestroy() { clicks_.clear(); }

void RewardController::connectHandlers() {
  clicks_.add(buttonOpenRuby_, [this] { OpenOneRuby(); });
  clicks_.add(buttonOpenAllRuby_, [this] { OpenAllRuby(); });
  clicks_.add(buttonOpenAmethyst_, [this] { OpenOneAmethyst(); });
  clicks_.add(buttonOpenAllAmethyst_, [this] { OpenAllAmethyst(); });
  clicks_.add(back_, [this] { BackHome(); });
}

void RewardController::createReactions() {
  // Each reaction is registered on its state object's lifetime and on this controller's, so none
  // runs after the screen's widgets are gone. None has an error handler: an error inside one is
  // logged with its name.
  const RewardDialogState& flags = rewardDialogStore_->State();
  screens::watchPanels(flags, lifetime(), {{resultRewad_, &flags.IsShowResultReward}}, "reward dialog");

  screens::watchOutcome(*rewardChestStore_, lifetime(), {.loading = loading_, .dialogError = dialogError_},
                        "listRewardState", [this] {
                          const Ref<RewardListChestModel>& chests = rewardChestStore_->State.ListRewardChest.get();
                          // A list that lacks either chest is ignored as a whole: names, counters
                          // and buttons stay as they were.
                          if (!chests || !chests->ruby || !chests->amethyst) return;
                          rubyChestName_->setText(chests->ruby->title);
                          amethystChestName_->setText(chests->amethyst->title);
                          // The counters are taken from the list before setDisplayButton runs,
                          // because it reads them and not openDay.
                          totalRewardRed_ = chests->ruby->openDay;
                          totalRewardPurple_ = chests->amethyst->openDay;
                          setDisplayButton();
                          rewardChestStore_->forgetList();
                        });

  // The openings. The failure text is emptied at once and shown 2 s later; Message and Code are
  // read without subscribing, so emptying the text does not take the same failure in twice.
  const OpenAllChestState& all = rewardChestStore_->AllChestState;
  reactive::reaction(
      all.Lifetime(), lifetime(),
      [this, &all] {
        const std::optional<bool> outcome = all.Success.get();
        if (outcome == false) {
          const std::optional<int> code = all.Code.peek();
          log::debugf("code-eror >>>>>>>>>>>>>>>>>>>>>>>{}", codeText(code));
          // Copied before the store empties it; in the reverse order the delayed dialog would get
          // an empty text.
          std::string message = all.Message.peek();
          rewardChestStore_->clearAllChestFailureText();
          WaitForTime(std::move(message));
          // An absent code does not equal the constant, so a failure without a code leaves the
          // counter alone.
          if (code == kNoChestLeftToday) counterOf(opened_) = 0;
        } else if (outcome == true) {
          const auto& rewards = all.OpenAllChest.get();
          // A result with at least one reward sets the counter to 0, however many rewards it
          // holds. An absent or empty list changes nothing.
          if (rewards && !rewards->empty()) counterOf(opened_) = 0;
        }
      },
      nullptr, "OpenAllChestState");

  const OpenOneChestState& one = rewardChestStore_->OneChestState;
  reactive::reaction(
      one.Lifetime(), lifetime(),
      [this, &one] {
        const std::optional<bool> outcome = one.Success.get();
        if (outcome == false) {
          const std::optional<int> code = one.Code.peek();
          log::debugf("code-eror >>>>>>>>>>>>>>>>>>>>>>>{}", codeText(code));
          std::string message = one.Message.peek();
          rewardChestStore_->clearOneChestFailureText();
          WaitForTime(std::move(message));
          if (code == kNoChestLeftToday) counterOf(opened_) -= 1;
        } else if (outcome == true && one.OpenOneChest.get()) {
          // Both the success and the reward must be present before an opening is counted. The
          // buttons are not redrawn here; the wallet and list reactions do that through
          // setDisplayButton.
          counterOf(opened_) -= 1;
          if (opened_ == Chest::Ruby) log::debugf("code-eror 2 >>>>>>>>>>>>>>>>>>>>>>>{}", totalRewardRed_);
        }
      },
      nullptr, "OneResultRewardState");

  const WalletStorageState& wallet = walletStore_->WalletStorageState;
  reactive::reaction(
      wallet.Lifetime(), lifetime(),
      [this, &wallet] {
        const std::optional<bool> outcome = wallet.Success.get();
        if (outcome == false) {
          // Read with get, unlike in the opening reactions, so emptying the text can run this
          // reaction again with an empty message.
          ShowDialogError(wallet.Message.get());
          walletStore_->clearStorageFailureText();
        } else if (outcome == true) {
          if (const Ref<WalletStorageModel>& storage = wallet.WalletStorage.get()) {
            receiveKeyPoint_->setText(std::to_string(storage->keyPoint));
            // The balance helps decide which buttons are usable, so a new one redraws them. A
            // counter lowered by an opening since the last redraw takes effect here too.
            setDisplayButton();
          }
        }
      },
      nullptr, "walletState");
}

void RewardController::setDisplayButton() {
  // Read without subscribing: the reactions that call this redraw on their own state only.
  const Ref<WalletStorageModel>& storage = walletStore_->WalletStorageState.WalletStorage.peek();
  const Ref<RewardListChestModel>& chests = rewardChestStore_->State.ListRewardChest.peek();
  // Wallet and list load separately. The reaction of whichever arrives first returns here, and the
  // one that arrives second does the drawing.
  if (!storage || !chests || !chests->ruby || !chests->amethyst) return;
  const long long keys = storage->keyPoint;

  // Both keys and openings are needed: 4 keys with 0 openings left lock the ruby buttons just as 0
  // keys with 3 openings do.
  if (keys <= 0 || totalRewardRed_ <= 0) {
    // Only the open-all text is emptied; the text for a single opening keeps what it last showed.
    valueOpenAllRuby_->setText("");
    setUsable(buttonOpenRuby_, disabledOneRed_, false);
    setUsable(buttonOpenAllRuby_, disabledAllRed_, false);
  } else {
    setUsable(buttonOpenRuby_, disabledOneRed_, true);
    setUsable(buttonOpenAllRuby_, disabledAllRed_, true);
    // The ruby open-all text is the number of openings, not of keys.
    valueOpenAllRuby_->setText(std::to_string(totalRewardRed_));
    valueOpenOneRuby_->setText(std::to_string(chests->ruby->keyNumber));
  }

  // Prepared before the test because the amethyst price is shown whether or not its buttons are
  // usable.
  const std::string amethystKeys = std::to_string(chests->amethyst->keyNumber);
  if (keys <= 0 || totalRewardPurple_ <= 0) {
    valueOpenAllAmethyst_->setText("");
    setUsable(buttonOpenAmethyst_, disabledOnePurple_, false);
    setUsable(buttonOpenAllAmethyst_, disabledAllPurple_, false);
    valueOpenOneAmethyst_->setText(amethystKeys);
    return;
  }
  setUsable(buttonOpenAmethyst_, disabledOnePurple_, true);
  setUsable(buttonOpenAllAmethyst_, disabledAllPurple_, true);
  valueOpenOneAmethyst_->setText(amethystKeys);
  // The keys needed for all openings left: 4 openings make 20. The constant is a long long, so the
  // product is computed in that type.
  const long long allowed = totalRewardPurple_ * kAmethystKeys;
  if (keys < allowed) {
    // The keys pay for fewer openings than the day allows: as many whole openings as they pay for.
    const long long m = keys / kAmethystKeys;
    log::debugf("keyDivideFive >>>>>{}", m);
    // Integer division drops the rest. With 20 allowed, 13 keys give m = 2 and the text "10", and
    // 3 keys give m = 0 and an empty text.
    valueOpenAllAmethyst_->setText(m == 0 ? std::string() : std::to_string(m * kAmethystKeys));
  } else {
    // With 25 keys and 20 allowed the text is "20". Unlike the ruby text, this is a number of
    // keys.
    valueOpenAllAmethyst_->setText(std::to_string(allowed));
  }
}

void RewardController::OpenOneRuby() { open(Chest::Ruby, false); }
void RewardController::OpenAllRuby() { open(Chest::Ruby, true); }
void RewardController::OpenOneAmethyst() { open(Chest::Amethyst, false); }
void RewardController::OpenAllAmethyst() { open(Chest::Amethyst, true); }

void RewardController::open(Chest chest, bool all) {
  const Ref<RewardListChestModel>& chests = rewardChestStore_->State.ListRewardChest.peek();
  const bool ruby = chest == Chest::Ruby;
  const Ref<ChestModel> opened = chests ? (ruby ? chests->ruby : chests->amethyst) : nullptr;
  // A tap before the list has arrived, or for a chest it lacks, ends here with chestId_ and
  // opened_ unchanged.
  if (!opened) return;
  chestId_ = opened->id;
  // Set before the request, because the opening reactions read it to find the counter that the
  // answer belongs to.
  opened_ = chest;
  log::debugf("{}-{}-id >>>>>>> {}", all ? "all" : "one", ruby ? "ruby" : "amethyst", chestId_);
  if (all) {
    // The answer does not come back from this call but through AllChestState, or OneChestState for
    // a single opening, where the reactions pick it up.
    rewardChestStore_->openAllChestReward(chestId_);
  } else {
    rewardChestStore_->openOneChestReward(chestId_);
  }
  // The opened chest goes to the middle of the result panel, the other one out of sight.
  engine::GameObject& moved = ruby ? *boxRed_ : *boxPurple_;
  moved.transform().position.x = ruby ? 232 : -242;
  moved.transform().position.y = -300;
  (ruby ? *boxPurple_ : *boxRed_).setActive(false);
}

void RewardController::BackHome() {
  // Leaves fresh flags behind, so a result panel that is open now is not shown on the next visit.
  rewardDialogStore_->ResetState();
  scene().engine().scenes().load("HomeScene");
}

void RewardController::ShowDialogError(const std::string& message) {
  // Reached directly from the wallet reaction, and from showErrorLater once its wait is over.
  ErrorDialogController::ShowDialogError(dialogError_, message);
}

void RewardController::WaitForTime(std::string message) {
  // Started under the lifetime of this controller because the task uses its dialog handle after
  // the wait. The reaction that calls this goes on at once.
  async::spawn(lifetime(), showErrorLater(std::move(message)), "RewardController.WaitForTime");
}

// Takes the message by value: a coroutine keeps such a parameter in its own frame, whereas a
// reference could dangle by the time the wait ends.
async::Task<void> RewardController::showErrorLater(std::string message) {
  // Suspends this task for two seconds without blocking the thread, so the screen keeps running
  // meanwhile.
  co_await async::delay(2.0);
  ShowDialogError(message);
}

}  // namespace ff
