#pragma once

#include <string>
#include <vector>

namespace ff::test {

// Every request the loading screen starts, as the server sees it ("METHOD target"), in the order
// it starts them.
inline const std::vector<std::string> kStartUpRequests = {
    "GET /api/wallet/detail",
    "GET /api/profile/detail",
    "GET /api/maps-level",
    "GET /api/plant/get-default",
    "GET /api/enemy/get-default",
    "GET /api/friend",
    "GET /api/friend/by-status?status=ACCEPTED",
    "GET /api/friend/by-status?status=PENDING",
    "GET /api/battle/enemy/history?page=1&pageSize=100",
    "GET /api/profile/rank/detail",
    "GET /api/storage/crafting-egg-open-fee",
    "GET /api/shop/search?page=1&pageSize=200&sortField=PURCHASE_MONEY&sortType=ASC",
    "GET /api/storage/warehouse?page=1&pageSize=100&isPlant=goods",
    "GET /api/storage/warehouse?page=1&pageSize=100&isPlant=seed",
    "GET /api/user-plot/detail",
    "GET /api/user-plot/weather",
    "GET /api/character/user",
    "GET /api/storage/reward-chests",
    "GET /api/wallet/storage",
    "GET /api/storage?page=1&pageSize=200&sortField=PURCHASE_MONEY&sortType=ASC",
};

}  // namespace ff::test
