/*
 * Collects request parameters in the order they were first put and renders them as a query string
 * or a JSON body. Both walk the same entries, but a value left empty makes the query throw, while
 * JSON writes null.
 */
#include "net/Parameters.hpp"

#include "json/Writer.hpp"
#include "text/PercentEncoding.hpp"

#include <stdexcept>

namespace ff {

Parameters& Parameters::put(std::string key, ParameterValue value) {
  // Keys stay unique: putting a, b, then a again replaces the first value where it stands, so the
  // order remains a, b.
  for (auto& entry : entries_) {
    if (entry.first == key) {
      entry.second = std::move(value);
      return *this;
    }
  }
  entries_.emplace_back(std::move(key), std::move(value));
  return *this;
}

namespace {

std::string valueText(const std::string& key, const ParameterValue& value) {
  struct Visitor {
    const std::string& key;
    std::string operator()(std::monostate) const {
      throw std::invalid_argument("parameter '" + key + "' has no value");
    }
    std::string operator()(std::int64_t number) const { return std::to_string(number); }
    std::string operator()(const std::string& text) const { return text; }
    std::string operator()(bool flag) const { return flag ? "True" : "False"; }
    std::string operator()(const BigInteger& number) const { return number.toString(); }
  };
  return std::visit(Visitor{key}, value);
}

}  // namespace

std::string queryString(const std::optional<Parameters>& parameters) {
  // No parameters means no "?" either.
  if (!parameters || parameters->empty()) return {};
  std::string out = "?";
  bool first = true;
  for (const auto& [key, value] : parameters->entries()) {
    if (!first) out += '&';
    first = false;
    // Only the value is encoded, so a key must already suit a query: id 5 and on true give
    // "?id=5&on=True".
    out += key;
    out += '=';
    out += text::percentEncode(valueText(key, value), text::PercentStyle::QueryValue);
  }
  return out;
}

std::string jsonBody(const std::optional<Parameters>& parameters) {
  json::Writer writer;
  // Absent parameters become null, present but empty ones {}.
  if (!parameters) {
    writer.null();
    return writer.take();
  }
  writer.beginObject();
  for (const auto& [key, value] : parameters->entries()) {
    writer.key(key);
    // The final else takes bool, the one alternative left; a new value type needs its own branch
    // before it.
    std::visit([&](const auto& v) {
      using V = std::decay_t<decltype(v)>;
      if constexpr (std::is_same_v<V, std::monostate>) writer.null();
      else if constexpr (std::is_same_v<V, std::int64_t>) writer.number(v);
      else if constexpr (std::is_same_v<V, std::string>) writer.string(v);
      else if constexpr (std::is_same_v<V, BigInteger>) writer.integerText(v.toString());
      else writer.boolean(v);
    }, value);
  }
  writer.endObject();
  return writer.take();
}

}  // namespace ff
