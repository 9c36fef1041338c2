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
#include <regex>
#include <string>

namespace ff::test {
namespace {

#ifdef FF_FARMFIGHT_SERVER
// Where the client's inventory list holds `itemCode`, and how many it holds there.
struct Held {
  std::size_t row = 0;
  int quantity = 0;
};
std::optional<Held> held(InventoryStore& inventory, const std::string& itemCode) {
  const auto& stacks = inventory.State.ListInventory.peek();
  if (!stacks) return std::nullopt;
  for (std::size_t i = 0; i < stacks->size(); ++i) {
    const auto& stack = (*stacks)[i];
    if (stack && stack->item && stack->item->itemCode == itemCode) return Held{i, stack->quantity};
  }
  return std::nullopt;
}

// The demo player, in the client as it runs for a player, against the development server and its
// broker: two bags of sunwheat seeds sold from the inventory's detail panel, quantity panel and
// confirmation leave two bags fewer in the rows; a blue stone equipped on the main warrior fills
// its first slot and leaves the stone's stack one smaller. Both lists come back through the
// panel's own reloads and the server's pushes.
TEST(InventoryEndToEndTest, ASaleAndAnEquipChangeTheRowsAndTheWarriorsSlots) {
  DevServer server;
  SubscriptionWatch subscriptions;
  const TempFolder folder("ff-inventory-e2e");
  // The subscription is confirmed in a debug line.
  Client client(clientSettings(server, folder.path(), log::Level::Debug));
  ASSERT_TRUE(client.ready());
  automation::Driver driver(client.engine());
  auto run = [&](const std::string& command) { return driver.execute(command); };
  const std::string ok = R"({"ok":true})";
  auto shot = [&](const char* variable) {
    if (const char* file = std::getenv(variable)) run(std::string("screenshot ") + file);
  };
  ASSERT_EQ(run(std::string("type UF_Input ") + DevServer::kDemoUser), ok);
  ASSERT_EQ(run("type PF_Input " + server.demoPassword()), ok);
  ASSERT_EQ(run("tap Login_Button"), ok);
  ASSERT_EQ(run("until scene HomeScene 30"), ok);
  ASSERT_TRUE(subscriptions.waitForFirst(driver)) << "the push channel never subscribed";
  InventoryStore& inventory = client.container().get<InventoryStore>();
  auto waitFor = [&](const std::string& code, auto done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done(held(inventory, code)) && std::chrono::steady_clock::now() < until) run("frames 1");
    return held(inventory, code);
  };
  const std::optional<Held> seeds = waitFor("HAT_GIONG", [](const auto& h) { return h.has_value(); });
  ASSERT_TRUE(seeds.has_value()) << "the loading screen read no inventory";
  const std::optional<Held> stones = held(inventory, "BLUE_STONE");
  ASSERT_TRUE(stones.has_value());

  ASSERT_EQ(run("tap MenuButton"), ok);
  ASSERT_EQ(run("tap InventoryButton"), ok);
  ASSERT_EQ(run("until visible InventoryDialog 5"), ok);
  const std::string panel = "InventoryDialog/Inventory_BG/";
  const std::string detail = panel + "gameDetail/";
  auto row = [&](std::size_t i) { return panel + "gameParent/InventoryItem[" + std::to_string(i) + "]"; };
  ASSERT_EQ(run("until text " + row(seeds->row) + "/Quantity " + std::to_string(seeds->quantity) + " 10"), ok)
      << run("dump " + panel + "gameParent");
  ASSERT_EQ(run("until text " + panel + "characterInfo/characterName Ember 10"), ok);
  // The warrior's place among all players' warriors, whatever it is.
  const std::regex ranked(R"("text":"Rank: #[0-9]+")");
  const auto ranking = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!std::regex_search(run("dump " + panel + "characterInfo/rankWarrior"), ranked) &&
         std::chrono::steady_clock::now() < ranking) {
    run("frames 1");
  }
  EXPECT_TRUE(std::regex_search(run("dump " + panel + "characterInfo/rankWarrior"), ranked));
  shot("FF_INVENTORY_SCREENSHOT");

  // The sale: the seeds offer no action, only the sell button, centred.
  ASSERT_EQ(run("tap " + row(seeds->row)), ok);
  ASSERT_EQ(run("until text " + detail + "Bar_Inventory_Item_Detail/Item_Name \"Sunwheat Seeds\" 10"), ok);
  ASSERT_EQ(run("until hidden " + detail + "Actions/Button_equip 1"), ok);
  ASSERT_EQ(run("tap " + detail + "Actions/Button_Sell"), ok);
  ASSERT_EQ(run("until visible InventoryDialog/purchaseShop 5"), ok);
  ASSERT_EQ(run("tap InventoryDialog/purchaseShop/buttonPlus"), ok);
  ASSERT_EQ(run("until text InventoryDialog/purchaseShop/value 2 1"), ok);
  ASSERT_EQ(run("tap InventoryDialog/purchaseShop/buttonOk"), ok);
  ASSERT_EQ(run("until visible InventoryDialog/confirmPurchaseShop 5"), ok);
  ASSERT_EQ(run("tap InventoryDialog/confirmPurchaseShop/buttonConfirm"), ok);
  ASSERT_EQ(run("until hidden " + panel + "gameDetail 10"), ok);
  const int sold = seeds->quantity - 2;
  EXPECT_EQ(waitFor("HAT_GIONG", [&](const auto& h) { return h && h->quantity == sold; })->quantity, sold);
  EXPECT_EQ(run("until text " + row(held(inventory, "HAT_GIONG")->row) + "/Quantity " + std::to_string(sold) + " 10"),
            ok)
      << run("dump " + panel + "gameParent");

  // The equip: the blue stone offers "Equip" beside the sell button.
  const std::size_t stoneRow = held(inventory, "BLUE_STONE")->row;
  ASSERT_EQ(run("tap " + row(stoneRow)), ok);
  ASSERT_EQ(run("until text " + detail + "Bar_Inventory_Item_Detail/Item_Name \"Blue Stone\" 10"), ok);
  ASSERT_EQ(run("until text " + detail + "Actions/Button_equip/Label Equip 1"), ok);
  shot("FF_INVENTORY_DETAIL_SCREENSHOT");
  ASSERT_EQ(run("tap " + detail + "Actions/Button_equip"), ok);
  ASSERT_EQ(run("until hidden " + panel + "gameDetail 10"), ok);
  ASSERT_EQ(run("until visible " + panel + "characterInfo/Slots/Slot1/Item_Char 10"), ok);
  EXPECT_EQ(run("until hidden " + panel + "characterInfo/Slots/Slot1/Clock 1"), ok);
  EXPECT_EQ(run("until visible " + panel + "characterInfo/Slots/Slot2/Clock 1"), ok);
  const int worn = stones->quantity - 1;
  const std::optional<Held> left = waitFor("BLUE_STONE", [&](const auto& h) { return !h || h->quantity == worn; });
  EXPECT_EQ(left ? left->quantity : 0, worn);
  EXPECT_EQ(run("dump InventoryDialog/dialogError").find(R"("visible":true)"), std::string::npos);
  shot("FF_INVENTORY_EQUIPPED_SCREENSHOT");

  // The crafting panel, for its picture: the fee and the parts the demo player holds.
  ASSERT_EQ(run("tap " + panel + "close"), ok);
  ASSERT_EQ(run("tap MenuButton"), ok);
  ASSERT_EQ(run("tap CraftingButton"), ok);
  ASSERT_EQ(run("until visible CraftingDialog 5"), ok);
  EXPECT_EQ(run("until text CraftingDialog/quantity x7 10"), ok) << run("dump CraftingDialog");
  shot("FF_CRAFTING_SCREENSHOT");
}
#endif

}  // namespace
}  // namespace ff::test
