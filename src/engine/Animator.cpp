#include "engine/Animator.hpp"

#include "log/Log.hpp"
#include "engine/GameObject.hpp"
#include "engine/LayoutError.hpp"
#include "engine/Settings.hpp"

namespace ff::engine {

const Animator::State* Animator::find(std::string_view name) const {
  for (const State& s : states_) {
    if (s.name == name) return &s;
  }
  return nullptr;
}

void Animator::addState(State state) {
  for (State& s : states_) {
    if (s.name == state.name) {
      s = std::move(state);
      return;
    }
  }
  states_.push_back(std::move(state));
}

bool Animator::hasState(std::string_view name) const { return find(name) != nullptr; }

bool Animator::play(std::string_view name) {
  if (find(name) == nullptr) {
    log::warnf("Animator on {}: no state \"{}\"", gameObject().path(), name);
    return false;
  }
  current_ = std::string(name);
  time_ = 0;
  return true;
}

void Animator::update(double deltaSeconds) {
  const State* state = find(current_);
  if (state == nullptr) return;
  time_ += deltaSeconds * speed_;
  // A chain of short states may pass more than one per frame.
  for (int hops = 0; hops < 16 && state->length > 0 && time_ >= state->length && !state->next.empty(); ++hops) {
    const State* next = find(state->next);
    if (next == nullptr) break;
    time_ -= state->length;
    current_ = next->name;
    state = next;
  }
}

void Animator::configure(const Settings& settings) {
  controller_ = settings.text("controller");
  speed_ = settings.number("speed", 1);
  if (const JsonValue* list = settings.raw("states")) {
    if (list->kind() != JsonValue::Kind::Array) {
      throw LayoutError(settings.where() + ": setting \"states\": expected a list");
    }
    for (const JsonValue& item : list->asArray()) {
      if (item.kind() == JsonValue::Kind::String) {
        addState({item.asString(), 0, {}});
        continue;
      }
      const JsonValue* name = item.find("name");
      const JsonValue* length = item.find("length");
      const JsonValue* next = item.find("next");
      if (name == nullptr || name->kind() != JsonValue::Kind::String ||
          (length && !length->isNumber()) || (next && next->kind() != JsonValue::Kind::String)) {
        throw LayoutError(settings.where() +
                          ": setting \"states\": each state is a name or {\"name\", \"length\", \"next\"}");
      }
      addState({name->asString(), length ? length->asNumber() : 0, next ? next->asString() : ""});
    }
  }
  const std::string initial = settings.text("state", states_.empty() ? "" : states_.front().name);
  if (!initial.empty() && find(initial) == nullptr) {
    throw LayoutError(settings.where() + ": setting \"state\": no state \"" + initial + "\"");
  }
  current_ = initial;
}

}  // namespace ff::engine
