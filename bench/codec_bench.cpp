// Decoding a 200-row shop page (DataShop) and a 200-stack storage page (DataInventory), each inside the
// reply envelope, side by side:
//
//   Floor      simdjson's own full parse of the text (DOM: validates everything, builds its tape), no records
//   Stage1     simdjson On-Demand's indexing pass alone (what our decoder starts from), for reference
//   Walk       simdjson On-Demand reading every value once and building nothing, for reference
//   Codec      ff::json::decode<HttpTransportResponse<T>> into the records
//   Nlohmann   nlohmann::json::parse, then case-insensitive extraction into the same records (a table of
//              lower-cased member names per record, built once, with the same lenient conversions)
//
// Numbers are compared within one run; nothing is checked against a fixed time.
#include <benchmark/benchmark.h>
#include <simdjson.h>

#include <fmt/format.h>

#include <cctype>
#include <cstdio>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <unordered_map>

#include "models/ShopModels.hpp"
#include "models/HttpTransportResponse.hpp"
#include "json/Codec.hpp"

namespace {

using namespace ff;

// ---- Realistic pages ---------------------------------------------------------------------------------

const char* kNames[] = {"Iron Sword", "Energy Potion", "Golden Egg of the Dawn", "Book of Winds", "Ruby Shard",
                        "Corn Seed", "Amethyst Key", "Warrior Ticket"};
const char* kGroups[] = {"BAG", "ENERGY", "BOOK", "GEM_STONE", "WARRIOR", "EGG"};

// The envelope's "data" holds the page object, and that object has its own "data" with the rows.
// Values come from the row index alone, so each run decodes the same text; row 199, for example,
// has id 1199, itemCode ITEM_39 and purchaseMoney 12.5 + 49.75 = 62.25.
std::string shopPage(int rows) {
  json::Writer w;
  w.beginObject().key("success").number(1).key("code").number(0).key("message").string("");
  w.key("data").beginObject().key("total").number(rows).key("page").string("1").key("pageSize").string("200");
  w.key("data").beginArray();
  for (int i = 0; i < rows; ++i) {
    w.beginObject()
        .key("id").number(1000 + i)
        .key("itemId").number(50 + i % 40)
        .key("itemCode").string(fmt::format("ITEM_{}", i % 40))
        .key("itemName").string(kNames[i % 8])
        .key("shopGroup").string(kGroups[i % 6])
        .key("description").string(i % 3 == 0 ? "A sturdy item that every young farmer wants in the bag." : "Plain.")
        .key("purchaseMoney").number(12.5f + static_cast<float>(i) * 0.25f)
        .key("saleMoney").number(6.0f + static_cast<float>(i % 17))
        .key("createdAt").string("2024-01-01T00:00:00.000Z")
        .key("updatedAt").string("2024-05-01T08:30:00.000Z")
        .key("isFavorite").number(i % 5 == 0 ? 1 : 0)
        .key("itemNew").number(i % 7 == 0 ? 1 : 0)
        .endObject();
  }
  // These close the row array, the page object and the envelope, in that order; they must mirror
  // the begin calls above for the text to be valid JSON.
  w.endArray().endObject().endObject();
  return w.take();
}

// Unlike the flat shop rows, each stack carries a nested item object and several nulls, so this
// page also measures nested records and absent values. Items repeat every 40 stacks: stacks 0 and
// 40 both have itemId 50 and ITEM_0.
std::string inventoryPage(int stacks) {
  json::Writer w;
  w.beginObject().key("success").number(1).key("code").number(0).key("message").string("");
  w.key("data").beginObject().key("total").number(stacks).key("page").string("1").key("pageSize").string("200");
  w.key("data").beginArray();
  for (int i = 0; i < stacks; ++i) {
    w.beginObject()
        .key("id").number(5000 + i)
        .key("userId").number(41)
        .key("itemId").number(50 + i % 40)
        .key("purchase").number(12)
        .key("sell").number(6)
        .key("harvest").number(0)
        .key("quantity").number(1 + i % 9)
        .key("item").beginObject()
        .key("itemCode").string(fmt::format("ITEM_{}", i % 40))
        .key("itemName").string(kNames[i % 8])
        .key("status").number(1)
        .key("type").number(i % 4)
        .key("isPlant").number(i % 3)
        .key("photo").null()
        .key("summonRateZk").null()
        .key("summonRate").number(0.5f)
        .key("purchaseMoney").number(12.5f + static_cast<float>(i))
        .key("description").string(i % 2 ? "Adds attack to the warrior who carries it." : "Seeds.")
        .key("baseHp").number(0)
        .key("baseAttack").number(static_cast<float>(i % 6))
        .key("baseDefend").null()
        .key("baseSpeed").number(2)
        .key("saleMoney").number(6)
        .endObject()
        .endObject();
  }
  w.endArray().endObject().endObject();
  return w.take();
}

// Built on the first call and kept for the whole run. The agreement check in main makes that first
// call, so building the text falls outside the timed loops.
const std::string& shopBody() {
  static const std::string body = shopPage(200);
  return body;
}
const std::string& inventoryBody() {
  static const std::string body = inventoryPage(200);
  return body;
}

// ---- The usual choice: nlohmann::json plus case-insensitive extraction ---------------------------------

using NJ = nlohmann::json;

// The table's names and the incoming keys both pass through here, which is what makes the match
// case-insensitive. The cast to unsigned char is needed because std::tolower is undefined for
// negative char values.
std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// A fraction is cut toward zero (12.7 gives 12) and text is read by std::stoi, which throws if no
// number leads it. Null, booleans, arrays and objects leave the old value in place.
void fromNj(int& out, const NJ& j) {
  if (j.is_number_integer()) out = j.get<int>();
  else if (j.is_number_float()) out = static_cast<int>(j.get<double>());
  else if (j.is_string()) out = std::stoi(j.get_ref<const std::string&>());
}
void fromNj(float& out, const NJ& j) {
  if (j.is_number()) out = j.get<float>();
  else if (j.is_string()) out = std::stof(j.get_ref<const std::string&>());
}
// A value that is neither text nor null is kept as its JSON text, so the number 41 becomes "41".
// Null empties the string, whereas the numeric overloads ignore it.
void fromNj(std::string& out, const NJ& j) {
  if (j.is_string()) out = j.get<std::string>();
  else if (j.is_null()) out.clear();
  else out = j.dump();
}
void fromNj(DateTime& out, const NJ& j) {
  if (j.is_string()) out = DateTime::fromText(j.get_ref<const std::string&>());
}
template <class T>
void fromNj(std::optional<T>& out, const NJ& j) {
  if (j.is_null()) {
    out.reset();
  } else {
    // The inner value starts from its default, so a kind the inner conversion ignores still fills
    // the optional: true read into an optional int gives 0, not an empty optional.
    T v{};
    fromNj(v, j);
    out = v;
  }
}
// Declared before the vector overload because that template's element call finds only the
// overloads already declared here; argument-dependent lookup searches the namespaces of the
// argument types, not this unnamed one.
template <class T>
void fromNj(std::shared_ptr<T>& out, const NJ& j);
template <class T>
void fromNj(std::vector<T>& out, const NJ& j) {
  // Clearing comes before the kind check, so null or any other non-array value leaves an empty
  // vector rather than old elements.
  out.clear();
  if (!j.is_array()) return;
  out.reserve(j.size());
  for (const auto& e : j) {
    // The element is added first and filled in place. Even a null entry keeps its slot, so the
    // vector ends up as long as the JSON array.
    out.emplace_back();
    fromNj(out.back(), e);
  }
}

// The table below needs this overload for members that are records themselves, while its
// definition needs the table, so the declaration breaks the circle.
template <class T>
  requires json::Record<T>
void fromNj(T& out, const NJ& j);

// Acts as the visitor for a record's fields(), which hands over each name with a reference to its
// member. Each pair becomes a setter that works on any T, with the member's type hidden behind
// std::function.
template <class T>
struct NjTable {
  std::unordered_map<std::string, std::function<void(T&, const NJ&)>> setters;
  template <class M>
  void operator()(std::string_view name, M& member) {
    // The member's byte distance from the start of the probe object is the same in every T. A
    // member 16 bytes into the probe is found 16 bytes into any target.
    auto offset = reinterpret_cast<char*>(&member) - reinterpret_cast<char*>(probe);
    // The setter captures only the offset, never the member's address, so it stays valid after the
    // probe is gone. M selects the conversion overload at compile time. Of two names equal in
    // lower case, the later one replaces the earlier.
    setters[lower(name)] = [offset](T& t, const NJ& j) { fromNj(*reinterpret_cast<M*>(reinterpret_cast<char*>(&t) + offset), j); };
  }
  T* probe = nullptr;
  static const NjTable& get() {
    // Initialised once per record type, on first use. The agreement check decodes both pages
    // before any timing, so the timed loops find the tables ready.
    static const NjTable table = [] {
      NjTable t;
      T probe;
      t.probe = &probe;
      probe.fields(t);
      // The probe is a local about to be destroyed; the pointer matters only while fields() runs.
      t.probe = nullptr;
      return t;
    }();
    return table;
  }
};

// Members without a matching key keep their values, and unknown keys are skipped. Keys differing
// only in case reach the same setter in the sorted order of nlohmann's object: "Id" comes before
// "id", so "id" wins.
template <class T>
  requires json::Record<T>
void fromNj(T& out, const NJ& j) {
  if (!j.is_object()) return;
  const auto& table = NjTable<T>::get();
  for (const auto& [key, value] : j.items()) {
    // Lower-casing makes a new string for every key of every object, and that cost is part of the
    // timed work.
    auto it = table.setters.find(lower(key));
    if (it != table.setters.end()) it->second(out, value);
  }
}
template <class T>
void fromNj(std::shared_ptr<T>& out, const NJ& j) {
  if (j.is_null()) {
    out.reset();
    return;
  }
  // Anything but null creates an object, so a value of the wrong kind yields a default record, not
  // an empty pointer.
  out = std::make_shared<T>();
  fromNj(*out, j);
}

// ---- Benchmarks ----------------------------------------------------------------------------------------

void setBytes(benchmark::State& state, const std::string& body) {
  // Call this after the timed loop, when the iteration count is final. It counts the unpadded
  // body, so all rows for a page report throughput over the same number of bytes.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * body.size()));
}

void floorParse(benchmark::State& state, const std::string& body) {
  // Parser and padded copy live outside the loop: the parser's buffers are reused between passes,
  // and the copy, needed because simdjson may read past the end of the text, is not timed.
  simdjson::dom::parser parser;
  simdjson::padded_string padded(body);
  for (auto _ : state) {
    simdjson::dom::element doc;
    if (parser.parse(padded).get(doc)) state.SkipWithError("parse failed");
    benchmark::DoNotOptimize(doc);
  }
  setBytes(state, body);
}

void stage1(benchmark::State& state, const std::string& body) {
  simdjson::ondemand::parser parser;
  simdjson::padded_string padded(body);
  for (auto _ : state) {
    // No value is read from the document, so the work stops after indexing and errors inside the
    // values stay unnoticed.
    auto doc = parser.iterate(padded);
    benchmark::DoNotOptimize(doc);
  }
  setBytes(state, body);
}

// simdjson On-Demand reading every value once (strings unescaped, numbers parsed), building nothing.
void walk(simdjson::ondemand::value v, std::size_t& sink) {
  switch (v.type()) {
    case simdjson::ondemand::json_type::object:
      for (auto field : v.get_object()) {
        // On-Demand moves forward through the text, so the key is taken before the walk goes into
        // its value. Every value() call throws if simdjson reports an error.
        sink += field.unescaped_key().value().size();
        walk(field.value(), sink);
      }
      break;
    case simdjson::ondemand::json_type::array:
      for (auto element : v.get_array()) walk(element.value(), sink);
      break;
    case simdjson::ondemand::json_type::string: sink += v.get_string().value().size(); break;
    // Adding each result to the sum keeps the compiler from dropping the reads; 12.75 adds 12.
    case simdjson::ondemand::json_type::number: sink += static_cast<std::size_t>(v.get_double().value()); break;
    case simdjson::ondemand::json_type::boolean: sink += v.get_bool().value(); break;
    case simdjson::ondemand::json_type::null: sink += v.is_null().value(); break;
  }
}

void onDemandWalk(benchmark::State& state, const std::string& body) {
  simdjson::ondemand::parser parser;
  simdjson::padded_string padded(body);
  for (auto _ : state) {
    std::size_t sink = 0;
    auto doc = parser.iterate(padded);
    // get_value works here because the root is an object; simdjson refuses it for a document that
    // is a bare scalar.
    walk(doc.get_value().value(), sink);
    benchmark::DoNotOptimize(sink);
  }
  setBytes(state, body);
}

template <class T>
void codec(benchmark::State& state, const std::string& body) {
  for (auto _ : state) {
    // The reply is created and destroyed in each pass, so allocating and freeing the records is
    // timed as well.
    auto reply = json::decode<HttpTransportResponse<T>>(body);
    benchmark::DoNotOptimize(reply.Data);
  }
  setBytes(state, body);
}

template <class T>
void withNlohmann(benchmark::State& state, const std::string& body) {
  for (auto _ : state) {
    HttpTransportResponse<T> reply;
    // The temporary tree is built and released within the pass, so its cost counts together with
    // the extraction.
    fromNj(reply, NJ::parse(body));
    benchmark::DoNotOptimize(reply.Data);
  }
  setBytes(state, body);
}

// The two decoders must agree before they are timed.
bool sameRecords() {
  auto a = json::decode<HttpTransportResponse<DataShop>>(shopBody());
  HttpTransportResponse<DataShop> b;
  fromNj(b, NJ::parse(shopBody()));
  auto c = json::decode<HttpTransportResponse<DataInventory>>(inventoryBody());
  HttpTransportResponse<DataInventory> d;
  fromNj(d, NJ::parse(inventoryBody()));
  // The pointers are tested before they are dereferenced. Comparing the encoded text covers the
  // whole page at once, and the size check rejects two decoders that agree on an empty or
  // shortened list.
  return a.Data && b.Data && json::encode(*a.Data) == json::encode(*b.Data) && a.Data->data->size() == 200 &&
         c.Data && d.Data && json::encode(*c.Data) == json::encode(*d.Data) && c.Data->data->size() == 200;
}

void BM_Shop_Floor(benchmark::State& s) { floorParse(s, shopBody()); }
void BM_Shop_Stage1(benchmark::State& s) { stage1(s, shopBody()); }
void BM_Shop_OnDemandWalk(benchmark::State& s) { onDemandWalk(s, shopBody()); }
void BM_Shop_Codec(benchmark::State& s) { codec<DataShop>(s, shopBody()); }
void BM_Shop_Nlohmann(benchmark::State& s) { withNlohmann<DataShop>(s, shopBody()); }
void BM_Inventory_Floor(benchmark::State& s) { floorParse(s, inventoryBody()); }
void BM_Inventory_Stage1(benchmark::State& s) { stage1(s, inventoryBody()); }
void BM_Inventory_OnDemandWalk(benchmark::State& s) { onDemandWalk(s, inventoryBody()); }
void BM_Inventory_Codec(benchmark::State& s) { codec<DataInventory>(s, inventoryBody()); }
void BM_Inventory_Nlohmann(benchmark::State& s) { withNlohmann<DataInventory>(s, inventoryBody()); }

BENCHMARK(BM_Shop_Floor);
BENCHMARK(BM_Shop_Stage1);
BENCHMARK(BM_Shop_OnDemandWalk);
BENCHMARK(BM_Shop_Codec);
BENCHMARK(BM_Shop_Nlohmann);
BENCHMARK(BM_Inventory_Floor);
BENCHMARK(BM_Inventory_Stage1);
BENCHMARK(BM_Inventory_OnDemandWalk);
BENCHMARK(BM_Inventory_Codec);
BENCHMARK(BM_Inventory_Nlohmann);

}  // namespace

// The check runs before the benchmark flags are read, so a mismatch ends the program with 1
// whatever was asked for, and no timings are printed.
int main(int argc, char** argv) {
  if (!sameRecords()) {
    std::fprintf(stderr, "codec_bench: the decoders disagree on the pages\n");
    return 1;
  }
  // Sizes go to stderr, which keeps them out of a report written to stdout.
  std::fprintf(stderr, "shop page %zu bytes, storage page %zu bytes\n", shopBody().size(), inventoryBody().size());
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
