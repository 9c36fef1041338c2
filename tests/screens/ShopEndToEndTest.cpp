#include "SubscriptionWatch.hpp"
#include "app/Client.hpp"
#include "app/Settings.hpp"
#include "automation/Driver.hpp"
#include "engine/Engine.hpp"
#include "log/Log.hpp"
#include "stores/InventoryStore.hpp"
#include "support/DevServer.hpp"
#include "support/DevServerClient.hpp"
#include "support/TempFolder.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>

namespace ff::test {
namespace {

#ifdef FF_FARMFIGHT_SERVER
// How many of `itemCode` the client's inventory holds.
std::optional<int> held(InventoryStore& inventory, const std::string& itemCode) {
  const auto& stacks = inventory.State.ListInventory.peek();
  if (!stacks) return std::nullopt;
  int total = 0;
  for (const auto& stack : *stacks) {
    if (stack && stack->item && stack->item->itemCode == itemCode) total += stack->quantity;
  }
  return total;
}

// The demo player, in the client as it runs for a player, against the development server and its
// broker: the shop lists the server's products, and two bags of sunwheat seeds bought through the
// shop's rows, purchase panel and confirmation take 5 coins from the balance the shop shows and put
// two more bags in the inventory, both brought back by the server's pushes.
TEST(ShopEndToEndTest, APurchaseInTheShopChangesTheBalanceAndTheInventory) {
  DevServer server;
  SubscriptionWatch subscriptions;
  const TempFolder folder("ff-shop-e2e");
  // The subscription is confirmed in a debug line.
  Client client(clientSettings(server, folder.path(), log::Level::Debug));
  ASSERT_TRUE(client.ready());
  automation::Driver driver(client.engine());
  auto run = [&](const std::string& command) { return driver.execute(command); };
  const std::string ok = R"({"ok":true})";
  ASSERT_EQ(run(std::string("type UF_Input ") + DevServer::kDemoUser), ok);
  ASSERT_EQ(run("type PF_Input " + server.demoPassword()), ok);
  ASSERT_EQ(run("tap Login_Button"), ok);
  ASSERT_EQ(run("until scene HomeScene 30"), ok);
  ASSERT_EQ(run("until text coinNumber 2500 30"), ok) << run("dump coinNumber");
  ASSERT_TRUE(subscriptions.waitForFirst(driver)) << "the push channel never subscribed";
  // The loading screen asked for the inventory and waited for no answer.
  InventoryStore& inventory = client.container().get<InventoryStore>();
  const auto read = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!held(inventory, "HAT_GIONG") && std::chrono::steady_clock::now() < read) run("frames 1");
  const std::optional<int> before = held(inventory, "HAT_GIONG");
  ASSERT_TRUE(before.has_value()) << "the loading screen read no inventory";

  ASSERT_EQ(run("tap MenuButton"), ok);
  ASSERT_EQ(run("tap ShopButton"), ok);
  ASSERT_EQ(run("until visible ShopDialog 30"), ok);
  ASSERT_EQ(run("until text ShopDialog/coinNumber 2500 30"), ok) << run("dump ShopDialog/coinNumber");
  // The server's cheapest product comes first: the seeds.
  ASSERT_EQ(run("until text ShopDialog/gameParent/ShopItem[0]/Name \"Sunwheat Seeds\" 10"), ok)
      << run("dump ShopDialog/gameParent");
  EXPECT_EQ(run("until text ShopDialog/gameParent/ShopItem[0]/Coin_Buy_Value 2.5 1"), ok);
  if (const char* shot = std::getenv("FF_SHOP_SCREENSHOT")) run(std::string("screenshot ") + shot);

  ASSERT_EQ(run("tap ShopDialog/gameParent/ShopItem[0]/Button_Buy"), ok);
  ASSERT_EQ(run("until text ShopDialog/nameItemDetailShop \"Sunwheat Seeds\" 10"), ok);
  ASSERT_EQ(run("tap ShopDialog/buttonPlus"), ok);
  ASSERT_EQ(run("until text ShopDialog/value 2 1"), ok);
  if (const char* shot = std::getenv("FF_SHOP_PURCHASE_SCREENSHOT")) run(std::string("screenshot ") + shot);
  ASSERT_EQ(run("tap ShopDialog/btnBuy"), ok);
  ASSERT_EQ(run("until visible ShopDialog/confirmPurchaseShop 30"), ok);
  ASSERT_EQ(run("tap ShopDialog/buttonConfirm"), ok);
  ASSERT_EQ(run("until hidden ShopDialog/confirmPurchaseShop 30"), ok);

  // The server pushes "reloadWallet" and "reloadInventory"; the shop and the home screen show the
  // new balance, and the inventory holds two bags more.
  EXPECT_EQ(run("until text ShopDialog/coinNumber 2495 20"), ok) << run("dump ShopDialog/coinNumber");
  EXPECT_EQ(run("until text /HomeScreen/TopBar/Coin/coinNumber 2495 30"), ok) << run("dump coinNumber");
  const auto reloaded = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (held(inventory, "HAT_GIONG") != *before + 2 && std::chrono::steady_clock::now() < reloaded) run("frames 1");
  EXPECT_EQ(held(inventory, "HAT_GIONG"), *before + 2);
  EXPECT_EQ(run("dump ShopDialog/dialogError").find(R"("visible":true)"), std::string::npos);
}
#endif

}  // namespace
}  // namespace ff::test
