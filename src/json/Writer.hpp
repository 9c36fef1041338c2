#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

// A writer of compact JSON text: objects, arrays, strings (escaped), numbers, bools and null. Commas
// and colons are placed by the writer itself; callers only say what comes next. It does not check
// nesting: a caller that opens a container closes it.
//
//   Writer w;
//   w.beginObject().key("id").number(12).key("name").string("Ann").endObject();
//   w.str() == R"({"id":12,"name":"Ann"})"
namespace ff::json {

class Writer {
 public:
  Writer() { out_.reserve(256); }

  Writer& beginObject();
  Writer& endObject();
  Writer& beginArray();
  Writer& endArray();
  // A member name inside an object; the next call writes its value.
  Writer& key(std::string_view name);

  // Control characters, quotes and backslashes are escaped; bytes that are not valid UTF-8 are
  // written as U+FFFD, so the output is always valid JSON.
  Writer& string(std::string_view text);
  Writer& string(const char* text) { return string(std::string_view(text)); }

  template <std::integral I>
    requires(!std::same_as<I, bool>)
  Writer& number(I value) {
    if constexpr (std::is_signed_v<I>) {
      return signedNumber(static_cast<std::int64_t>(value));
    } else {
      return unsignedNumber(static_cast<std::uint64_t>(value));
    }
  }
  // Shortest text that reads back as the same float / double; NaN and infinities (which JSON cannot
  // hold) are written as null.
  Writer& number(float value);
  Writer& number(double value);
  Writer& boolean(bool value);
  Writer& null();
  // Decimal digits of a whole number of any size (for example BigInteger::toString()), written as a
  // JSON number. The text must be an optional '-' and digits; anything else is written as 0.
  Writer& integerText(std::string_view digits);
  // JSON text written as it is (a RawJson value); an empty text is written as null.
  Writer& raw(std::string_view json);

  const std::string& str() const { return out_; }
  std::string take() { return std::move(out_); }

 private:
  Writer& signedNumber(std::int64_t value);
  Writer& unsignedNumber(std::uint64_t value);

  // Writes the comma before a value or key that follows another one in the same container.
  void separate() {
    if (!out_.empty()) {
      char last = out_.back();
      if (last != '[' && last != '{' && last != ':') out_.push_back(',');
    }
  }

  std::string out_;
};

}  // namespace ff::json
