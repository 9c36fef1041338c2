#pragma once

#include "engine/Component.hpp"

#include <string>
#include <vector>

namespace ff::engine {

class JsonValue;
class Resources;

// Named animation states. A state may have a length in seconds and a state that follows when it
// has run that long ("next"); without one it holds. play() jumps to a state from the start. A
// state may also show pictures: its frames go one after the other at `fps` on the Image of the
// same object, round and round while the state runs. The states come from the layout or from an
// animator controller, a resource of its own ("Prefabs/Grass/grassController": a JSON file with
// "states" and "state" as in a layout), so that every object made at run time with the same
// controller moves the same way.
class Animator : public ComponentOf<Animator> {
 public:
  static constexpr std::string_view kTypeName = "Animator";

  struct State {
    std::string name;
    double length = 0;  // 0: runs until another state is played
    std::string next;
    std::vector<std::string> frames;  // sprite paths shown in turn while the state runs
    double fps = 8;
  };

  const std::string& controller() const { return controller_; }
  // Names the controller; its states are read when the animator first runs in a scene of an
  // engine (or at once with loadController).
  void setController(std::string controller);
  // Reads the states of the controller at `path` from `resources` and starts its first state (or
  // the one it names); throws LayoutError when the file is missing or malformed.
  void loadController(Resources& resources, std::string path);
  // Adds or replaces a state.
  void addState(State state);
  bool hasState(std::string_view name) const;
  // Starts `name`; an unknown state is a warning and changes nothing. False when unknown.
  bool play(std::string_view name);
  const std::string& currentState() const { return current_; }
  // Seconds the current state has run.
  double stateTime() const { return time_; }
  float speed() const { return speed_; }
  void setSpeed(float speed) { speed_ = speed; }

  void configure(const Settings& settings) override;
  bool wantsUpdate() const override { return true; }
  void update(double deltaSeconds) override;
  // A state changes at its next picture (when it shows several) and when it has run its length
  // and moves on; a state that holds one picture changes nothing.
  std::optional<double> nextChange() const override;

 private:
  const State* find(std::string_view name) const;
  // Reads a "states" list and the first state from a layout's settings or a controller file.
  void readStates(const JsonValue* list, const std::string& initial, const std::string& where);
  void showFrame();

  std::string controller_;
  bool controllerRead_ = true;  // nothing to read until a controller is named
  std::vector<State> states_;
  std::string current_;
  double time_ = 0;
  float speed_ = 1;
  std::string shown_;
};

}  // namespace ff::engine
