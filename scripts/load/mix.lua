-- wrk script for scripts/load-test.sh: 64 connections sharing the demo account, half reads and half
-- writes, with every endpoint group in the mix: farm, warriors, battle, shop, inventory and storage,
-- chests and eggs, friends, profile and wallet. Each counted write kind answers with a record of its
-- own shape, so the successes can be counted from the bodies (wrk does not say which request a
-- response belongs to); the other writes (favourites, a warrior's name) move no figure the check
-- follows, and the reads of single records name an item other than the two the writes move, so no
-- read answer looks like a purchase or a sale.

local token = os.getenv("FF_TOKEN")
local warrior = os.getenv("FF_WARRIOR_ID")
local seedItem = os.getenv("FF_SEED_ITEM")
local goodsItem = os.getenv("FF_GOODS_ITEM")
local otherItem = os.getenv("FF_OTHER_ITEM")
local otherStack = os.getenv("FF_OTHER_STACK")
local warriorNumber = os.getenv("FF_WARRIOR_NUMBER")
local plots = {}
for id in string.gmatch(os.getenv("FF_PLOTS"), "%d+") do plots[#plots + 1] = id end

local threads = {}

function setup(thread)
  threads[#threads + 1] = thread
end

function init(args)
  buys, sells, harvests, harvested, battles, keys, refusals, answers = 0, 0, 0, 0, 0, 0, 0, 0
  headers = { ["Content-Type"] = "application/json", ["Authorization"] = "Bearer " .. token }
  reads = {
    -- profile and wallet
    "/api/profile/detail", "/api/wallet/detail", "/api/wallet/storage", "/api/profile/rank/detail", "/api/home",
    -- farm
    "/api/user-plot/detail", "/api/user-plot/weather", "/api/user-plot/remaining-time-harves-plot",
    "/api/farm-user-land/rank/detail", "/api/plant/get-default", "/api/maps-level",
    -- shop
    "/api/shop/search?page=1&pageSize=200&sortField=PURCHASE_MONEY&sortType=ASC",
    "/api/shop/detail?itemId=" .. otherItem,
    -- inventory and storage
    "/api/storage?page=1&pageSize=200", "/api/storage/warehouse?isPlant=goods", "/api/storage/detail?storageId=" .. otherStack,
    -- warriors
    "/api/character/user", "/api/character/get-default", "/api/character/rank/detail", "/api/character-item/all-item",
    -- battle
    "/api/enemy/get-default", "/api/battle/enemy/history?page=1&pageSize=20",
    -- chests and eggs
    "/api/storage/reward-chests", "/api/storage/crafting-egg-open-fee",
    -- friends
    "/api/friend", "/api/friend/by-status?status=PENDING",
  }
  names = { "Ember", "Cinder", "Blaze" }
end

function request()
  local roll = math.random(100)
  if roll <= 50 then
    return wrk.format("GET", reads[math.random(#reads)], headers)
  elseif roll <= 65 then
    return wrk.format("POST", "/api/shop/buy", headers, '{"itemId":' .. seedItem .. ',"quantity":1}')
  elseif roll <= 75 then
    return wrk.format("POST", "/api/shop/sell", headers, '{"itemId":' .. goodsItem .. ',"quantity":1}')
  elseif roll <= 88 then
    return wrk.format("POST", "/api/battle/enemy/roll-one?characterId=" .. warrior, headers, "{}")
  elseif roll <= 90 then
    return wrk.format("POST", "/api/shop/favorite", headers, '{"itemId":' .. otherItem .. '}')
  elseif roll <= 91 then
    return wrk.format("PUT", "/api/shop/favorite/remove", headers, '{"itemId":' .. otherItem .. '}')
  elseif roll <= 93 then
    return wrk.format("POST", "/api/character/name-update", headers,
      '{"uniqueNumber":"' .. warriorNumber .. '","characterName":"' .. names[math.random(#names)] .. '"}')
  else
    return wrk.format("POST", "/api/user-plot/harvest", headers, '{"id":' .. plots[math.random(#plots)] .. '}')
  end
end

function response(status, headers, body)
  answers = answers + 1
  if not string.find(body, '"success":1', 1, true) then
    refusals = refusals + 1
    return
  end
  if string.find(body, '"rollRounds"', 1, true) then
    battles = battles + 1
    keys = keys + tonumber(string.match(body, '%],"keyPoint":(%d+)'))
  elseif string.find(body, '"harvestQuantity"', 1, true) and string.find(body, '"plotIndex"', 1, true) then
    -- the default plant's record has a harvestQuantity too, but no plot
    harvests = harvests + 1
    harvested = harvested + tonumber(string.match(body, '"harvestQuantity":(%d+)'))
  elseif string.find(body, '"itemCode":"HAT_GIONG"', 1, true) and string.find(body, '"userId"', 1, true)
      and not string.find(body, '"total"', 1, true) then
    buys = buys + 1
  elseif string.find(body, '"itemCode":"SEED_WORLD"', 1, true) and string.find(body, '"userId"', 1, true)
      and not string.find(body, '"total"', 1, true) then
    sells = sells + 1
  end
end

function done(summary, latency, requests)
  local total = { buys = 0, sells = 0, harvests = 0, harvested = 0, battles = 0, keys = 0, refusals = 0, answers = 0 }
  for _, thread in ipairs(threads) do
    for name, _ in pairs(total) do total[name] = total[name] + thread:get(name) end
  end
  io.write(string.format("COUNTS buys=%d sells=%d harvests=%d harvested=%d battles=%d keys=%d refusals=%d answers=%d\n",
    total.buys, total.sells, total.harvests, total.harvested, total.battles, total.keys, total.refusals, total.answers))
  io.write(string.format("SOCKET connect=%d read=%d write=%d timeout=%d\n", summary.errors.connect, summary.errors.read, summary.errors.write, summary.errors.timeout))
  io.write(string.format("FIGURES requests=%d seconds=%.1f rps=%.0f p50_ms=%.2f p99_ms=%.2f max_ms=%.2f errors=%d non2xx=%d\n",
    summary.requests, summary.duration / 1e6, summary.requests / (summary.duration / 1e6),
    latency:percentile(50) / 1000, latency:percentile(99) / 1000, latency.max / 1000,
    summary.errors.connect + summary.errors.read + summary.errors.write + summary.errors.timeout,
    summary.errors.status))
end
