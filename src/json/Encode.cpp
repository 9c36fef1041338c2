/*
 * Encodes a DateTime as a JSON string of its text().
 */
#include "json/Encode.hpp"

namespace ff::json {

void encodeValue(Writer& w, const DateTime& value) {
  if (value.empty()) {
    w.null();
  } else {
    w.string(value.text());
  }
}

}  // namespace ff::json
