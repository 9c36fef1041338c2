/*
 * Resolves the paths in a behaviour's refs table to object handles and gathers every problem as
 * text instead of stopping at the first. bindSubtree() makes one binder per behaviour, lets
 * declareRefs() call bind() for each field, then calls finish(). Each bind() records its field
 * name, and finish() compares the table's keys with those names, so it has to run last.
 */
#include "engine/RefBinder.hpp"

#include "engine/Behaviour.hpp"
#include "engine/ObjectPath.hpp"

#include <algorithm>
#include <fmt/format.h>

namespace ff::engine {

RefBinder::RefBinder(GameObject& owner, const JsonValue* refs, std::string where,
                     std::vector<std::string>& problems)
    : owner_(owner), refs_(refs), where_(std::move(where)), problems_(problems) {}

void RefBinder::problem(std::string_view field, std::string_view text) {
  problems_.push_back(fmt::format("{}.{}: {}", where_, field, text));
}

const JsonValue* RefBinder::entry(std::string_view field, Need need) {
  // Recorded before the lookup, so a field counts as declared even when its entry is absent or its
  // path fails.
  declared_.emplace_back(field);
  const JsonValue* value = refs_ ? refs_->find(field) : nullptr;
  if (value == nullptr && need == Need::Required) problem(field, "no entry in refs");
  return value;
}

GameObject* RefBinder::resolve(std::string_view field, const JsonValue& path) {
  if (path.kind() != JsonValue::Kind::String) {
    problem(field, fmt::format("expected a path, found {}", JsonValue::kindName(path.kind())));
    return nullptr;
  }
  GameObject* found = ObjectPath::findBelow(owner_, path.asString());
  if (found == nullptr) problem(field, fmt::format("path \"{}\" finds no object", path.asString()));
  return found;
}

void RefBinder::bind(std::string_view field, Handle<GameObject>& out, Need need) {
  // Cleared first, so a failed bind leaves an empty handle rather than an earlier target.
  out = {};
  const JsonValue* value = entry(field, need);
  if (value == nullptr) return;
  if (GameObject* found = resolve(field, *value)) out = found->handle();
}

void RefBinder::bind(std::string_view field, std::vector<Handle<GameObject>>& out, Need need) {
  out.clear();
  const JsonValue* value = entry(field, need);
  if (value == nullptr) return;
  if (value->kind() != JsonValue::Kind::Array) {
    problem(field, "expected a list of paths");
    return;
  }
  for (const JsonValue& item : value->asArray()) {
    // Paths that fail are reported and left out, so later items move up: if the second of three
    // paths finds nothing, the third lands at index 1.
    if (GameObject* found = resolve(field, item)) out.push_back(found->handle());
  }
}

void RefBinder::finish() {
  // No table means no undeclared entries; missing required fields were already reported by
  // entry().
  if (refs_ == nullptr) return;
  if (refs_->kind() != JsonValue::Kind::Object) {
    problems_.push_back(fmt::format("{}: refs must be an object", where_));
    return;
  }
  for (const auto& [key, value] : refs_->asObject()) {
    // Catches misspelled keys, which would otherwise go unnoticed for an optional field.
    if (std::find(declared_.begin(), declared_.end(), key) == declared_.end()) {
      problem(key, "no such field");
    }
  }
}

std::vector<std::string> RefBinder::bindSubtree(GameObject& root, std::string_view file) {
  std::vector<Behaviour*> behaviours;
  root.collectBehaviours(behaviours);
  std::vector<std::string> problems;
  for (Behaviour* b : behaviours) {
    if (!b->fromRegistry()) continue;
    // A new binder per behaviour keeps declared names apart, while all of them append to the same
    // problems list.
    RefBinder binder(b->gameObject(), b->refsTable().get(),
                     fmt::format("{}: object {}: {}", file, b->gameObject().path(), b->typeName()),
                     problems);
    b->declareRefs(binder);
    binder.finish();
  }
  return problems;
}

}  // namespace ff::engine
