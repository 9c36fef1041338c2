/*
 * Reads the player's storage and opens money bags, with a separate state object for the list, the
 * detail, the equipped items and the bag. A list request first keeps the screen's filter record,
 * then turns it into a query through listQuery, and the reply fills ListInventory and Total. The
 * other calls send a single id and store the reply in their own state. Screens empty Message or
 * Success through the clear and forget methods, which leave the data in place.
 */
#include "stores/InventoryStore.hpp"

#include "net/HttpTransport.hpp"
#include "stores/Action.hpp"

#include <string_view>

namespace ff {

namespace {

// The sort entries the server knows, by the text the screen shows; any other text sends no sort.
struct SortEntry {
  // Compared character for character with the record's sort text, so a change of case or spacing
  // in either sends no sort fields.
  std::string_view text;
  const char* field;
  const char* direction;
};
constexpr SortEntry kSorts[] = {
    {"Price Low to High", "PURCHASE_MONEY", "ASC"}, {"Price High to Low", "PURCHASE_MONEY", "DESC"},
    {"Name A-Z", "ITEM_NAME", "ASC"},               {"Name Z-A", "ITEM_NAME", "DESC"},
    {"Rate Low to High", "SUMMON_RATE", "ASC"},     {"Rate High to Low", "SUMMON_RATE", "DESC"},
    {"Sale Money Low to High", "SALE_MONEY", "ASC"}, {"Sale Money High to Low", "SALE_MONEY", "DESC"},
};

// Turns a filter record into query parameters. Page 2 with a page size of 20 and the sort "Name
// Z-A" gives page=2, pageSize=20, sortField=ITEM_NAME and sortType=DESC.
Parameters listQuery(const FilterAndSortInventory& filter) {
  Parameters query;
  query.add("page", filter.page).add("pageSize", filter.pageSize);
  if (filter.sort) {
    for (const SortEntry& entry : kSorts) {
      if (entry.text == *filter.sort) {
        query.add("sortField", entry.field).add("sortType", entry.direction);
        break;
      }
    }
  }
  // A keyword that is present but empty is still sent; only an absent one is left out.
  if (filter.keyWord) query.add("keyword", *filter.keyWord);
  return query;
}

}  // namespace

InventoryStore::InventoryStore(HttpTransport& http) : http_(http) {}

// The stored record is never null after the assignment, even when the caller passes null, so it
// can be dereferenced for the query.
void InventoryStore::getInventory(Ref<FilterAndSortInventory> filterAndSortInventory, bool showLoading) {
  // Only a push that comes before the first list request has no record.
  currentFilterAndSortInventory_ =
      filterAndSortInventory ? std::move(filterAndSortInventory) : std::make_shared<FilterAndSortInventory>();
  // The query is built at the call, not when the request runs, so a later change to the shared
  // record affects the next request and not this one.
  action::start(action::on(state_), {.phaseLabel = true, .showLoading = showLoading},
                [this, query = listQuery(*currentFilterAndSortInventory_)] {
                  return http_.Get<DataInventory>("storage", query);
                },
                [this](const Ref<DataInventory>& page) {
                  // Written before Total, so a reaction to the list that runs at once still reads
                  // the previous Total.
                  state_.ListInventory = page->data;
                  state_.Total = page->total;
                },
                "InventoryStore.getInventory");
}

void InventoryStore::getDetailInventory(int id, bool showLoading) {
  action::start(action::on(inventoryDetailState_), {.showLoading = showLoading},
                [this, id] { return http_.Get<InventoryDetailModel>("storage/detail", Parameters{}.add("storageId", id)); },
                [this](const Ref<InventoryDetailModel>& detail) {
                  inventoryDetailState_.InventoryDetail = detail;
                  // Shares the item object of the stack just stored rather than copying it.
                  inventoryDetailState_.ItemInventoryDetail = detail->item;
                },
                "InventoryStore.getDetailInventory");
}

void InventoryStore::getItemCharacter(int uniqueNumber, bool showLoading) {
  using Items = std::vector<Ref<ItemCharacterModel>>;
  action::start(action::on(itemCharacterState_), {.showLoading = showLoading},
                [this, uniqueNumber] {
                  return http_.Get<Items>("character-item/all-item", Parameters{}.add("uniqueNumber", uniqueNumber));
                },
                [this](const Ref<Items>& items) { itemCharacterState_.ListCharacterItem = items; },
                "InventoryStore.getItemCharacter");
}

void InventoryStore::openMoneyBagMint(int storageId) {
  action::start(action::on(openMoneyBagState_), {},
                [this, storageId] {
                  return http_.Post<OpenMoneyBagModel>("storage/open-money-bag-mint",
                                                       Parameters{}.add("storageId", storageId));
                },
                [this](const Ref<OpenMoneyBagModel>& bag) { openMoneyBagState_.moneyBag = bag; },
                "InventoryStore.openMoneyBagMint");
}

void InventoryStore::clearListFailureText() { state_.Message = ""; }
void InventoryStore::clearDetailFailureText() { inventoryDetailState_.Message = ""; }
void InventoryStore::clearItemCharacterFailureText() { itemCharacterState_.Message = ""; }
void InventoryStore::clearMoneyBagFailureText() { openMoneyBagState_.Message = ""; }
// Only the outcome is dropped; InventoryDetail and ItemInventoryDetail keep the last stack.
void InventoryStore::forgetDetailOutcome() { inventoryDetailState_.Success = std::nullopt; }
void InventoryStore::forgetMoneyBagOutcome() { openMoneyBagState_.Success = std::nullopt; }

}  // namespace ff
