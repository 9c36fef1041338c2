#pragma once

#include "engine/Animator.hpp"
#include "engine/Behaviour.hpp"
#include "engine/Color.hpp"
#include "engine/Handle.hpp"

#include <map>
#include <string>
#include <vector>

namespace ff {

// Draws the picture of its object's Image from the state an animator runs: the table `looks`
// names the pictures of each state, one held or several looped at `fps`, counted from the moment
// the state was played. A state the table lacks, or one listed with no pictures, draws nothing.
// While the animator `hiddenBy` runs one of the states `hiddenIn`, nothing is drawn either: a
// chest's lid hides while the whole chest shakes in pictures of its own. Unlike AnimatorLooks
// (one picture and a motion per state of the object's own animator), it plays frame sequences,
// may follow another object's animator, and never moves its object, which the screen may move.
//
// Layout: {"type": "AnimatorFrames", "looks": {"idle": ["Sprites/a"], "shake": ["Sprites/b1", "Sprites/b2"]},
//          "fps": 12, "hiddenIn": ["shake"], "refs": {"animator": "..", "hiddenBy": "/Screen/chest"}}
// The animator is the one on the object itself unless `animator` names another.
class AnimatorFrames final : public engine::Behaviour {
 public:
  static constexpr std::string_view kTypeName = "AnimatorFrames";

  void configure(const engine::Settings& settings) override;
  void declareRefs(engine::RefBinder& refs) override;

  // The picture shown now; empty while nothing is drawn.
  const std::string& shown() const { return shown_; }

 protected:
  void onEnable() override;
  void update(double deltaSeconds) override;

 private:
  void show();

  std::map<std::string, std::vector<std::string>, std::less<>> looks_;
  float fps_ = 8;
  std::vector<std::string> hiddenIn_;
  engine::Handle<engine::Animator> animator_;
  engine::Handle<engine::Animator> hiddenBy_;
  engine::Color color_;  // the Image's own colour, given back whenever a picture is drawn
  bool colorTaken_ = false;
  std::string shown_;
};

}  // namespace ff
