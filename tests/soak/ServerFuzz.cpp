// Random-input run against the development server (real farmfight-server and broker, as
// tests/support/DevServer.hpp starts them): every route, with the demo player's valid token, gets
// mutated JSON, deep nesting, huge numbers, long and invalid UTF-8 text, wrong methods and wrong
// content types, from several connections at once, for a set time or request count.
//
// It fails when the server ends, when an answer is not the envelope {success, code, message, data},
// when an answer says the server failed inside (code 500) or the server logs an error, when a
// refused request changed the database (checked on a quiet server every so often), or when the
// database afterwards fails SQLite's own integrity and foreign-key checks or no longer serves the
// demo player's start-up reads.
//
// usage: server_fuzz [--seconds N] [--max-requests N] [--connections N] [--seed N]

#include "support/DevServer.hpp"

#include <httplib.h>
#include <simdjson.h>
#include <sqlite3.h>

#include <atomic>
#include <cctype>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <random>
#include <shared_mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Route {
  const char* method;
  const char* path;
};

// Every route the server has (server/api/*Api.cpp). Sign-out is sent only with a wrong token, so
// the run keeps its session.
const std::vector<Route> kRoutes{
    {"POST", "auth/login"},
    {"POST", "user/signout"},
    {"GET", "home"},
    {"GET", "profile/detail"},
    {"GET", "wallet/detail"},
    {"GET", "wallet/storage"},
    {"GET", "profile/rank/detail"},
    {"PUT", "user-level/upgrade"},
    {"POST", "user-level/upgrade"},
    {"POST", "battle/enemy/roll-one"},
    {"POST", "battle/enemy/roll-all"},
    {"GET", "enemy/get-default"},
    {"GET", "battle/enemy/history"},
    {"GET", "storage/reward-chests"},
    {"POST", "storage/reward-chests/open"},
    {"POST", "storage/reward-chests/open-all"},
    {"GET", "storage/crafting-egg-open-fee"},
    {"POST", "storage/crafting-egg"},
    {"POST", "storage/open-egg-gen-2"},
    {"PUT", "storage/transfer-gen1"},
    {"GET", "user-plot/detail"},
    {"GET", "user-plot/weather"},
    {"GET", "user-plot/remaining-time-harves-plot"},
    {"GET", "farm-user-land/rank/detail"},
    {"GET", "plant/get-default"},
    {"GET", "maps-level"},
    {"POST", "user-plot/harvest"},
    {"POST", "user-plot/harvest-all"},
    {"POST", "user-plot/forest"},
    {"POST", "user-plot/watere-fertilizer-status"},
    {"GET", "friend"},
    {"GET", "friend/by-status"},
    {"PUT", "friend/accept-one"},
    {"PUT", "friend/reject-one"},
    {"GET", "shop/search"},
    {"GET", "shop/detail"},
    {"POST", "shop/buy"},
    {"POST", "shop/sell"},
    {"POST", "shop/favorite"},
    {"PUT", "shop/favorite/remove"},
    {"GET", "storage"},
    {"GET", "storage/detail"},
    {"GET", "storage/warehouse"},
    {"POST", "storage/open-money-bag-mint"},
    {"GET", "character/user"},
    {"GET", "character/get-default"},
    {"GET", "character/rank/detail"},
    {"POST", "character/selected-default"},
    {"POST", "character/recharge"},
    {"POST", "character-item/equip-item"},
    {"GET", "character-item/all-item"},
    {"POST", "character/create"},
    {"POST", "character/name-update"},
    {"POST", "character/level/upgrade"},
    {"GET", "no/such/route"},
};

// The names the handlers read, from the query or the body.
const std::vector<std::string> kFields{
    "itemId",    "quantity",     "characterId", "uniqueNumber", "userPlotId", "storageId",  "isPlant",
    "chestItemId", "id",         "isFavorite",  "status",       "shopGroup",  "keyword",    "username",
    "password",  "isWatered",    "isFertilized", "characterName", "plotId",   "plantId",    "uri",
    "tokenId",   "sortField",    "sortType",    "page",         "pageSize",   "itemStorageId", "level"};

// Bodies past what the server reads (server/http/HttpLimits.hpp) may be cut off by its answer.
constexpr std::size_t kLargeBody = 64 * 1024;

const std::vector<std::string> kMethods{"GET", "POST", "PUT", "DELETE", "PATCH", "OPTIONS"};
const std::vector<std::string> kContentTypes{
    "application/json", "application/json", "application/json; charset=utf-8", "text/plain",
    "application/x-www-form-urlencoded", "multipart/form-data; boundary=xyz", "application/xml",
    "", "\x01\xff garbage", "application/json; charset=latin1"};

struct Figures {
  std::atomic<long> requests{0};
  std::atomic<long> envelopes{0};
  std::atomic<long> accepted{0};
  std::atomic<long> refused{0};
  std::atomic<long> internal{0};
  std::atomic<long> notEnvelope{0};
  std::atomic<long> transportErrors{0};
  std::atomic<long> closedOnLargeBody{0};
  std::map<int, long> byStatus;
  std::map<long, long> byCode;
  std::mutex mutex;
  std::vector<std::string> samples;  // the first few faults, for the report
  void fault(const std::string& what) {
    std::lock_guard lock(mutex);
    if (samples.size() < 10) samples.push_back(what);
  }
};

// Values real rows have, so that some requests reach the handlers' deeper paths.
struct RealIds {
  std::vector<std::string> ints;
  std::vector<std::string> texts;
};

class Generator {
 public:
  Generator(unsigned seed, const RealIds& ids) : random_(seed), ids_(ids) {}

  std::size_t below(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random_); }
  bool chance(int percent) { return static_cast<int>(below(100)) < percent; }

  // A JSON value of some kind, sometimes nested.
  std::string value(int depth = 0) {
    switch (below(depth > 3 ? 9 : 12)) {
      case 0: return number();
      case 1: return number();
      case 2: return jsonString(text());
      case 3: return jsonString(text());
      case 4: return chance(50) ? "true" : "false";
      case 5: return "null";
      case 6: return ids_.ints.empty() ? "1" : ids_.ints[below(ids_.ints.size())];
      case 7: return jsonString(ids_.texts.empty() ? "x" : ids_.texts[below(ids_.texts.size())]);
      case 8: return "\"" + number() + "\"";
      case 9: return "[" + value(depth + 1) + "," + value(depth + 1) + "]";
      case 10: return object(depth + 1);
      default: return deep();
    }
  }

  std::string object(int depth = 0) {
    std::string out = "{";
    const std::size_t count = below(5);
    for (std::size_t i = 0; i < count; ++i) {
      if (i) out += ",";
      out += jsonString(chance(85) ? kFields[below(kFields.size())] : text()) + ":" + value(depth);
    }
    return out + "}";
  }

  std::string number() {
    static const std::vector<std::string> numbers{
        "0", "1", "-1", "2", "7", "2147483647", "2147483648", "-2147483649", "9223372036854775807",
        "9223372036854775808", "-9223372036854775809", "99999999999999999999999999999999999999", "1e308",
        "1e309", "-1e309", "1.5", "-0", "0.0000001", "1E3", "4.9e-324", "123456789012345678901234567890e10",
        "00012", "1.", ".5", "+1", "0x10", "NaN", "Infinity"};
    if (chance(10)) return std::string(1 + below(5000), '9');
    return numbers[below(numbers.size())];
  }

  // Text to put in a JSON string (escaped there) or a query value (percent-encoded there).
  std::string text() {
    switch (below(10)) {
      case 0: return "";
      case 1: return std::string(1 + below(200000), 'a');
      case 2: return invalidUtf8();
      case 3: return "x' OR '1'='1'; DROP TABLE users; --";
      case 4: return "\xf0\x9f\x8c\xbe\xe2\x80\x8f\xcc\x81name\xe2\x80\xae";  // emoji, marks, bidi controls
      case 5: return std::string("nul\0inside", 10);
      case 6: return "ACCEPTED";
      case 7: return "../../../../etc/passwd";
      case 8: return std::string(1 + below(300), '\xe4') + "\xb8\xad";
      default: {
        std::string out;
        const std::size_t n = below(40);
        for (std::size_t i = 0; i < n; ++i) out += static_cast<char>(below(256));
        return out;
      }
    }
  }

  std::string invalidUtf8() {
    static const std::vector<std::string> bad{"\xc0\xaf", "\xed\xa0\x80", "\xf8\x88\x80\x80\x80", "\xff\xfe",
                                              "\xe2\x82", "\x80", "\xf4\x90\x80\x80", "a\xc3"};
    std::string out;
    const std::size_t n = 1 + below(6);
    for (std::size_t i = 0; i < n; ++i) out += "ok" + bad[below(bad.size())];
    return out;
  }

  // Either strict JSON escaping of the bytes as they are (invalid UTF-8 kept), or escapes that are
  // themselves wrong (lone surrogates, bad hex).
  std::string jsonString(const std::string& raw) {
    std::string out = "\"";
    for (char c : raw) {
      if (c == '"' || c == '\\') {
        out += '\\';
        out += c;
      } else if (static_cast<unsigned char>(c) < 0x20) {
        char escape[8];
        std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned char>(c));
        out += escape;
      } else {
        out += c;
      }
    }
    if (chance(5)) out += chance(50) ? "\\ud800" : "\\uZZZZ";
    return out + "\"";
  }

  std::string deep() {
    const std::size_t levels = 1 + below(chance(50) ? 200 : 100000);
    const bool arrays = chance(50);
    std::string out;
    out.reserve(levels * 6);
    for (std::size_t i = 0; i < levels; ++i) out += arrays ? "[" : "{\"id\":";
    out += "1";
    if (chance(80)) {
      for (std::size_t i = 0; i < levels; ++i) out += arrays ? "]" : "}";
    }
    return out;
  }

  // The byte-level damage of a good body: flipped, dropped, repeated or cut.
  std::string mutate(std::string body) {
    const std::size_t edits = 1 + below(8);
    for (std::size_t i = 0; i < edits && !body.empty(); ++i) {
      const std::size_t at = below(body.size());
      switch (below(5)) {
        case 0: body[at] = static_cast<char>(below(256)); break;
        case 1: body.erase(at, 1 + below(4)); break;
        case 2: body.insert(at, body.substr(at, 1 + below(16))); break;
        case 3: body.resize(at); break;
        default: body.insert(at, 1, "{}[]\",:\\0e-"[below(12)]); break;
      }
    }
    return body;
  }

  std::string body() {
    switch (below(10)) {
      case 0: return "";
      case 1: return deep();
      case 2: return mutate(object());
      case 3: return value();
      case 4: return text();
      default: return object();
    }
  }

  std::string query() {
    std::string out;
    const std::size_t count = below(4);
    for (std::size_t i = 0; i < count; ++i) {
      out += i ? "&" : "?";
      out += kFields[below(kFields.size())] + "=";
      std::string raw = chance(40) ? number() : chance(30) && !ids_.ints.empty() ? ids_.ints[below(ids_.ints.size())] : text();
      if (raw.size() > 4000) raw.resize(4000);
      if (chance(10)) {
        out += "%zz%";  // a broken escape
      } else {
        for (unsigned char c : raw) {
          char escape[4];
          std::snprintf(escape, sizeof escape, "%%%02X", c);
          out += std::isalnum(c) ? std::string(1, static_cast<char>(c)) : std::string(escape);
        }
      }
    }
    return out;
  }

 private:
  std::mt19937 random_;
  const RealIds& ids_;
};

// An answer that is the envelope: a JSON object with exactly success (0 or 1), code (a number),
// message (a string) and data.
bool isEnvelope(const std::string& body, long& code, bool& success) {
  simdjson::dom::parser parser;
  simdjson::dom::element root;
  if (parser.parse(body).get(root) != simdjson::SUCCESS) return false;
  simdjson::dom::object object;
  if (root.get_object().get(object) != simdjson::SUCCESS) return false;
  int64_t successValue = -1;
  int64_t codeValue = 0;
  std::string_view message;
  simdjson::dom::element data;
  if (object.size() != 4) return false;
  if (object["success"].get_int64().get(successValue) != simdjson::SUCCESS) return false;
  if (object["code"].get_int64().get(codeValue) != simdjson::SUCCESS) return false;
  if (object["message"].get_string().get(message) != simdjson::SUCCESS) return false;
  if (object["data"].get(data) != simdjson::SUCCESS) return false;
  if (successValue != 0 && successValue != 1) return false;
  code = static_cast<long>(codeValue);
  success = successValue == 1;
  return true;
}

// The database's rows as text, without the columns every signed-in request moves (the session's and
// the player's last-seen times).
std::string snapshot(sqlite3* db) {
  std::string out;
  std::vector<std::string> tables;
  sqlite3_stmt* list = nullptr;
  sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'table' AND name <> 'sessions' ORDER BY name", -1,
                     &list, nullptr);
  while (sqlite3_step(list) == SQLITE_ROW) tables.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(list, 0)));
  sqlite3_finalize(list);
  for (const auto& table : tables) {
    sqlite3_stmt* rows = nullptr;
    // The table names come from sqlite_master, not from outside input.
    if (sqlite3_prepare_v2(db, ("SELECT * FROM \"" + table + "\" ORDER BY rowid").c_str(), -1, &rows, nullptr) != SQLITE_OK) {
      continue;
    }
    out += "[" + table + "]\n";
    while (sqlite3_step(rows) == SQLITE_ROW) {
      for (int column = 0; column < sqlite3_column_count(rows); ++column) {
        const std::string name = sqlite3_column_name(rows, column);
        if (name.find("seen") != std::string::npos || name == "is_online" || name.find("last_") == 0) continue;
        const unsigned char* text = sqlite3_column_text(rows, column);
        out += text ? reinterpret_cast<const char*>(text) : "NULL";
        out += "|";
      }
      out += "\n";
    }
    sqlite3_finalize(rows);
  }
  return out;
}

std::vector<std::string> column(sqlite3* db, const std::string& sql) {
  std::vector<std::string> out;
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) return out;
  while (sqlite3_step(statement) == SQLITE_ROW) {
    const unsigned char* text = sqlite3_column_text(statement, 0);
    out.emplace_back(text ? reinterpret_cast<const char*>(text) : "NULL");
  }
  sqlite3_finalize(statement);
  return out;
}

long option(int argc, char** argv, const char* name, long fallback) {
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], name) == 0) return std::strtol(argv[i + 1], nullptr, 10);
  }
  return fallback;
}

std::string readAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

int main(int argc, char** argv) {
  // A connection the server closes while a body is still being sent must end that request, not this program.
  std::signal(SIGPIPE, SIG_IGN);
  const long seconds = option(argc, argv, "--seconds", 300);
  const long maxRequests = option(argc, argv, "--max-requests", 0);  // 0: no bound but the time
  const long connections = option(argc, argv, "--connections", 8);
  const long seed = option(argc, argv, "--seed", static_cast<long>(std::random_device{}()) & 0x7fffffff);
  std::printf("server-fuzz: %ld s, %ld connections, seed %ld%s\n", seconds, connections, seed,
              maxRequests ? (", at most " + std::to_string(maxRequests) + " requests").c_str() : "");
  std::fflush(stdout);

  ff::test::DevServerOptions options;
  options.logLevel = "warn";
  options.keepErrors = true;
  ff::test::DevServer server(options);

  httplib::Client signIn("127.0.0.1", server.apiPort());
  auto login = signIn.Post("/api/auth/login",
                           R"({"username":"demo","password":")" + server.demoPassword() + R"("})", "application/json");
  std::string token;
  if (login) {
    const auto at = login->body.find("\"accessToken\":\"");
    if (at != std::string::npos) token = login->body.substr(at + 15, login->body.find('"', at + 15) - at - 15);
  }
  if (token.empty()) {
    std::fprintf(stderr, "server-fuzz: cannot sign in\n");
    return 1;
  }

  sqlite3* db = nullptr;
  if (sqlite3_open_v2(server.dbPath().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    std::fprintf(stderr, "server-fuzz: cannot open the database\n");
    return 1;
  }
  sqlite3_busy_timeout(db, 5000);
  RealIds ids;
  for (const char* sql : {"SELECT id FROM items", "SELECT id FROM plots", "SELECT id FROM warriors", "SELECT id FROM storage",
                          "SELECT id FROM friends", "SELECT id FROM plants"}) {
    for (auto& id : column(db, sql)) ids.ints.push_back(id);
  }
  for (auto& text : column(db, "SELECT unique_number FROM warriors")) ids.texts.push_back(text);
  for (auto& text : column(db, "SELECT item_code FROM items")) ids.texts.push_back(text);

  Figures figures;
  std::shared_mutex quiet;  // held shared by each request, exclusively by the no-change check
  std::atomic<bool> pausing{false};  // the check is waiting: no new request starts
  std::atomic<bool> stop{false};
  std::atomic<long> sent{0};
  const auto started = std::chrono::steady_clock::now();
  const auto deadline = started + std::chrono::seconds(seconds);

  // One request: its answer checked; returns whether it was a refusal (success 0).
  auto exchange = [&](httplib::Client& client, Generator& g, bool* refusal) {
    const Route& route = kRoutes[g.below(kRoutes.size())];
    httplib::Request request;
    request.method = g.chance(85) ? route.method : kMethods[g.below(kMethods.size())];
    request.path = std::string("/api/") + route.path + g.query();
    const bool signOut = std::strcmp(route.path, "user/signout") == 0;
    if (signOut || g.chance(3)) {
      request.set_header("Authorization", g.chance(50) ? "Bearer " + std::string(64, 'f') : "Bearer " + g.text().substr(0, 200));
    } else if (!g.chance(2)) {
      request.set_header("Authorization", "Bearer " + token);
    }
    if (request.method != "GET" || g.chance(10)) request.body = g.body();
    const std::string& type = kContentTypes[g.below(kContentTypes.size())];
    if (!type.empty()) request.set_header("Content-Type", type);
    figures.requests++;
    auto result = client.send(request);
    if (!result && request.body.size() > kLargeBody) {
      // The server answers a body past its limit at once and closes; the rest of the body then
      // meets a closed socket. Not a fault.
      figures.closedOnLargeBody++;
      client.stop();
      return;
    }
    if (!result) {
      // A kept-alive connection the server had just closed (after an earlier answer): once more on
      // a new one. Only a request that gets no answer twice is a fault.
      client.stop();
      result = client.send(request);
    }
    if (!result) {
      figures.transportErrors++;
      figures.fault(request.method + " " + request.path.substr(0, 120) + ": no answer (" + httplib::to_string(result.error()) + ")");
      return;
    }
    {
      std::lock_guard lock(figures.mutex);
      figures.byStatus[result->status]++;
    }
    if (request.method == "HEAD") return;
    long code = 0;
    bool success = false;
    if (!isEnvelope(result->body, code, success)) {
      figures.notEnvelope++;
      figures.fault(request.method + " " + request.path.substr(0, 120) + " [" + type + "] -> " +
                    std::to_string(result->status) + " " + result->body.substr(0, 200));
      return;
    }
    figures.envelopes++;
    {
      std::lock_guard lock(figures.mutex);
      figures.byCode[code]++;
    }
    (success ? figures.accepted : figures.refused)++;
    if (refusal) *refusal = !success;
    if (code == 500) {
      figures.internal++;
      figures.fault(request.method + " " + request.path.substr(0, 120) + " body " + request.body.substr(0, 160) + " -> " + result->body);
    }
  };

  std::vector<std::thread> workers;
  for (long w = 0; w < connections; ++w) {
    workers.emplace_back([&, w] {
      Generator g(static_cast<unsigned>(seed * 1000 + w), ids);
      httplib::Client client("127.0.0.1", server.apiPort());
      client.set_keep_alive(true);
      client.set_read_timeout(std::chrono::seconds(30));
      while (!stop) {
        if (maxRequests && sent.fetch_add(1) >= maxRequests) break;
        if (std::chrono::steady_clock::now() > deadline) break;
        while (pausing) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::shared_lock lock(quiet);
        exchange(client, g, nullptr);
      }
    });
  }

  // Every so often, with the other connections held, one request alone: if refused, the database
  // is as it was before it.
  long quietChecks = 0;
  long changedByRefusal = 0;
  {
    Generator g(static_cast<unsigned>(seed * 1000 + 999), ids);
    httplib::Client client("127.0.0.1", server.apiPort());
    client.set_read_timeout(std::chrono::seconds(30));
    while (std::chrono::steady_clock::now() < deadline && (!maxRequests || sent < maxRequests)) {
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      pausing = true;
      std::unique_lock lock(quiet);
      const std::string before = snapshot(db);
      bool refusal = false;
      exchange(client, g, &refusal);
      if (refusal) {
        ++quietChecks;
        if (snapshot(db) != before) {
          ++changedByRefusal;
          figures.fault("a refused request changed the database");
        }
      }
      pausing = false;
      lock.unlock();
      if (!server.serverRunning()) break;
    }
  }
  stop = true;
  for (auto& worker : workers) worker.join();
  const double ran = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

  bool failed = false;
  const bool alive = server.serverRunning();
  if (!alive) {
    std::fprintf(stderr, "server-fuzz: the server ended (wait status %d)\n", server.serverExitStatus());
    failed = true;
  }

  // The consistency check: SQLite's own, and the demo player's start-up reads still served.
  const auto integrity = column(db, "PRAGMA integrity_check");
  const auto foreignKeys = column(db, "PRAGMA foreign_key_check");
  long startupFailures = 0;
  if (alive) {
    httplib::Client client("127.0.0.1", server.apiPort());
    for (const char* path : {"profile/detail", "wallet/detail", "wallet/storage", "user-plot/detail", "character/user",
                             "character/get-default", "storage?page=1&pageSize=200", "friend", "shop/search?page=1",
                             "storage/reward-chests", "battle/enemy/history?page=1&pageSize=10"}) {
      auto answer = client.Get(std::string("/api/") + path, {{"Authorization", "Bearer " + token}});
      long code = 0;
      bool success = false;
      if (!answer || !isEnvelope(answer->body, code, success) || !success) {
        ++startupFailures;
        figures.fault(std::string("after the run: ") + path + " -> " + (answer ? answer->body.substr(0, 200) : "no answer"));
      }
    }
  }
  sqlite3_close(db);
  const bool consistent = integrity == std::vector<std::string>{"ok"} && foreignKeys.empty() && startupFailures == 0 &&
                          changedByRefusal == 0;

  long errorLines = 0;
  std::string firstError;
  for (const auto& file : server.logFiles()) {
    if (file.filename() != "server.err") continue;
    std::istringstream lines(readAll(file));
    for (std::string line; std::getline(lines, line);) {
      if (line.rfind("ERROR", 0) == 0) {
        if (firstError.empty()) firstError = line.substr(0, 300);
        ++errorLines;
      }
    }
  }

  std::printf("server-fuzz: %ld requests in %.0f s (%.0f/s): %ld envelopes (%ld accepted, %ld refused), "
              "%ld not envelopes, %ld without answer, %ld closed on a large body, %ld internal failures, %ld server error lines\n",
              figures.requests.load(), ran, static_cast<double>(figures.requests.load()) / ran, figures.envelopes.load(),
              figures.accepted.load(), figures.refused.load(), figures.notEnvelope.load(),
              figures.transportErrors.load(), figures.closedOnLargeBody.load(), figures.internal.load(), errorLines);
  std::string statuses;
  for (const auto& [status, count] : figures.byStatus) statuses += " " + std::to_string(status) + ":" + std::to_string(count);
  std::string codes;
  for (const auto& [code, count] : figures.byCode) codes += " " + std::to_string(code) + ":" + std::to_string(count);
  std::printf("server-fuzz: HTTP statuses%s; envelope codes%s\n", statuses.c_str(), codes.c_str());
  std::printf("server-fuzz: %ld refused requests checked alone, %ld changed the database\n", quietChecks, changedByRefusal);
  std::printf("server-fuzz: consistency: integrity %s, foreign keys %s, start-up reads %s\n",
              integrity.empty() ? "?" : integrity.front().c_str(), foreignKeys.empty() ? "ok" : "broken",
              startupFailures == 0 ? "ok" : "failing");
  for (const auto& sample : figures.samples) std::printf("server-fuzz: fault: %s\n", sample.c_str());
  if (!firstError.empty()) std::printf("server-fuzz: first server error line: %s\n", firstError.c_str());
  if (figures.notEnvelope || figures.transportErrors || figures.internal || errorLines || !consistent) failed = true;
  std::printf("server-fuzz: %s\n", failed ? "FAILED" : "passed");
  return failed ? 1 : 0;
}
