/*
 * Follows two friend requests to the same player, one accepted and one rejected, and looks at the
 * result from all three accounts. The requests are written straight to the database, then answered
 * and listed over HTTP. The ids needed for answering come from the addressee's pending list, so
 * that listing has to come first.
 */
#include "TestSupport.hpp"
#include "store/Social.hpp"

namespace ff::server::test {
namespace {

TEST(FriendApi, RequestsAreAcceptedOrRejectedOnlyByTheirAddressee) {
  TestServer server;
  auto alice = server.player("alice");
  auto bob = server.player("bob");
  auto carol = server.player("carol");
  server.app().database().write([&](Connection& c) {
    // Dereferences the lookup without a check, so the three players must have been created before
    // this write.
    const auto id = [&](const char* name) { return Users::byName(c, name)->id; };
    Social::request(c, id("bob"), id("alice"), "PENDING", 1);
    Social::request(c, id("carol"), id("alice"), "PENDING", 1);
  });
  auto pending = ok<std::vector<Ref<Friend>>>(alice->get("friend/by-status", Parameters{{"status", "PENDING"}}));
  ASSERT_EQ(pending->size(), 2u);
  EXPECT_EQ(pending->at(0)->friendName, "bob");
  EXPECT_EQ(pending->at(0)->status, "PENDING");
  EXPECT_TRUE(ok<std::vector<Ref<Friend>>>(bob->get("friend/by-status", Parameters{{"status", "PENDING"}}))->empty())
      << "a request is listed for whoever must answer it";

  // Bob's request comes first, as the names checked above confirm for the first entry; the second
  // is therefore carol's.
  const std::string bobRequest = std::to_string(pending->at(0)->id);
  const std::string carolRequest = std::to_string(pending->at(1)->id);
  // The refusal must leave the request pending, since alice accepts the same id next.
  EXPECT_EQ(refusal(bob->put("friend/accept-one", Parameters{{"id", bobRequest}})), 404) << "the sender cannot accept";
  EXPECT_EQ(envelope<RawJson>(alice->put("friend/accept-one", Parameters{{"id", bobRequest}})).Success, 1);
  EXPECT_EQ(envelope<RawJson>(alice->put("friend/reject-one", Parameters{{"id", carolRequest}})).Success, 1);
  EXPECT_EQ(refusal(alice->put("friend/accept-one", Parameters{{"id", carolRequest}})), 404) << "answered already";

  // Without a status the list holds accepted friends, so carol's rejected request does not appear.
  auto friends = ok<std::vector<Ref<Friend>>>(alice->get("friend"));
  ASSERT_EQ(friends->size(), 1u);
  EXPECT_EQ(friends->front()->friendName, "bob");
  EXPECT_EQ(friends->front()->status, "ACCEPTED");
  EXPECT_FALSE(friends->front()->acceptDate.empty());
  auto bobs = ok<std::vector<Ref<Friend>>>(bob->get("friend/by-status", Parameters{{"status", "ACCEPTED"}}));
  ASSERT_EQ(bobs->size(), 1u);
  EXPECT_EQ(bobs->front()->friendName, "alice") << "each side sees the other";
  EXPECT_TRUE(ok<std::vector<Ref<Friend>>>(carol->get("friend"))->empty());
  // A status the filter does not accept is an error, not an empty list.
  EXPECT_EQ(refusal(alice->get("friend/by-status", Parameters{{"status", "BLOCKED"}})), 400);
}

}  // namespace
}  // namespace ff::server::test
