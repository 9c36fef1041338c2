#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Value types that wire records hold besides numbers, texts and records. They know nothing of JSON
// parsing; the codec in src/json reads and writes them.
namespace ff {

// A date and time as the server sent it. ISO 8601 text ("2024-03-05T10:20:30.123Z", a space instead
// of the T, an offset such as +07:00, or a date alone) is read into its parts, so that decoding a page
// of records allocates nothing for its dates and text() gives back exactly what arrived. Any other text
// is kept as it was: no client operation reads dates, so a date never fails a record.
class DateTime {
 public:
  using Time = std::chrono::sys_time<std::chrono::microseconds>;

  DateTime() = default;

  // Parses ISO 8601; any other text (including an empty one) is kept as text.
  static DateTime fromText(std::string_view text);
  // The same, in place (the decoder's path: no temporary, the text buffer reused).
  void assign(std::string_view text);
  // The UTC point in time, written back as "YYYY-MM-DDThh:mm:ss.ffffffZ".
  static DateTime fromTime(Time time);

  // True when the text was ISO 8601 (or the value was built from a time point).
  bool isIso() const { return iso_; }
  // The point in time (UTC) of an ISO value; none for other text.
  std::optional<Time> time() const;
  // The text as received (an ISO value is written back in the exact form it came in).
  std::string text() const;
  // True for a default-constructed value (no text at all).
  bool empty() const { return !iso_ && other_.empty(); }

  bool operator==(const DateTime&) const = default;

 private:
  enum class Zone : std::uint8_t { None, Utc, Offset };

  bool readServerForm(std::string_view text);
  void assignOther(std::string_view text);
  bool parseIso(std::string_view text);
  // The date and clock parts, already checked, of an ISO text (the rest its reader sets).
  void setParts(int year, int month, int day, int hour, int minute, int second);

  bool iso_ = false;
  bool hasClock_ = false;        // false for a date alone
  char separator_ = 'T';         // 'T' or ' '
  Zone zone_ = Zone::None;
  std::uint8_t fractionDigits_ = 0;
  std::uint8_t month_ = 0, day_ = 0, hour_ = 0, minute_ = 0, second_ = 0;
  std::int16_t offsetMinutes_ = 0;
  std::int32_t year_ = 0;
  std::uint32_t fraction_ = 0;   // the fraction's digits as a number (fractionDigits_ of them)
  std::string other_;            // non-ISO text
};

// An "any JSON value" field: the member's JSON text, kept undecoded. Empty means absent (written as null).
struct RawJson {
  std::string json;

  bool isNull() const { return json.empty() || json == "null"; }
  bool operator==(const RawJson&) const = default;
};

// A whole number of any size (a token id may exceed 64 bits), kept as its canonical decimal digits
// and written as a JSON number with all of them.
class BigInteger {
 public:
  BigInteger() = default;
  explicit BigInteger(long long value);

  // Accepts optional surrounding blanks, an optional sign and decimal digits; none on anything else.
  static std::optional<BigInteger> parse(std::string_view text);

  // Canonical decimal form: no leading zeros, "-" only for negative values, "0" for zero.
  const std::string& toString() const { return digits_; }
  bool isNegative() const { return digits_.front() == '-'; }

  bool operator==(const BigInteger&) const = default;

 private:
  std::string digits_ = "0";
};

}  // namespace ff
