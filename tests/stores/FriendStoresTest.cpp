/*
 * Checks the requests sent and the states filled by two friend stores: one that loads the plain
 * friend list and one that loads lists by status and accepts or rejects a request. Both sit on the
 * fixture's one transport, and each action is a table row run by runTable. List replies are
 * compared through names(), while accept and reject are judged by their outcome alone.
 */
#include "stores/FriendExtendStore.hpp"
#include "stores/FriendStore.hpp"
#include "StoreActionCases.hpp"

#include <fmt/format.h>

namespace ff {
namespace {

using test::ActionCase;
using test::outcomeOnly;
using test::probe;
using test::StartOutcome;

// Puts id, name and online flag of each friend into one text. The second record of kFriends has no
// isOnline and reads as 0, so that reply gives "3:bob:1 4:cy:0 ".
std::string names(const std::vector<Ref<Friend>>& list) {
  std::string out;
  for (const auto& f : list) out += fmt::format("{}:{}:{} ", f->id, f->friendName, f->isOnline);
  return out;
}
constexpr const char* kFriends = R"([{"id":3,"friendName":"bob","isOnline":1},{"id":4,"friendName":"cy"}])";

struct FriendStoresTest : test::StoreActionFixture {
  FriendStore friends{http};
  FriendExtendStore extend{http};
};

TEST_F(FriendStoresTest, EachActionSendsItsRequestAndWritesItsState) {
  // StartOutcome::Empty marks rows whose action clears the earlier outcome when it starts,
  // StartOutcome::Kept those that leave it. The by-status requests differ in the status value,
  // ACCEPTED or PENDING. Reject is given a null reply and must still succeed.
  runTable({
      {"getFriend(true)", [&] { friends.getFriend(true); },
       probe<FriendState, std::vector<Ref<Friend>>>(friends.State, &FriendState::Friends, names), "GET", "/api/friend",
       "", kFriends, "3:bob:1 4:cy:0 ", true, StartOutcome::Empty, true},
      {"getFriend(false)", [&] { friends.getFriend(false); },
       probe<FriendState, std::vector<Ref<Friend>>>(friends.State, &FriendState::Friends, names), "GET", "/api/friend",
       "", kFriends, "3:bob:1 4:cy:0 ", false, StartOutcome::Empty, true},
      // None of the extended panel's actions resets the outcome.
      {"getFriendExtend(true)", [&] { extend.getFriendExtend(true); },
       probe<FriendListState, std::vector<Ref<Friend>>>(extend.FriendListState, &FriendListState::ListFriend, names),
       "GET", "/api/friend/by-status?status=ACCEPTED", "", kFriends, "3:bob:1 4:cy:0 ", true, StartOutcome::Kept},
      {"getFriendExtend(false)", [&] { extend.getFriendExtend(false); },
       probe<FriendListState, std::vector<Ref<Friend>>>(extend.FriendListState, &FriendListState::ListFriend, names),
       "GET", "/api/friend/by-status?status=ACCEPTED", "", kFriends, "3:bob:1 4:cy:0 ", false, StartOutcome::Kept},
      {"getFriendExtendRequest", [&] { extend.getFriendExtendRequest(); },
       probe<FriendRequetListState, std::vector<Ref<Friend>>>(extend.FriendRequetListState,
                                                              &FriendRequetListState::ListFriendRequest, names),
       "GET", "/api/friend/by-status?status=PENDING", "", R"([{"id":9,"friendName":"dee"}])", "9:dee:0 ", true,
       StartOutcome::Kept},
      // The id goes as decimal text, in the query and in the body; the answer is not inspected.
      {"acceptFriendExtend", [&] { extend.acceptFriendExtend(9); }, outcomeOnly(extend.FriendAcceptState), "PUT",
       "/api/friend/accept-one?id=9", R"({"id":"9"})", "{}", "", true, StartOutcome::Kept, false, false},
      {"rejectFriendExtend", [&] { extend.rejectFriendExtend(12); }, outcomeOnly(extend.FriendRejectState), "PUT",
       "/api/friend/reject-one?id=12", R"({"id":"12"})", "null", "", true, StartOutcome::Kept, false, false},
  });
}

}  // namespace
}  // namespace ff
