/*
 * Sends malformed, mistyped, out-of-range and SQL-laden input as a logged-in player and checks
 * what the server does with it. One test expects a refusal with a given code and an unchanged
 * snapshot for every row of a table. The other sends awkward text that is allowed and expects it
 * back character for character. Both rely on the setup, which hatches a warrior so that requests
 * can name a real one.
 */
#include "TestSupport.hpp"

namespace ff::server::test {
namespace {

class BadInput : public ::testing::Test {
 protected:
  void SetUp() override {
    alice = server.player("alice");
    server.grant("alice", "GEN2", 1);
    server.grant("alice", "HAT_GIONG", 3);
    // The stack's id is not known beforehand, so the egg is looked up by a word of its name;
    // front() needs that search to find it.
    auto eggs = ok<DataInventory>(alice->get("storage", Parameters{{"keyword", "Second"}}));
    warrior = ok<OpenEggGen2Model>(alice->post("storage/open-egg-gen-2", Parameters{{"storageId", eggs->data->front()->id}}));
  }

  // Declared before the client, the server is destroyed after it, since members go in reverse
  // order.
  TestServer server;
  std::unique_ptr<ApiClient> alice;
  Ref<OpenEggGen2Model> warrior;
};

TEST_F(BadInput, EachIsRefusedWithAClearEnvelopeAndChangesNothing) {
  // A valid item id, so that in the rows using it only the quantity, the size or the broken JSON
  // can be at fault.
  const std::string seed = std::to_string(server.itemId("HAT_GIONG"));
  // Holds no double quote or backslash, so it can be pasted between JSON quotes without breaking
  // the body.
  const std::string sql = "x' OR '1'='1'; DROP TABLE users; --";
  // The body is raw text rather than a Parameters map, because a map could not express broken
  // JSON.
  struct Case {
    std::string method;
    std::string path;
    std::string body;
    int code;
  };
  // Several rows sit at a limit. A quantity of 2147483648 is one past the largest 32-bit int and
  // gives 400, while the id 2147483647 still fits and gives 404 because no such plot exists. The
  // padded body exceeds 1048576 bytes and gives 413. Injection text gives 400 where the form is
  // checked, and 403 or 404 where it passes as an ordinary value that matches nothing.
  const std::vector<Case> cases{
      {"POST", "shop/buy", "this is not json", 400},
      {"POST", "shop/buy", "{\"itemId\":" + seed + ",\"quantity\":1", 400},
      {"POST", "shop/buy", "", 400},
      {"POST", "shop/buy", R"({"itemId":"one","quantity":1})", 400},
      {"POST", "shop/buy", R"({"itemId":1.5,"quantity":1})", 400},
      {"POST", "shop/buy", R"({"itemId":true,"quantity":1})", 400},
      {"POST", "shop/buy", R"({"itemId":[1],"quantity":1})", 400},
      {"POST", "shop/buy", R"({"itemId":{"id":1},"quantity":1})", 400},
      {"POST", "shop/buy", R"({"itemId":null,"quantity":1})", 400},
      {"POST", "shop/buy", "{\"itemId\":" + seed + ",\"quantity\":-1}", 400},
      {"POST", "shop/buy", "{\"itemId\":" + seed + ",\"quantity\":0}", 400},
      {"POST", "shop/buy", "{\"itemId\":" + seed + ",\"quantity\":99999999999999999999999}", 400},
      {"POST", "shop/buy", "{\"itemId\":" + seed + ",\"quantity\":2147483648}", 400},
      {"POST", "shop/buy", R"({"itemId":999999,"quantity":1})", 404},
      {"POST", "shop/sell", "{\"itemId\":" + seed + ",\"quantity\":1e3}", 400},
      {"POST", "shop/buy", "{\"itemId\":" + seed + ",\"quantity\":1,\"pad\":\"" + std::string(1 << 20, 'x') + "\"}", 413},
      {"POST", "user-plot/harvest", R"({"id":-1})", 400},
      {"POST", "user-plot/harvest", R"({"id":2147483647})", 404},
      {"POST", "user-plot/watere-fertilizer-status", R"({"userPlotId":1,"isWatered":2,"isFertilized":0})", 400},
      {"POST", "user-plot/watere-fertilizer-status", R"({"userPlotId":1,"isWatered":0,"isFertilized":0})", 400},
      {"POST", "auth/login", "{\"username\":\"" + sql + "\",\"password\":\"" + sql + "\"}", 403},
      {"POST", "character/selected-default", "{\"uniqueNumber\":\"" + sql + "\"}", 400},
      {"POST", "character/selected-default", R"({"uniqueNumber":"1' OR '1'='1"})", 404},
      {"POST", "character/selected-default", R"({"uniqueNumber":123})", 400},
      {"POST", "character/name-update", "{\"uniqueNumber\":\"" + warrior->uniqueNumber + "\",\"characterName\":\"\\u0000\"}", 400},
      {"POST", "character/name-update", "{\"uniqueNumber\":\"" + warrior->uniqueNumber + "\",\"characterName\":\"" + sql + "\"}", 400},
      {"POST", "character/create", "{\"tokenId\":\"" + sql + "\",\"uri\":\"u\"}", 400},
      {"POST", "character/create", "{\"tokenId\":" + std::string(200, '9') + ",\"uri\":\"u\"}", 400},
      {"POST", "battle/enemy/roll-one?characterId=" + sql, "{}", 400},
      {"GET", "shop/search?sortField=" + sql + "&sortType=ASC", "", 400},
      {"GET", "shop/search?shopGroup=BAG'%20OR%20'1'='1", "", 400},
      {"GET", "storage/warehouse?isPlant=goods'--", "", 400},
      {"GET", "friend/by-status?status=ACCEPTED'%20OR%201=1", "", 400},
      {"PUT", "friend/accept-one", R"({"id":"12abc"})", 400},
      {"PUT", "storage/transfer-gen1", R"({"storageId":99999})", 404},
      {"POST", "storage/reward-chests/open", R"({"chestItemId":"ruby"})", 400},
  };
  const std::string before = server.snapshot();
  for (const auto& c : cases) {
    const Raw raw = alice->send(c.method, c.path, c.body);
    // A refusal still travels as HTTP 200, with its code in the envelope. The assertion stops the
    // test before an answer of another kind is decoded, and substr keeps the megabyte body out of
    // the failure text.
    ASSERT_EQ(raw.status, 200) << c.path << " " << c.body.substr(0, 80);
    const auto answer = ff::json::decode<HttpTransportResponse<RawJson>>(raw.body);
    EXPECT_EQ(answer.Success, 0) << c.path << " " << c.body.substr(0, 80);
    EXPECT_EQ(answer.Code, c.code) << c.path << " " << c.body.substr(0, 80) << " -> " << raw.body;
    EXPECT_GT(answer.Message.size(), 10u) << raw.body;
  }
  EXPECT_EQ(server.snapshot(), before);
}

TEST_F(BadInput, TextWithSqlMetacharactersIsStoredAndFoundVerbatim) {
  // Covers both quote marks, the statement separator, the comment mark, the LIKE wildcards % and
  // _, and a backslash.
  const std::string name = "Bo'b\"; --%_\\";
  auto renamed = ok<WarriorModel>(alice->post("character/name-update",
                                              Parameters{{"uniqueNumber", warrior->uniqueNumber}, {"characterName", name}}));
  EXPECT_EQ(renamed->heroName, name);
  const std::string uri = "x'); DROP TABLE warriors; --";
  auto created = ok<WarriorModel>(alice->send("POST", "character/create",
                                              R"({"tokenId":77,"uri":"x'); DROP TABLE warriors; --"})"));
  EXPECT_EQ(created->photo, uri);
  auto list = ok<std::vector<Ref<WarriorModel>>>(alice->get("character/user"));
  // The hatched warrior and the created one: had the uri been run as SQL, the table behind this
  // list would be gone.
  ASSERT_EQ(list->size(), 2u);
  EXPECT_EQ(list->front()->heroName, name);
  // Pasted into the query, this keyword would match every item; taken as plain text it matches
  // none.
  EXPECT_TRUE(ok<DataShop>(alice->get("shop/search", Parameters{{"keyword", "' OR 1=1 --"}}))->data->empty());
}

}  // namespace
}  // namespace ff::server::test
