/*
 * Drives the profile, wallet, rank and upgrade stores against a test server and checks the request
 * sent and the state written. One test feeds a table of actions to the fixture's runTable, where a
 * probe turns the resulting record into a short text for comparison. The other repeats one upgrade
 * and records what a reaction sees. Both work through the stores' public State, with replies
 * arriving only as the HTTP client is polled.
 */
#include "stores/ProfileStore.hpp"
#include "stores/RankUserStore.hpp"
#include "stores/UpgradeLevelUserStore.hpp"
#include "stores/UpgradeUseStore.hpp"
#include "stores/WalletStore.hpp"
#include "StoreActionCases.hpp"

#include <fmt/format.h>

namespace ff {
namespace {

using test::ActionCase;
using test::probe;
using test::StartOutcome;

// The stores are built from the base fixture's http, which C++ constructs before these members and
// destroys after them.
struct AccountStoresTest : test::StoreActionFixture {
  ProfileStore profile{http};
  WalletStore wallet{http};
  RankUserStore rankUser{http};
  UpgradeLevelUserStore upgradeLevelUser{http};
  UpgradeUseStore upgradeUse{http};
};

// Columns after the probe are method, path, request body, reply data, expected digest, whether
// Loading rises, the outcome at the start, and whether the phase label is written. Shorter rows
// leave the last ones to their defaults. Both getWallet rows share one store, so their replies
// differ: a leftover "12.5 3 4" cannot pass for "1 0 9".
TEST_F(AccountStoresTest, EachActionSendsItsRequestAndWritesItsState) {
  // The digest must match the expected text exactly, so id 3, name ann and number 2 give "3 ann
  // 2".
  auto profileDigest = [](const ProfileModel& p) { return fmt::format("{} {} {}", p.id, p.username, p.characterNumber); };
  auto walletDigest = [](const WalletModel& w) { return fmt::format("{} {} {}", w.balance, w.totalVexo, w.totalDuska); };
  runTable({
      {"getProfile", [&] { profile.getProfile(); },
       probe<ProfileState, ProfileModel>(profile.State, &ProfileState::Profile, profileDigest), "GET",
       "/api/profile/detail", "", R"({"id":3,"username":"ann","characterNumber":2})", "3 ann 2", true,
       StartOutcome::Empty, true},
      {"getWallet(true)", [&] { wallet.getWallet(true); },
       probe<WalletState, WalletModel>(wallet.State, &WalletState::Wallet, walletDigest), "GET", "/api/wallet/detail",
       "", R"({"balance":12.5,"totalVexo":3,"totalDuska":4})", "12.5 3 4", true, StartOutcome::Empty, true},
      // A push-triggered reload never raises Loading but still writes the phase label.
      {"getWallet(false)", [&] { wallet.getWallet(false); },
       probe<WalletState, WalletModel>(wallet.State, &WalletState::Wallet, walletDigest), "GET", "/api/wallet/detail",
       "", R"({"balance":1,"totalVexo":0,"totalDuska":9})", "1 0 9", false, StartOutcome::Empty, true},
      {"getWalletStorage", [&] { wallet.getWalletStorage(); },
       probe<WalletStorageState, WalletStorageModel>(
           wallet.WalletStorageState, &WalletStorageState::WalletStorage,
           [](const WalletStorageModel& s) { return fmt::format("{} {} {}", s.totalVexo, s.totalDuska, s.keyPoint); }),
       "GET", "/api/wallet/storage", "", R"({"totalVexo":5,"totalDuska":6,"keyPoint":2})", "5 6 2", true},
      // The outcome reads false, not empty, while the call runs.
      {"getRankUser", [&] { rankUser.getRankUser(); },
       probe<RankUserState, RankUserModel>(rankUser.State, &RankUserState::RankUser,
                                           [](const RankUserModel& r) { return fmt::format("{} {}", r.username, r.rank); }),
       "GET", "/api/profile/rank/detail", "", R"({"userId":4,"username":"ann","rank":17})", "ann 17", true,
       StartOutcome::False},
      // A PUT carries its parameters twice: in the query and as the body.
      {"upgradeLevel", [&] { upgradeLevelUser.upgradeLevel(42); },
       probe<UpgradeLevelUserState, UpgradeLevelUserModel>(
           upgradeLevelUser.State, &UpgradeLevelUserState::UpgradeLevelUser,
           [](const UpgradeLevelUserModel& u) { return fmt::format("{} {}", u.level, u.userWallet ? u.userWallet->balance : -1); }),
       "PUT", "/api/user-level/upgrade?userLandId=42", R"({"userLandId":42})",
       R"({"level":5,"userWallet":{"balance":7.5}})", "5 7.5", true},
      // An empty parameter set: the body is {}, not null; the earlier outcome stays while it runs.
      {"upgradeUser", [&] { upgradeUse.upgradeUser(); },
       probe<UpdateLeveUseState, ProfileModel>(upgradeUse.State, &UpdateLeveUseState::profileModel, profileDigest),
       "POST", "/api/user-level/upgrade", "{}", R"({"id":3,"username":"ann","characterNumber":5})", "3 ann 5", true,
       StartOutcome::Kept},
  });
}

// Without the reset, two successes in a row notify a watching reaction only through the new record.
TEST_F(AccountStoresTest, RepeatedUpgradesNotifyOnlyThroughTheNewProfile) {
  std::vector<std::string> seen;
  auto& state = upgradeUse.State;
  // The reaction runs once on creation, which yields the first entry, "empty". It reads both
  // Success and the profile, so a change in either one can trigger it again.
  reactive::reaction(
      state.Lifetime(),
      [&] { seen.push_back(test::show(state.Success) + (state.profileModel() ? " profile" : "")); },
      nullptr, "UpdateLeveUseState");
  // Set once, this reply serves both rounds, so the two profiles have equal contents.
  server.answerJson(R"({"success":1,"data":{"id":1}})");
  for (int i = 0; i < 2; ++i) {
    upgradeUse.upgradeUser();
    ASSERT_TRUE(test::pollUntil([&] { http.poll(); }, [&] { return http.requestsInFlight() == 0; }));
    // Flushing inside the loop gives each upgrade its own entry instead of leaving both for one
    // later run.
    reactive::flush();
  }
  // Success is already true in the second round, so the last entry comes from the new profile
  // object alone.
  EXPECT_EQ(seen, (std::vector<std::string>{"empty", "true profile", "true profile"}));
}

}  // namespace
}  // namespace ff
