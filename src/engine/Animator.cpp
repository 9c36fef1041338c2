/*
 * Runs named states on a clock and puts the picture that is due on the Image of the same object.
 * States come from layout settings or a controller file, and both go through readStates, which
 * fills the list and picks the current state. update() then advances the time, follows "next"
 * links and ends in showFrame(). The current state is kept by name and looked up each time, so it
 * stays valid when the list grows or an entry is replaced.
 */
#include "engine/Animator.hpp"

#include "log/Log.hpp"
#include "engine/Engine.hpp"
#include "engine/GameObject.hpp"
#include "engine/Image.hpp"
#include "engine/JsonValue.hpp"
#include "engine/LayoutError.hpp"
#include "engine/Resources.hpp"
#include "engine/Scene.hpp"
#include "engine/Settings.hpp"

#include <algorithm>
#include <cmath>

namespace ff::engine {

// The pointer leads into states_, so it must not be kept across addState, which may move the
// elements.
const Animator::State* Animator::find(std::string_view name) const {
  for (const State& s : states_) {
    if (s.name == name) return &s;
  }
  return nullptr;
}

void Animator::addState(State state) {
  for (State& s : states_) {
    if (s.name == state.name) {
      // Replacing in place keeps names unique and the order unchanged, which matters because the
      // first state is the default start.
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
  showFrame();
  return true;
}

void Animator::setController(std::string controller) {
  controller_ = std::move(controller);
  // An empty path leaves nothing to read; any other makes the next update load the file.
  controllerRead_ = controller_.empty();
}

void Animator::loadController(Resources& resources, std::string path) {
  setController(std::move(path));
  // Marked as read before anything can throw, so a broken file is not tried again every frame.
  controllerRead_ = true;
  const std::shared_ptr<const JsonValue> file = resources.loadTemplate(controller_);
  const std::string where = controller_ + ".json";
  if (file->kind() != JsonValue::Kind::Object) throw LayoutError(where + ": an animator controller is a JSON object");
  for (const auto& [key, value] : file->asObject()) {
    if (key != "states" && key != "state") throw LayoutError(where + ": unknown key \"" + key + "\"");
  }
  const JsonValue* initial = file->find("state");
  if (initial != nullptr && initial->kind() != JsonValue::Kind::String) {
    throw LayoutError(where + ": \"state\" expects a state name");
  }
  // States already present stay: the file's entries are added to them and replace those of the
  // same name. Without "state" in the file, the front of the combined list starts.
  readStates(file->find("states"), initial ? initial->asString() : "", where);
  time_ = 0;
  showFrame();
}

std::optional<double> Animator::nextChange() const {
  if (!controllerRead_) return 0.0;  // the controller is read in the next update
  const State* state = find(current_);
  if (state == nullptr || speed_ <= 0) return std::nullopt;
  std::optional<double> next;
  // The next picture of a state that shows several, and the move to the state that follows.
  if (state->frames.size() > 1 && state->fps > 0) {
    const double at = std::max(0.0, time_) * state->fps;
    // At 8 fps and time 0.3, at is 2.4, so the next picture is (3 - 2.4) / 8 = 0.075 seconds away.
    next = (std::floor(at) + 1 - at) / state->fps;
  }
  if (state->length > 0 && !state->next.empty()) {
    const double end = std::max(0.0, state->length - time_);
    // The earlier event wins: with length 0.35 at time 0.3, the move in 0.05 comes before the
    // picture in 0.075.
    if (!next || end < *next) next = end;
  }
  // So far this is animation time; dividing by the speed gives real seconds, so 0.05 at speed 2
  // becomes 0.025.
  if (next) *next /= speed_;
  return next;
}

void Animator::update(double deltaSeconds) {
  if (!controllerRead_) {
    // Read once, from the engine the object's scene runs in; a broken controller is reported
    // once and leaves the animator without states.
    controllerRead_ = true;
    if (gameObject().scene().hasEngine()) {
      try {
        loadController(gameObject().scene().engine().resources(), controller_);
      } catch (const std::exception& error) {
        log::errorf("Animator on {}: {}", gameObject().path(), error.what());
      }
    }
  }
  // Looked up only after the load above, which can change both the list and the current state.
  const State* state = find(current_);
  if (state == nullptr) return;
  time_ += deltaSeconds * speed_;
  // A chain of short states may pass more than one per frame.
  for (int hops = 0; hops < 16 && state->length > 0 && time_ >= state->length && !state->next.empty(); ++hops) {
    const State* next = find(state->next);
    // With no state of that name, the current one simply goes on running.
    if (next == nullptr) break;
    time_ -= state->length;
    current_ = next->name;
    state = next;
  }
  showFrame();
}

void Animator::showFrame() {
  const State* state = find(current_);
  if (state == nullptr || state->frames.empty()) return;
  auto* image = gameObject().getComponent<Image>();
  if (image == nullptr) return;
  // A negative speed can take the time below zero; the clamp then holds the first picture and
  // keeps the index conversion valid.
  const double at = std::max(0.0, time_) * state->fps;
  // The remainder makes the pictures go round: at 8 fps and time 0.3, picture number 2 of a
  // two-picture state is index 0 again.
  const std::string& frame = state->frames[static_cast<std::size_t>(std::floor(at)) % state->frames.size()];
  // The Image is checked too, so a sprite set by other code is replaced even when the frame has
  // not changed.
  if (frame == shown_ && image->sprite() == frame) return;
  shown_ = frame;
  image->setSprite(frame);
}

void Animator::configure(const Settings& settings) {
  setController(settings.text("controller"));
  speed_ = settings.number("speed", 1);
  readStates(settings.raw("states"), settings.text("state"), settings.where());
}

void Animator::readStates(const JsonValue* list, const std::string& initialName, const std::string& where) {
  if (list != nullptr) {
    if (list->kind() != JsonValue::Kind::Array) throw LayoutError(where + ": setting \"states\": expected a list");
    const std::string shape =
        ": setting \"states\": each state is a name or {\"name\", \"length\", \"next\", \"frames\", \"fps\"}";
    for (const JsonValue& item : list->asArray()) {
      if (item.kind() == JsonValue::Kind::String) {
        // A bare name is a state that holds: no length, no follower, no pictures, and the default
        // 8 fps.
        addState({item.asString(), 0, {}, {}, 8});
        continue;
      }
      if (item.kind() != JsonValue::Kind::Object) throw LayoutError(where + shape);
      const JsonValue* name = item.find("name");
      const JsonValue* length = item.find("length");
      const JsonValue* next = item.find("next");
      const JsonValue* frames = item.find("frames");
      const JsonValue* fps = item.find("fps");
      // Only "name" is required. The negated comparison for fps also turns away NaN, which a plain
      // "<= 0" would let through.
      if (name == nullptr || name->kind() != JsonValue::Kind::String || (length && !length->isNumber()) ||
          (next && next->kind() != JsonValue::Kind::String) || (frames && frames->kind() != JsonValue::Kind::Array) ||
          (fps && (!fps->isNumber() || !(fps->asNumber() > 0)))) {
        throw LayoutError(where + shape);
      }
      State state{name->asString(), length ? length->asNumber() : 0, next ? next->asString() : "", {},
                  fps ? fps->asNumber() : 8};
      if (frames) {
        for (const JsonValue& frame : frames->asArray()) {
          if (frame.kind() != JsonValue::Kind::String) throw LayoutError(where + ": setting \"frames\": sprite paths");
          state.frames.push_back(frame.asString());
        }
      }
      addState(std::move(state));
    }
  }
  // Without a given name the first state in the list starts; with no states either, the current
  // name is empty and update() returns early.
  const std::string initial = !initialName.empty() ? initialName : states_.empty() ? "" : states_.front().name;
  if (!initial.empty() && find(initial) == nullptr) {
    throw LayoutError(where + ": setting \"state\": no state \"" + initial + "\"");
  }
  current_ = initial;
}

}  // namespace ff::engine
