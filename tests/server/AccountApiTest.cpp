/*
 * Drives the account endpoints over HTTP against a server that each test starts afresh, through
 * clients that carry a player's token or a bad one. Two helpers read the answers: ok unwraps the
 * model of an accepted call and refusal gives the code of a refused one. Where a test needs a
 * state that requests cannot reach quickly, it writes to the database or moves the server's clock,
 * then asks over HTTP again.
 */
#include "TestSupport.hpp"

namespace ff::server::test {
namespace {

class AccountApi : public ::testing::Test {
 protected:
  TestServer server;
};

TEST_F(AccountApi, LoginGivesTokensAndTheAccountOrARefusal) {
  server.app().createUser("alice", "right-pw");
  ApiClient client(server.port());
  auto login = ok<LoginData>(client.post("auth/login", Parameters{{"username", "alice"}, {"password", "right-pw"}}));
  ASSERT_TRUE(login && login->userInfo);
  EXPECT_EQ(login->accessToken.size(), 64u);
  EXPECT_EQ(login->refreshToken.size(), 64u);
  EXPECT_NE(login->accessToken, login->refreshToken);
  EXPECT_EQ(login->userInfo->username, "alice");
  EXPECT_FALSE(login->userInfo->email.empty());

  EXPECT_EQ(refusal(client.post("auth/login", Parameters{{"username", "alice"}, {"password", "wrong"}})), 403);
  // An unknown name gets the same 403 as a wrong password, so the code does not tell which names
  // exist.
  EXPECT_EQ(refusal(client.post("auth/login", Parameters{{"username", "nobody"}, {"password", "x"}})), 403);
  EXPECT_EQ(refusal(client.post("auth/login", Parameters{{"username", "alice"}})), 400);
  EXPECT_EQ(refusal(client.post("auth/login")), 400) << "a null body lacks both parameters";

  // Tokens are kept only as hashes.
  const int stored = server.app().database().read([&](Connection& c) {
    // The raw token is compared with both hash columns, so one row stored unhashed would lift the
    // count above 0. The -1 for a missing result row fails the check as well.
    auto s = c.query("SELECT COUNT(*) FROM sessions WHERE access_hash = ?1 OR refresh_hash = ?1", login->accessToken);
    return s.step() ? s.int32(0) : -1;
  });
  EXPECT_EQ(stored, 0);
}

TEST_F(AccountApi, EveryEndpointButLoginWantsAValidToken) {
  auto alice = server.player("alice");
  ApiClient stranger(server.port());
  // In turn: no token, one too short, one of the right length that was never issued, and a valid
  // one with a character added, which a comparison by prefix would let through.
  for (const std::string& token : std::vector<std::string>{"", "abc", std::string(64, 'f'), alice->token() + "0"}) {
    stranger.setToken(token);
    EXPECT_EQ(refusal(stranger.get("home")), 401) << token;
    EXPECT_EQ(refusal(stranger.get("profile/detail")), 401) << token;
    EXPECT_EQ(refusal(stranger.post("user-plot/harvest", Parameters{{"id", 1}})), 401) << token;
  }
  EXPECT_EQ(envelope<RawJson>(alice->get("home")).Success, 1);
  EXPECT_TRUE(envelope<RawJson>(alice->get("home")).Data == nullptr) << "home is a plain success";

  // Tokens expire.
  server.clock().advance(31LL * 24 * 3600);
  EXPECT_EQ(refusal(alice->get("profile/detail")), 401);
}

TEST_F(AccountApi, ProfileWalletStorageAndRankDescribeTheCaller) {
  auto alice = server.player("alice");
  auto bob = server.player("bob");
  auto profile = ok<ProfileModel>(alice->get("profile/detail"));
  ASSERT_TRUE(profile);
  EXPECT_EQ(profile->username, "alice");
  EXPECT_EQ(profile->level, 1);
  EXPECT_EQ(profile->levelUpEpx, 100);
  EXPECT_EQ(profile->characterNumber, 0);

  auto wallet = ok<WalletModel>(alice->get("wallet/detail"));
  ASSERT_TRUE(wallet);
  EXPECT_FLOAT_EQ(wallet->balance, 500.0f);
  server.giveKeys("alice", 7);
  auto storage = ok<WalletStorageModel>(alice->get("wallet/storage"));
  ASSERT_TRUE(storage);
  EXPECT_EQ(storage->keyPoint, 7);

  auto aliceRank = ok<RankUserModel>(alice->get("profile/rank/detail"));
  auto bobRank = ok<RankUserModel>(bob->get("profile/rank/detail"));
  ASSERT_TRUE(aliceRank && bobRank);
  // Neither player has gained experience here, yet the ranks must differ, with Alice, who was
  // created first, ahead.
  EXPECT_EQ(aliceRank->rank, 1);
  EXPECT_EQ(bobRank->rank, 2);
  EXPECT_EQ(bobRank->username, "bob");
}

TEST_F(AccountApi, PlayerLevelRisesOnlyWithTheExperienceAndTheOwnLand) {
  auto alice = server.player("alice");
  auto land = ok<DataLandModel>(alice->get("user-plot/detail"));
  ASSERT_TRUE(land && land->userPlots && !land->userPlots->empty());
  const int landId = land->userPlots->front()->userLandId;
  // Her own land with too little experience gives 604, while a land id that is not hers gives 404.
  EXPECT_EQ(refusal(alice->put("user-level/upgrade", Parameters{{"userLandId", landId}})), 604);
  EXPECT_EQ(refusal(alice->put("user-level/upgrade", Parameters{{"userLandId", landId + 1000}})), 404);

  // 400 points must pay for exactly two levels: the first costs 100 and leaves 300, the second may
  // cost no more than that, and the rest must be too little for a third, hence the final 604.
  server.app().database().write([](Connection& c) { c.run("UPDATE users SET exp_point = 400 WHERE username = 'alice'"); });
  auto upgraded = ok<UpgradeLevelUserModel>(alice->put("user-level/upgrade", Parameters{{"userLandId", landId}}));
  ASSERT_TRUE(upgraded && upgraded->userWallet);
  EXPECT_EQ(upgraded->level, 2);
  EXPECT_EQ(upgraded->expPoint, 300);
  EXPECT_TRUE(upgraded->password.empty()) << "the password hash never leaves the server";
  auto profile = ok<ProfileModel>(alice->post("user-level/upgrade", Parameters{}));
  ASSERT_TRUE(profile);
  EXPECT_EQ(profile->level, 3) << "the POST form climbs too and answers the profile";
  EXPECT_EQ(refusal(alice->post("user-level/upgrade", Parameters{})), 604);
}

TEST_F(AccountApi, SignOutEndsTheTokenAndUnknownPathsAre404) {
  auto alice = server.player("alice");
  EXPECT_EQ(envelope<RawJson>(alice->post("user/signout", Parameters{})).Success, 1);
  EXPECT_EQ(refusal(alice->get("profile/detail")), 401);
  // Unknown routes are refused by the HTTP status itself, not by a code inside the answer, so
  // these lines read status instead of calling refusal.
  EXPECT_EQ(alice->get("no/such/thing").status, 404);
  EXPECT_EQ(alice->post("home").status, 404) << "a known path with another verb does not exist";
  EXPECT_EQ(alice->send("GET", "../etc/passwd", "").status, 404);
}

}  // namespace
}  // namespace ff::server::test
