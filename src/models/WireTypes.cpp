#include "models/WireTypes.hpp"

#include <charconv>
#include <cstring>

namespace ff {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Reads exactly `count` digits at `pos`.
bool readDigits(std::string_view s, std::size_t& pos, int count, int& out) {
  // The length is checked before any character is read; pos and out change only on success.
  if (pos + count > s.size()) return false;
  int value = 0;
  for (int i = 0; i < count; ++i) {
    char c = s[pos + i];
    if (!isDigit(c)) return false;
    value = value * 10 + (c - '0');
  }
  pos += count;
  out = value;
  return true;
}

// Eight characters of a fixed form, 'd' standing for a digit and any other character for itself,
// checked with a few operations on one 64-bit word instead of a test and a branch per character. A
// digit is 0x30..0x39: its high four bits are 3, and still 3 after adding 6 (0x3a..0x3f become 0x4_).
struct FormWord {
  std::uint64_t mask = 0;      // 0xf0 at a digit, 0xff at a fixed character
  std::uint64_t expected = 0;  // 0x30 at a digit, the character itself elsewhere
  std::uint64_t six = 0;       // 0x06 at a digit

  constexpr explicit FormWord(const char (&form)[9]) {
    for (int i = 0; i < 8; ++i) {
      bool digit = form[i] == 'd';
      int shift = 8 * i;  // little-endian: the first character is the lowest byte
      mask |= std::uint64_t{digit ? 0xf0u : 0xffu} << shift;
      expected |= std::uint64_t{digit ? 0x30u : static_cast<unsigned char>(form[i])} << shift;
      six |= std::uint64_t{digit ? 0x06u : 0u} << shift;
    }
  }

  // True when the eight characters at `p` have the form. Adding six carries out of a byte only from
  // 0xfa..0xff, which the first test has already refused.
  bool matches(const char* p) const {
    std::uint64_t word;
    std::memcpy(&word, p, 8);
    return (word & mask) == expected && ((word + six) & mask) == expected;
  }
};

// Century years count only when divisible by 400: 2000 is a leap year, 1900 is not.
bool isLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// Indexes the table with m - 1, so callers must check that m is 1 to 12 first.
int daysInMonth(int y, int m) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && isLeap(y) ? 29 : kDays[m - 1];
}

// Pads with zeros on the left to width; a longer number is written whole, not cut. Value 50 at
// width 3 gives "050".
void appendPadded(std::string& out, unsigned value, int width) {
  char buf[16];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  for (int n = static_cast<int>(end - buf); n < width; ++n) out.push_back('0');
  out.append(buf, end);
}

}  // namespace

DateTime DateTime::fromText(std::string_view text) {
  DateTime d;
  d.assign(text);
  return d;
}

// The server's own form first; every other text out of line, so that the server's path saves no
// registers for the others.
void DateTime::assign(std::string_view text) {
  if (readServerForm(text)) {
    other_.clear();
  } else {
    assignOther(text);
  }
}

[[gnu::noinline]] void DateTime::assignOther(std::string_view text) {
  if (parseIso(text)) {
    other_.clear();
  } else {
    *this = DateTime{};
    other_.assign(text);
  }
}

// The server's own form, "YYYY-MM-DDThh:mm:ss.fffZ", checked eight characters at a time and read at
// fixed places. False for any other text; a text of that form whose date or time does not exist is
// refused by parseIso as well.
bool DateTime::readServerForm(std::string_view s) {
  static constexpr FormWord kServerForm[] = {FormWord("dddd-dd-"), FormWord("ddTdd:dd"), FormWord(":dd.dddZ")};
  if (!(s.size() == 24 && kServerForm[0].matches(s.data()) && kServerForm[1].matches(s.data() + 8) &&
        kServerForm[2].matches(s.data() + 16))) {
    return false;
  }
  auto digit = [&](std::size_t i) { return static_cast<int>(s[i] - '0'); };
  auto two = [&](std::size_t i) { return digit(i) * 10 + digit(i + 1); };
  int y = two(0) * 100 + two(2), mo = two(5), da = two(8), h = two(11), mi = two(14), se = two(17);
  if (!(mo >= 1 && mo <= 12 && da >= 1 && da <= daysInMonth(y, mo) && h <= 23 && mi <= 59 && se <= 60)) {
    return false;
  }
  setParts(y, mo, da, h, mi, se);
  hasClock_ = true;
  separator_ = 'T';
  zone_ = Zone::Utc;
  fractionDigits_ = 3;
  fraction_ = static_cast<std::uint32_t>(digit(20) * 100 + digit(21) * 10 + digit(22));
  offsetMinutes_ = 0;
  return true;
}

void DateTime::setParts(int year, int month, int day, int hour, int minute, int second) {
  iso_ = true;
  year_ = year;
  month_ = static_cast<std::uint8_t>(month);
  day_ = static_cast<std::uint8_t>(day);
  hour_ = static_cast<std::uint8_t>(hour);
  minute_ = static_cast<std::uint8_t>(minute);
  second_ = static_cast<std::uint8_t>(second);
}

// Reads YYYY-MM-DD, then optionally [T or space]hh:mm:ss, a fraction of 1 to 9 digits, and Z or an
// offset ±hh:mm. Fills the parts and returns true only when the whole text has that form.
bool DateTime::parseIso(std::string_view s) {
  std::size_t pos = 0;
  int y = 0, mo = 0, da = 0;
  if (!(readDigits(s, pos, 4, y) && pos < s.size() && s[pos++] == '-' && readDigits(s, pos, 2, mo) &&
        pos < s.size() && s[pos++] == '-' && readDigits(s, pos, 2, da) && mo >= 1 && mo <= 12 && da >= 1 &&
        da <= daysInMonth(y, mo))) {
    return false;
  }
  int h = 0, mi = 0, se = 0;
  char sep = 'T';
  bool clock = pos < s.size();
  std::uint32_t fraction = 0;
  std::size_t fractionDigits = 0;
  Zone zone = Zone::None;
  int offset = 0;
  if (clock) {
    sep = s[pos++];
    if (!((sep == 'T' || sep == ' ') && readDigits(s, pos, 2, h) && pos < s.size() && s[pos++] == ':' &&
          readDigits(s, pos, 2, mi) && pos < s.size() && s[pos++] == ':' && readDigits(s, pos, 2, se) && h <= 23 &&
          mi <= 59 && se <= 60)) {
      return false;
    }
    if (pos < s.size() && s[pos] == '.') {
      ++pos;
      while (pos < s.size() && isDigit(s[pos]) && fractionDigits < 9) {
        fraction = fraction * 10 + static_cast<std::uint32_t>(s[pos++] - '0');
        ++fractionDigits;
      }
      if (fractionDigits == 0 || (pos < s.size() && isDigit(s[pos]))) return false;
    }
    if (pos < s.size()) {
      char z = s[pos++];
      if (z == 'Z') {
        zone = Zone::Utc;
      } else if (z == '+' || z == '-') {
        int oh = 0, om = 0;
        if (!(readDigits(s, pos, 2, oh) && pos < s.size() && s[pos++] == ':' && readDigits(s, pos, 2, om) && oh <= 23 &&
              om <= 59)) {
          return false;
        }
        zone = Zone::Offset;
        offset = (z == '-' ? -1 : 1) * (oh * 60 + om);
      } else {
        return false;
      }
    }
    if (pos != s.size()) return false;
  }
  setParts(y, mo, da, h, mi, se);
  hasClock_ = clock;
  separator_ = sep;
  zone_ = zone;
  fractionDigits_ = static_cast<std::uint8_t>(fractionDigits);
  fraction_ = fraction;
  offsetMinutes_ = static_cast<std::int16_t>(offset);
  return true;
}

DateTime DateTime::fromTime(Time time) {
  using namespace std::chrono;
  // Rounds down, not toward zero, so times before 1970 keep a non-negative time of day: one
  // microsecond before the epoch is 1969-12-31 23:59:59.999999.
  auto days = floor<std::chrono::days>(time);
  year_month_day ymd{days};
  hh_mm_ss clock{time - days};
  DateTime d;
  d.iso_ = true;
  d.hasClock_ = true;
  d.zone_ = Zone::Utc;
  d.year_ = static_cast<int>(ymd.year());
  d.month_ = static_cast<std::uint8_t>(static_cast<unsigned>(ymd.month()));
  d.day_ = static_cast<std::uint8_t>(static_cast<unsigned>(ymd.day()));
  d.hour_ = static_cast<std::uint8_t>(clock.hours().count());
  d.minute_ = static_cast<std::uint8_t>(clock.minutes().count());
  d.second_ = static_cast<std::uint8_t>(clock.seconds().count());
  // Six digits match the microsecond ticks of Time; fraction_ must hold the same scale.
  d.fractionDigits_ = 6;
  d.fraction_ = static_cast<std::uint32_t>(clock.subseconds().count());
  return d;
}

std::optional<DateTime::Time> DateTime::time() const {
  using namespace std::chrono;
  if (!iso_) return std::nullopt;
  sys_days date{year{year_} / month{month_} / day{day_}};
  // Scales the fraction to six digits: "123" becomes 123000, while "123456789" is cut to 123456.
  std::uint64_t micros = fraction_;
  for (int i = fractionDigits_; i < 6; ++i) micros *= 10;
  for (int i = 6; i < fractionDigits_; ++i) micros /= 10;
  // The offset is subtracted to reach UTC: 10:00+07:00 is 03:00. Without a zone the offset is 0,
  // so the clock is taken as UTC. Second 60 carries into the next minute.
  return Time{date} + hours{hour_} + minutes{minute_} + seconds{second_} + microseconds{micros} -
         minutes{offsetMinutes_};
}

std::string DateTime::text() const {
  if (!iso_) return other_;
  std::string out;
  out.reserve(32);
  if (year_ < 0 || year_ > 9999) {
    out += std::to_string(year_);  // only reachable through fromTime with a far-away time
  } else {
    appendPadded(out, static_cast<unsigned>(year_), 4);
  }
  out.push_back('-');
  appendPadded(out, month_, 2);
  out.push_back('-');
  appendPadded(out, day_, 2);
  if (!hasClock_) return out;
  out.push_back(separator_);
  appendPadded(out, hour_, 2);
  out.push_back(':');
  appendPadded(out, minute_, 2);
  out.push_back(':');
  appendPadded(out, second_, 2);
  if (fractionDigits_ > 0) {
    out.push_back('.');
    // Padding to the digit count restores leading zeros the number lost: ".007" is held as 7 with
    // three digits.
    appendPadded(out, fraction_, fractionDigits_);
  }
  if (zone_ == Zone::Utc) {
    out.push_back('Z');
  } else if (zone_ == Zone::Offset) {
    int off = offsetMinutes_;
    out.push_back(off < 0 ? '-' : '+');
    if (off < 0) off = -off;
    appendPadded(out, static_cast<unsigned>(off / 60), 2);
    out.push_back(':');
    appendPadded(out, static_cast<unsigned>(off % 60), 2);
  }
  return out;
}

BigInteger::BigInteger(long long value) : digits_(std::to_string(value)) {}

// Normalizes while parsing, so equal numbers have equal digits: " +007 " becomes "7". A blank
// between sign and digits is refused.
std::optional<BigInteger> BigInteger::parse(std::string_view text) {
  auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // Catches empty or blank text and a lone sign.
  if (text.empty()) return std::nullopt;
  for (char c : text) {
    if (!isDigit(c)) return std::nullopt;
  }
  while (text.size() > 1 && text.front() == '0') text.remove_prefix(1);
  BigInteger result;
  // A new BigInteger already holds "0", which would otherwise stay in front of the digits.
  result.digits_.clear();
  // Leading zeros are gone by now, so "-000" has become "0" and gets no sign.
  if (negative && text != "0") result.digits_.push_back('-');
  result.digits_.append(text);
  return result;
}

}  // namespace ff
