#include "ScreenFixture.hpp"
#include "engine/Image.hpp"
#include "engine/Text.hpp"
#include "net/HttpTransport.hpp"
#include "net/MqttTransportHandler.hpp"
#include "screens/FriendPresence.hpp"
#include "stores/FriendExtendStore.hpp"
#include "stores/FriendStore.hpp"

#include <functional>
#include <string>
#include <vector>

namespace ff::test {
namespace {

constexpr const char* kFriends = R"([{"id":11,"friendName":"mira","isOnline":1},
                                     {"id":12,"friendName":"tomas","isOnline":0},
                                     {"id":13,"friendName":"ines","isOnline":2}])";
constexpr const char* kRequests = R"([{"id":5,"friendName":"kenji","status":"PENDING"},
                                      {"id":6,"friendName":"lea","status":"PENDING"}])";
constexpr const char* kAccepted = "friend/by-status?status=ACCEPTED";
constexpr const char* kPending = "friend/by-status?status=PENDING";

// Both friend panels on the real home layout, against a loopback server. The fixture's routes
// are keyed by path, so the two lists of "friend/by-status" are told apart by their status here.
class FriendPanelsTest : public ScreenFixture {
 protected:
  void SetUp() override {
    ScreenFixture::SetUp();
    keyRoutesBy("status");
    resetLists();
    ASSERT_TRUE(engine_->scenes().loadNow("HomeScene"));
  }

  // The friends toggle: once shows the friends list, twice the extended panel.
  void openFriends() { ASSERT_EQ(run("tap FriendButton"), R"({"ok":true})"); }
  void openExtension() {
    openFriends();
    ASSERT_EQ(run("tap FriendButton"), R"({"ok":true})");
    ASSERT_TRUE(visible("listFriendExtension"));
  }

  // Runs frames until no request is left and the reactions have run on what came back.
  void settle() {
    auto& http = container_.get<HttpTransport>();
    ASSERT_TRUE(frameUntil([&] { return http.requestsInFlight() == 0; }));
    run("frames 2");
  }
  // Every friend list empty, the answers plain successes.
  void resetLists() {
    {
      std::lock_guard lock(routesMutex_);
      routes_.clear();
    }
    for (const char* list : {"friend", kAccepted, kPending}) route(list, "[]");
  }

  // The rows of a panel: the visible direct children of its `content`, in order.
  std::vector<engine::GameObject*> rows(const std::string& panel) {
    engine::GameObject& content = object(panel + "/content");
    std::vector<engine::GameObject*> out;
    for (std::size_t i = 0; i < content.childCount(); ++i) {
      if (content.child(i).activeInHierarchy()) out.push_back(&content.child(i));
    }
    return out;
  }
  static std::string textOf(engine::GameObject& root, const std::string& name) {
    return root.require(name, name).getComponent<engine::Text>()->text();
  }
  std::vector<std::string> names(const std::string& panel) {
    std::vector<std::string> out;
    for (engine::GameObject* row : rows(panel)) out.push_back(textOf(*row, "Name"));
    return out;
  }
  std::string sprite(const std::string& path) { return object(path).getComponent<engine::Image>()->sprite(); }
  std::string errorShown(const std::string& panel) {
    const std::string dialog = panel + "/dialogError";
    return visible(dialog) ? textOf(object(dialog), "Content") : std::string();
  }
  // The requests that reached the server since `from`, as "METHOD target".
  std::vector<std::string> requestsSince(std::size_t from) {
    const auto all = server_.requests();
    std::vector<std::string> out;
    for (std::size_t i = from; i < all.size(); ++i) out.push_back(all[i].method + " " + all[i].target);
    return out;
  }
  void push(const std::string& method) {
    container_.get<MqttTransportHandler>().OnReceivedContent(R"({"pattern":"p","data":{"method":")" + method +
                                                             R"(","data":""}})");
  }
};

TEST_F(FriendPanelsTest, TheFriendsListShowsEachFriendInOrderWithTheOnlineState) {
  openFriends();
  route("friend", kFriends);
  store<FriendStore>().getFriend(true);
  settle();
  ASSERT_EQ(names("listFriend"), (std::vector<std::string>{"mira", "tomas", "ines"}));
  struct Shown {
    std::string state;
    bool online;
    bool offline;
  };
  // Any non-zero isOnline is online; the picture of the other state stays hidden as in the template.
  const std::vector<Shown> expected = {{std::string(screens::kOnlineText), true, false},
                                       {std::string(screens::kOfflineText), false, true},
                                       {std::string(screens::kOnlineText), true, false}};
  const auto shown = rows("listFriend");
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(textOf(*shown[i], "State"), expected[i].state) << i;
    EXPECT_EQ(shown[i]->require("Image_State", "").activeSelf(), expected[i].online) << i;
    EXPECT_EQ(shown[i]->require("Image_State_Offline", "").activeSelf(), expected[i].offline) << i;
  }
  EXPECT_FALSE(visible("listFriend/content/itemFriend"));
  EXPECT_FALSE(visible("listFriend/loading"));
  EXPECT_NE(run("dump listFriend/content/itemFriend[1]/Name").find(R"("text":"mira")"), std::string::npos);
  // The panel sends no request of its own.
  EXPECT_EQ(requestsSince(0), std::vector<std::string>{"GET /api/friend"});
}

// Each list reaction builds rows only for a list with entries: an empty answer leaves the rows
// shown before; a failed one (an absent list reads "Error") shows the panel's own error dialog
// once, and the rows stay too.
TEST_F(FriendPanelsTest, AnEmptyOrFailedListKeepsTheRowsShownBefore) {
  struct Case {
    const char* name;
    std::string panel;
    std::string path;
    std::string list;
    std::function<void()> open;  // the panel (and tab) that shows the list
    std::function<void()> load;
    std::function<std::string()> message;
  };
  FriendStore& friends = store<FriendStore>();
  FriendExtendStore& extend = store<FriendExtendStore>();
  const std::vector<Case> cases = {
      {"friends list", "listFriend", "friend", kFriends, [this] { openFriends(); }, [&] { friends.getFriend(true); },
       [&] { return friends.State.Message.get(); }},
      {"accepted friends", "listFriendExtension", kAccepted, kFriends, [this] { openExtension(); },
       [&] { extend.getFriendExtend(true); }, [&] { return extend.FriendListState.Message.get(); }},
      {"requests", "listFriendExtension", kPending, kRequests,
       [this] {
         openExtension();
         settle();
         run("tap TabFriendRequest");
       },
       [&] { extend.getFriendExtendRequest(); }, [&] { return extend.FriendRequetListState.Message.get(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(engine_->scenes().loadNow("HomeScene"));
    resetLists();
    route(c.path, c.list);
    c.open();
    c.load();
    settle();
    const auto before = rows(c.panel);
    ASSERT_FALSE(before.empty());

    route(c.path, "[]");
    c.load();
    settle();
    EXPECT_EQ(rows(c.panel), before);

    const std::vector<std::pair<bool, std::string>> failures = {
        {true, "Error"}, {false, "The request was not accepted. Please check what you entered."}};
    for (const auto& [absent, shown] : failures) {
      if (absent) {
        route(c.path, "null");
      } else {
        routeFailure(c.path, "no");
      }
      c.load();
      settle();
      EXPECT_EQ(rows(c.panel), before);
      EXPECT_EQ(errorShown(c.panel), shown);
      EXPECT_FALSE(visible("/HomeScreen/dialogError"));  // the panel's own
      EXPECT_EQ(c.message(), "");                        // shown once, then emptied
      run("tap " + c.panel + "/dialogError/Error_Dialog_BG/buttonOk");
      EXPECT_FALSE(visible(c.panel + "/dialogError"));
    }
  }
}

TEST_F(FriendPanelsTest, TheTabsShowTheirPicturesClearTheRowsAndReadTheirList) {
  route(kAccepted, kFriends);
  route(kPending, kRequests);
  openExtension();
  settle();
  EXPECT_EQ(names("listFriendExtension"), (std::vector<std::string>{"mira", "tomas", "ines"}));
  struct Tab {
    const char* tap;
    const char* friendSprite;
    const char* requestSprite;
    const char* request;
    std::vector<std::string> names;
    const char* rowButton;  // a button only this kind of row has
  };
  const std::vector<Tab> tabs = {
      {"TabFriendRequest", "Sprites/Icon_Friends_Disable", "Sprites/Icon_Friends Request_Active",
       "GET /api/friend/by-status?status=PENDING", {"kenji", "lea"}, "Icon_Accept"},
      {"TabFriend", "Sprites/Icon_Friends_Active", "Sprites/Icon_Friends Request_Disable",
       "GET /api/friend/by-status?status=ACCEPTED", {"mira", "tomas", "ines"}, "Icon_Chat"},
  };
  for (const Tab& tab : tabs) {
    SCOPED_TRACE(tab.tap);
    const std::size_t from = server_.requests().size();
    ASSERT_EQ(run(std::string("tap ") + tab.tap), R"({"ok":true})");
    EXPECT_TRUE(rows("listFriendExtension").empty());  // at once, before the list is back
    EXPECT_EQ(sprite("TabFriend"), tab.friendSprite);
    EXPECT_EQ(sprite("TabFriendRequest"), tab.requestSprite);
    settle();
    EXPECT_EQ(requestsSince(from), std::vector<std::string>{tab.request});
    EXPECT_EQ(names("listFriendExtension"), tab.names);
    for (engine::GameObject* row : rows("listFriendExtension")) EXPECT_NE(row->find(tab.rowButton), nullptr);
    EXPECT_FALSE(visible("listFriendExtension/content/itemFriendExtend"));
    EXPECT_FALSE(visible("listFriendExtension/content/itemFriendExtendRequest"));
  }
}

// An answer to a request sends its id as decimal text; once it is accepted the rows go at once and
// the requests are read again. The new request list is empty here, so a row left over would stay.
TEST_F(FriendPanelsTest, AnAnswerSendsTheIdAsTextClearsTheRowsAndReadsTheRequestsAgain) {
  struct Case {
    const char* button;
    const char* path;
  };
  for (const Case& c : {Case{"Icon_Accept", "friend/accept-one"}, Case{"Icon_Decline", "friend/reject-one"}}) {
    SCOPED_TRACE(c.button);
    ASSERT_TRUE(engine_->scenes().loadNow("HomeScene"));
    resetLists();
    route(kPending, kRequests);
    openExtension();
    settle();
    run("tap TabFriendRequest");
    settle();
    ASSERT_EQ(names("listFriendExtension"), (std::vector<std::string>{"kenji", "lea"}));

    route(kPending, "[]");
    const std::size_t from = server_.requests().size();
    ASSERT_EQ(run(std::string("tap listFriendExtension/content/itemFriendExtendRequest[2]/") + c.button),
              R"({"ok":true})");
    settle();
    EXPECT_EQ(requestsSince(from), (std::vector<std::string>{std::string("PUT /api/") + c.path + "?id=6",
                                                              "GET /api/friend/by-status?status=PENDING"}));
    for (const auto& request : server_.requests()) {
      if (request.method == "PUT") {
        EXPECT_EQ(request.body, R"({"id":"6"})");
      }
    }
    EXPECT_TRUE(rows("listFriendExtension").empty());
    EXPECT_FALSE(visible("listFriendExtension/dialogError"));
  }
}

// The outcome of an answer is not reset when the next one starts. The second answer still reads
// the requests once, after the server has taken it: a read started with it could come back with
// the answered request still in it, and an empty list after it would leave that row standing.
TEST_F(FriendPanelsTest, EveryAnswerReadsTheRequestsOnceAfterItsReply) {
  route(kPending, kRequests);
  openExtension();
  settle();
  run("tap TabFriendRequest");
  settle();
  for (const char* tap : {"itemFriendExtendRequest[1]/Icon_Accept", "itemFriendExtendRequest[1]/Icon_Accept",
                          "itemFriendExtendRequest[1]/Icon_Decline"}) {
    SCOPED_TRACE(tap);
    ASSERT_FALSE(rows("listFriendExtension").empty());
    const std::size_t from = server_.requests().size();
    ASSERT_EQ(run(std::string("tap listFriendExtension/content/") + tap), R"({"ok":true})");
    settle();
    const auto sent = requestsSince(from);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].rfind("PUT ", 0), 0u) << sent[0];
    EXPECT_EQ(sent[1], "GET /api/friend/by-status?status=PENDING");
    EXPECT_EQ(names("listFriendExtension"), (std::vector<std::string>{"kenji", "lea"}));
  }
  route("friend/accept-one", "");
  routeFailure("friend/accept-one", "That request is gone");
  run("tap listFriendExtension/content/itemFriendExtendRequest[1]/Icon_Accept");
  settle();
  EXPECT_EQ(errorShown("listFriendExtension"), "The request was not accepted. Please check what you entered.");
  EXPECT_EQ(names("listFriendExtension"), (std::vector<std::string>{"kenji", "lea"}));
  EXPECT_EQ(store<FriendExtendStore>().FriendAcceptState.Message.get(), "");
}

// The friend-list reaction stays while the request tab is selected: the accepted friends reloaded
// on the server's push take the container over with friend rows.
TEST_F(FriendPanelsTest, ReloadExtendFriendsOnTheRequestTabRebuildsTheContainerWithFriendRows) {
  route(kAccepted, kFriends);
  route(kPending, kRequests);
  openExtension();
  settle();
  run("tap TabFriendRequest");
  settle();
  ASSERT_EQ(names("listFriendExtension"), (std::vector<std::string>{"kenji", "lea"}));

  route(kAccepted, R"([{"id":11,"friendName":"mira","isOnline":1},{"id":5,"friendName":"kenji"}])");
  const std::size_t from = server_.requests().size();
  push("reloadExtendFriends");
  settle();
  EXPECT_EQ(requestsSince(from), std::vector<std::string>{"GET /api/friend/by-status?status=ACCEPTED"});
  EXPECT_EQ(names("listFriendExtension"), (std::vector<std::string>{"mira", "kenji"}));
  for (engine::GameObject* row : rows("listFriendExtension")) {
    EXPECT_NE(row->find("Icon_Document"), nullptr);
    EXPECT_EQ(row->find("Icon_Accept"), nullptr);
  }
  EXPECT_EQ(sprite("TabFriendRequest"), "Sprites/Icon_Friends Request_Active");  // the tab stays
}

// The document button opens the card with the friend of its row; chat and more have no feature
// yet and show the panel's feature dialog.
TEST_F(FriendPanelsTest, DocumentShowsTheFriendsCardAndChatAndMoreTheFeatureDialog) {
  route(kAccepted, kFriends);
  openExtension();
  settle();
  struct Card {
    int row;
    const char* name;
    std::string_view state;
    bool online;
  };
  for (const Card& c : {Card{1, "tomas", screens::kOfflineText, false}, Card{0, "mira", screens::kOnlineText, true},
                        Card{2, "ines", screens::kOnlineText, true}}) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(run("tap listFriendExtension/content/itemFriendExtend[" + std::to_string(c.row + 1) + "]/Icon_Document"),
              R"({"ok":true})");
    ASSERT_TRUE(visible("friendCard"));
    EXPECT_EQ(textOf(object("friendCard"), "Name"), c.name);
    EXPECT_EQ(textOf(object("friendCard"), "State"), c.state);
    EXPECT_EQ(visible("friendCard/Image_State"), c.online);
    EXPECT_EQ(visible("friendCard/Image_State_Offline"), !c.online);
    run("tap friendCard/Friend_Card_BG");  // the body keeps the card
    EXPECT_TRUE(visible("friendCard"));
    run(c.online ? "tap friendCard" : "tap friendCard/buttonClose");
    EXPECT_FALSE(visible("friendCard"));
  }
  for (const char* button : {"Icon_Chat", "Icon_More"}) {
    ASSERT_EQ(run(std::string("tap listFriendExtension/content/itemFriendExtend[2]/") + button), R"({"ok":true})");
    EXPECT_TRUE(visible("listFriendExtension/dialogFeature")) << button;
    EXPECT_FALSE(visible("friendCard")) << button;
    run("tap listFriendExtension/dialogFeature/Feature_Dialog_BG/buttonOk");
    EXPECT_FALSE(visible("listFriendExtension/dialogFeature")) << button;
  }
  EXPECT_FALSE(visible("/HomeScreen/dialogFeature"));
}

// The panels' reactions end with the home screen: lists that arrive while another scene is shown
// touch none of its widgets, and the next home screen shows them when its panels open. Its
// extended panel opens on the friends, whatever the lists and answers of the last visit left.
TEST_F(FriendPanelsTest, ListsThatArriveOnAnotherSceneShowWhenThePanelsOpenAgain) {
  route("friend", kFriends);
  route(kAccepted, kFriends);
  route(kPending, kRequests);
  openExtension();
  settle();
  run("tap TabFriendRequest");
  settle();
  run("tap listFriendExtension/content/itemFriendExtendRequest[1]/Icon_Accept");
  settle();
  ASSERT_EQ(store<FriendExtendStore>().FriendAcceptState.Success.get(), true);
  run("tap LandButton");
  ASSERT_EQ(engine_->activeScene()->name(), "Land");
  route("friend", R"([{"id":12,"friendName":"tomas","isOnline":1}])");
  route(kAccepted, R"([{"id":12,"friendName":"tomas"}])");
  store<FriendStore>().getFriend(false);
  store<FriendExtendStore>().getFriendExtend(false);
  store<FriendExtendStore>().getFriendExtendRequest();
  settle();

  ASSERT_TRUE(engine_->scenes().loadNow("HomeScene"));
  openFriends();
  run("frames 1");
  EXPECT_EQ(names("listFriend"), std::vector<std::string>{"tomas"});
  EXPECT_EQ(textOf(*rows("listFriend").at(0), "State"), screens::kOnlineText);
  const std::size_t from = server_.requests().size();
  run("tap FriendButton");
  settle();
  EXPECT_EQ(requestsSince(from), std::vector<std::string>{"GET /api/friend/by-status?status=ACCEPTED"});
  EXPECT_EQ(names("listFriendExtension"), std::vector<std::string>{"tomas"});
  EXPECT_NE(rows("listFriendExtension").at(0)->find("Icon_Chat"), nullptr);
}

}  // namespace
}  // namespace ff::test
