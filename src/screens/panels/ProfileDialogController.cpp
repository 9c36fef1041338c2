/*
 * Shows the player's picture, rank, badges and match history from three stores. The first
 * activation starts loading the picture and creates one reaction for each store; from then on the
 * content follows the stores' states and not the openings of the panel. The history reaction leads
 * through CreateListMatchHistory to fillRow, which fills a row and connects its info button; the
 * profile reaction leads to showBadges. Errors from the three meet in ShowDialogError, after which
 * the reaction clears its own store's failure text.
 */
#include "screens/panels/ProfileDialogController.hpp"

#include "engine/Button.hpp"
#include "engine/GameObject.hpp"
#include "engine/RefBinder.hpp"
#include "engine/Scene.hpp"
#include "log/Log.hpp"
#include "net/ImageDownloader.hpp"
#include "reactive/Reaction.hpp"
#include "screens/Widgets.hpp"
#include "screens/panels/ErrorDialogController.hpp"
#include "stores/HistoryMatchStore.hpp"
#include "stores/ProfileStore.hpp"
#include "stores/RankUserStore.hpp"
#include "tables/CharacterImage.hpp"

#include <fmt/format.h>

namespace ff {
namespace {

constexpr engine::Color kLoseColour{1, 0, 0, 1};
constexpr engine::Color kDrawColour{1, 1, 1, 1};

}  // namespace

void ProfileDialogController::inject(Container& container) {
  DialogController::inject(container);
  profileStore_ = &container.get<ProfileStore>();
  rankUserStore_ = &container.get<RankUserStore>();
  historyMatchStore_ = &container.get<HistoryMatchStore>();
  // Asked for with find, as the downloader may be absent; onEnable then leaves the picture as it
  // is.
  imageDownloader_ = container.find<ImageDownloader>();
}

void ProfileDialogController::declareRefs(engine::RefBinder& refs) {
  DialogController::declareRefs(refs);
  refs.bind("itemMatchHistory", itemMatchHistory_);
  refs.bind("gameParent", gameParent_);
  refs.bind("dialogError", dialogError_);
  refs.bind("loading", loading_);
  refs.bind("rankUser", rankUser_);
  refs.bind("listBadge", listBadge_);
  refs.bind("imgUser", imgUser_);
  refs.bind("avatar", avatar_);
  refs.bind("circleAvatar", circleAvatar_);
  refs.bind("avatarUser", avatarUser_);
  refs.bind("Profile_BG", body_);
}

void ProfileDialogController::onEnable() {
  DialogController::onEnable();  // the close button and the backdrop
  if (resolved_) return;
  resolved_ = true;
  if (const Ref<ProfileModel>& profile = profileStore_->State.Profile.peek();
      profile && !profile->avatar.empty() && imageDownloader_ != nullptr) {
    imageDownloader_->load(profile->avatar).into(imgUser_).start();
  }
  // Taps on the body stay there instead of reaching the backdrop, whose tap closes the dialog.
  body_->setTakesClicks(true);
  createReactions();
}

void ProfileDialogController::onDestroy() {
  clicks_.clear();
  DialogController::onDestroy();
}

void ProfileDialogController::createReactions() {
  // Each on its state object's lifetime and on this panel's, so none runs after the panel is gone.
  // All three drive the one busy indicator; the last to run decides.
  const HistoryMatchState& history = historyMatchStore_->State;
  reactive::reaction(
      history.Lifetime(), lifetime(),
      [this, &history] {
        loading_->setActive(history.Loading.get());
        const std::optional<bool> outcome = history.Success.get();
        // An empty optional equals neither false nor true, so an outcome not yet known takes
        // neither branch.
        if (outcome == false) {
          ShowDialogError(history.Message.get());
          historyMatchStore_->clearFailureText();
        } else if (outcome == true) {
          if (const auto& list = history.ListHistoryMatch.get(); list && !list->empty()) CreateListMatchHistory(*list);
        }
      },
      nullptr, "list good ware house");

  // The rank shows whenever one is held, whether the outcome is true or the false that a read
  // under way writes, so a read in progress never shows an error over a rank.
  const RankUserState& rank = rankUserStore_->State;
  reactive::reaction(
      rank.Lifetime(), lifetime(),
      [this, &rank] {
        loading_->setActive(rank.Loading.get());
        const Ref<RankUserModel>& held = rank.RankUser.get();
        if (rank.Success.get().has_value() && held) {
          rankUser_->setText(fmt::format("Rank: #{}", held->rank));
        } else {
          ShowDialogError(rank.Message.get());
          rankUserStore_->clearFailureText();
        }
      },
      nullptr, "rank warrior");

  const ProfileState& profile = profileStore_->State;
  reactive::reaction(
      profile.Lifetime(), lifetime(),
      [this, &profile] {
        loading_->setActive(profile.Loading.get());
        const Ref<ProfileModel>& held = profile.Profile.get();
        if (profile.Success.get().has_value() && held) {
          showBadges(held->level);
        } else {
          ShowDialogError(profile.Message.get());
          profileStore_->clearFailureText();
        }
      },
      nullptr, "profile user");
}

void ProfileDialogController::showBadges(int level) {
  // The first `level` badges in list order turn gold; the others keep their layout picture.
  engine::GameObject& badges = *listBadge_;
  // With level 3 and 5 badges the indices 0, 1 and 2 turn gold; a level above the count stops at
  // the last badge. The index is cast to a signed type so that a negative level turns none, where
  // an unsigned comparison would make it huge. A child without an Image is passed over but uses up
  // its place.
  for (std::size_t i = 0; i < badges.childCount() && static_cast<long>(i) < level; ++i) {
    if (auto* badge = badges.child(i).getComponent<engine::Image>()) badge->setSprite(std::string(kGoldBadge));
  }
}

void ProfileDialogController::CreateListMatchHistory(const std::vector<Ref<HistoryMatchModel>>& list) {
  // The rows are built once, because the template they are copied from is destroyed at the end. An
  // empty list returns before the flag is set, so a later list with matches is still built.
  if (list.empty() || historyBuilt_) return;
  historyBuilt_ = true;
  engine::GameObject& rowTemplate = *itemMatchHistory_;
  // Activated first so that the copies are made from an active object.
  rowTemplate.setActive(true);
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (!list[i]) continue;
    engine::GameObject& row = scene().instantiate(rowTemplate, gameParent_.get());
    // The index is the place in the list, not the row: if the second entry is null, the third
    // fills the second row with index 2.
    fillRow(row, *list[i], static_cast<int>(i));
  }
  // Hidden at once, so it is not drawn in the frame before it goes.
  rowTemplate.setActive(false);
  rowTemplate.destroy();
}

void ProfileDialogController::fillRow(engine::GameObject& row, const HistoryMatchModel& match, int index) {
  const bool lose = match.battleResult == "LOSE";
  const bool draw = match.battleResult == "DRAW";
  engine::Handle<engine::Text> result = screens::requireChild<engine::Text>(row, "Match_Result", "itemMatchHistory");
  result->setText(match.battleResult);
  if (lose) result->setColor(kLoseColour);
  if (draw) result->setColor(kDrawColour);
  // The match's own points show only outside a defeat and a draw: with keyPoint 5 a "LOSE" row
  // reads "+0", a "DRAW" row "+1" and any other result "+5".
  screens::requireChild<engine::Text>(row, "Blood_Value", "itemMatchHistory")
      ->setText(lose ? "+0" : draw ? "+1" : fmt::format("+{}", match.keyPoint));
  screens::requireChild<engine::Text>(row, "Exp_Value", "itemMatchHistory")
      ->setText(lose || draw ? "+0 EXP" : fmt::format("+{} EXP", match.expPoint));
  // Without a thumbnail for the type the row keeps the template's picture.
  if (std::optional<std::string> thumbnail = CharacterImage::GetCharacterThumbnailSmall(match.characterType)) {
    screens::requireChild<engine::Image>(row, "Avatar_One", "itemMatchHistory")->setSprite(*thumbnail);
  }
  // The index is captured by value, as the parameter is gone by the time of the tap.
  clicks_.add(screens::requireChild<engine::Button>(row, "Icon_Info", "itemMatchHistory"), [this, index] { Info(index); });
}

void ProfileDialogController::Info(int i) { log::debugf("Info clicked: {}", i); }

// An empty message is not logged but is still passed on to the error dialog.
void ProfileDialogController::ShowDialogError(const std::string& message) {
  if (!message.empty()) log::debug("dialogError" + message);
  ErrorDialogController::ShowDialogError(dialogError_, message);
}

}  // namespace ff
