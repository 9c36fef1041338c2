/*
 * Checks that one player cannot reach another's rows through any of the listed endpoints. It first
 * builds up Bob's possessions, partly through helpers and partly through his own requests, and
 * collects the ids of what he owns. A snapshot is taken, Alice replays a table of requests with
 * those ids, and her own lists are read. The second snapshot must equal the first, so neither a
 * refused call nor a plain read may write anything.
 */
#include "TestSupport.hpp"
#include "store/Social.hpp"

namespace ff::server::test {
namespace {

// Bob owns plots, warriors, items, keys and a friend request; Alice sends every id of his she can
// learn or guess. Each call must be refused and Bob's rows must stay exactly as they were.
TEST(Authorization, NoPlayerReadsOrChangesAnotherPlayersRows) {
  TestServer server;
  auto alice = server.player("alice");
  auto bob = server.player("bob");
  auto carol = server.player("carol");
  // Two eggs are granted because one is hatched below to give Bob a warrior; the other keeps the
  // stack in being, so its id still names a real row when Alice tries to open it.
  server.grant("bob", "GEN2", 2);
  server.grant("bob", "TUI_TIEN", 1);
  server.grant("bob", "GEN1_EGG", 1);
  server.grant("bob", "SKILL_BOOK", 1);
  server.grant("bob", "HAT_GIONG", 2);
  server.giveKeys("bob", 50);
  auto stacks = ok<DataInventory>(bob->get("storage", Parameters{{"page", 1}, {"pageSize", 200}}));
  std::map<std::string, int> stack;
  // Maps each item code to the id of Bob's stack, with a page large enough to hold them all. A
  // code missing here would later read as id 0 through operator[], and the attempt would be
  // refused for the wrong reason.
  for (const auto& s : *stacks->data) stack[s->item->itemCode] = s->id;
  ok<OpenEggGen2Model>(bob->post("storage/open-egg-gen-2", Parameters{{"storageId", stack["GEN2"]}}));
  auto warrior = ok<std::vector<Ref<WarriorModel>>>(bob->get("character/user"))->front();
  auto land = ok<DataLandModel>(bob->get("user-plot/detail"));
  const int plantId = ok<PlantModel>(bob->get("plant/get-default"))->id;
  const int plot = land->userPlots->front()->id;
  ok<LandModel>(bob->post("user-plot/forest", Parameters{{"plantId", plantId}, {"plotId", plot}}));
  server.app().database().write([&](Connection& c) {
    // The request goes from Carol to Bob, so Alice is neither its sender nor its receiver when she
    // tries to answer it.
    Social::request(c, Users::byName(c, "carol")->id, Users::byName(c, "bob")->id, "PENDING", 1);
  });
  const int request = ok<std::vector<Ref<Friend>>>(bob->get("friend/by-status", Parameters{{"status", "PENDING"}}))->front()->id;
  server.clock().advance(3600);

  const std::string unique = warrior->uniqueNumber;
  const std::string id = std::to_string(warrior->id);
  const int landId = land->userPlots->front()->userLandId;
  // Taken after the last setup step and the clock change, so that only Alice's calls lie between
  // the two snapshots.
  const std::string before = server.snapshot();
  // GET attempts carry their values in the path's query, because the loop passes params only to
  // POST and PUT.
  struct Attempt {
    std::string method;
    std::string path;
    Parameters params;
  };
  // The values are well formed and belong to real rows, so ownership is what remains to refuse.
  // Planting aims at Bob's second plot, since the first is already planted and could be refused
  // for that. Selling names a catalogue item, not a row of Bob's, and must look at Alice's own
  // empty stock.
  const std::vector<Attempt> attempts{
      {"POST", "user-plot/harvest", {{"id", plot}}},
      {"POST", "user-plot/forest", {{"plantId", plantId}, {"plotId", land->userPlots->at(1)->id}}},
      {"POST", "user-plot/watere-fertilizer-status", {{"userPlotId", plot}, {"isWatered", 1}, {"isFertilized", 1}}},
      {"GET", "user-plot/remaining-time-harves-plot?userPlotId=" + std::to_string(plot), {}},
      {"GET", "farm-user-land/rank/detail?userLandId=" + std::to_string(landId), {}},
      {"PUT", "user-level/upgrade", {{"userLandId", landId}}},
      {"GET", "character/detail/" + unique, {}},
      {"GET", "character/rank/detail?characterId=" + id, {}},
      {"POST", "character/selected-default", {{"uniqueNumber", unique}}},
      {"POST", "character/recharge", {{"uniqueNumber", unique}}},
      {"POST", "character/name-update", {{"uniqueNumber", unique}, {"characterName", "Mine"}}},
      {"POST", "character/level/upgrade", {{"uniqueNumber", unique}}},
      {"POST", "character-item/equip-item", {{"uniqueNumber", unique}, {"storageId", stack["SKILL_BOOK"]}}},
      {"GET", "character-item/all-item?uniqueNumber=" + unique, {}},
      {"POST", "battle/enemy/roll-one?characterId=" + id, {}},
      {"POST", "battle/enemy/roll-all?characterId=" + id, {}},
      {"GET", "storage/detail?storageId=" + std::to_string(stack["SKILL_BOOK"]), {}},
      {"POST", "storage/open-money-bag-mint", {{"storageId", stack["TUI_TIEN"]}}},
      {"PUT", "storage/transfer-gen1", {{"storageId", stack["GEN1_EGG"]}}},
      {"POST", "storage/open-egg-gen-2", {{"storageId", stack["GEN2"]}}},
      {"POST", "shop/sell", {{"itemId", static_cast<int>(server.itemId("HAT_GIONG"))}, {"quantity", 1}}},
      {"PUT", "friend/accept-one", {{"id", std::to_string(request)}}},
      {"PUT", "friend/reject-one", {{"id", std::to_string(request)}}},
  };
  for (const auto& attempt : attempts) {
    const Raw raw = attempt.method == "GET"    ? alice->get(attempt.path)
                    : attempt.method == "POST" ? alice->post(attempt.path, attempt.params)
                                               : alice->put(attempt.path, attempt.params);
    const int code = refusal(raw);
    // Only "not found" and "not enough" count as a proper refusal. A 400, for example, would mean
    // the call failed on its form before it came to the question of ownership.
    EXPECT_TRUE(code == 404 || code == 601) << attempt.path << " answered " << raw.body;
  }
  // Alice's own lists never show Bob's rows.
  EXPECT_TRUE(ok<std::vector<Ref<WarriorModel>>>(alice->get("character/user"))->empty());
  EXPECT_EQ(ok<DataInventory>(alice->get("storage", Parameters{{"page", 1}}))->total, 0);
  EXPECT_TRUE(ok<std::vector<Ref<Friend>>>(alice->get("friend/by-status", Parameters{{"status", "PENDING"}}))->empty());
  const auto aliceLand = ok<DataLandModel>(alice->get("user-plot/detail"));
  for (const auto& p : *aliceLand->userPlots) EXPECT_NE(p->id, plot);
  EXPECT_EQ(server.snapshot(), before) << "nothing of Bob's changed";
  (void)carol;
}

}  // namespace
}  // namespace ff::server::test
