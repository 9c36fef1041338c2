#pragma once

#include <string_view>
#include <utility>

// A table of (member, name) pairs shared by the toText/fromText functions of the request enumerations.
namespace ff::detail {

template <class E, std::size_t N>
std::string_view enumToText(const std::pair<E, std::string_view> (&table)[N], E value) {
  for (const auto& [member, name] : table) {
    if (member == value) return name;
  }
  return {};
}

template <class E, std::size_t N>
bool enumFromText(const std::pair<E, std::string_view> (&table)[N], std::string_view text, E& out) {
  for (const auto& [member, name] : table) {
    if (name == text) {
      out = member;
      return true;
    }
  }
  return false;
}

}  // namespace ff::detail
