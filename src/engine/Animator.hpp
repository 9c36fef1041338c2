#pragma once

#include "engine/Component.hpp"

#include <string>
#include <vector>

namespace ff::engine {

// Named animation states. A state may have a length in seconds and a state that follows when it
// has run that long ("next"); without one it holds. play() jumps to a state from the start.
// Drawing the frames of a state is the renderer's business; this keeps which state runs and for
// how long, which is what the game's logic and its tests read.
class Animator : public ComponentOf<Animator> {
 public:
  static constexpr std::string_view kTypeName = "Animator";

  struct State {
    std::string name;
    double length = 0;  // 0: runs until another state is played
    std::string next;
  };

  const std::string& controller() const { return controller_; }
  void setController(std::string controller) { controller_ = std::move(controller); }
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

 private:
  const State* find(std::string_view name) const;

  std::string controller_;
  std::vector<State> states_;
  std::string current_;
  double time_ = 0;
  float speed_ = 1;
};

}  // namespace ff::engine
