#pragma once

#include <string_view>

// What makes a type a record for the codec: it lists its fields once,
//
//   struct PlantModel {
//     int id = 0;
//     std::string plantName;
//     template <class V> void fields(V& v) { v("id", id); v("plantName", plantName); }
//   };
//
// and that one list drives reading (json/Decode.hpp) and writing (json/Encode.hpp).
namespace ff::json {

namespace detail {
// Stands in for a visitor when checking that a type declares fields().
struct FieldProbe {
  template <class M>
  void operator()(std::string_view, M&) {}
};
}  // namespace detail

// The record's declaration of its fields: `t.fields(visitor)` with a generic visitor.
template <class T>
concept Record = requires(T& t, detail::FieldProbe& probe) { t.fields(probe); };

}  // namespace ff::json
