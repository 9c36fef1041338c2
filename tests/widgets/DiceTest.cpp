/*
 * Checks the flat die, the thrown die and the figure whose picture follows its animator state. The
 * flat die is timed purely by counting frames of 1/60 s, while the thrown die is ended by physics:
 * it tumbles until its body collides. A result arrives as text or as a number, and one outside 1
 * to 6 leaves the last rolled picture in place. Random choices are checked by collecting the
 * pictures seen and comparing them with the set that is allowed.
 */
#include "WidgetFixture.hpp"
#include "engine/Animator.hpp"
#include "engine/Image.hpp"
#include "engine/RigidBody2D.hpp"

#include <cmath>
#include <set>

namespace ff::test {
namespace {

// A warrior's and an enemy's flat die, and a thrown die resting on the floor of its tray.
constexpr const char* kLayout = R"({"objects": [
  {"name": "WarriorDie", "size": [100, 100], "components": [{"type": "Image"}, {"type": "Dice"}]},
  {"name": "EnemyDie", "size": [100, 100], "components": [{"type": "Image"}, {"type": "Dice", "isCharacter": false}]},
  {"name": "Tray", "position": [0, -300], "size": [1000, 400], "children": [
    {"name": "Floor", "position": [0, -100], "size": [1000, 20], "components": [{"type": "RigidBody2D", "bodyType": "static"}]},
    {"name": "Thrown", "position": [0, -40], "size": [100, 100], "components": [
      {"type": "Image"},
      {"type": "RigidBody2D", "density": 0.01, "gravityScale": 0.5},
      {"type": "DiceLook3D"}]},
    {"name": "ThrownEnemy", "position": [300, -40], "size": [100, 100], "components": [
      {"type": "Image"},
      {"type": "RigidBody2D", "density": 0.01, "gravityScale": 0.5},
      {"type": "DiceLook3D", "isCharacter": false}]}]},
  {"name": "Figure", "position": [0, 200], "components": [
    {"type": "Image", "sprite": "Sprites/start"},
    {"type": "Animator", "states": [{"name": "idle"}, {"name": "victory", "length": 1, "next": "idle"}], "state": "idle"},
    {"type": "AnimatorLooks", "looks": {"idle": {"sprite": "Sprites/idle", "motion": "breathe"},
                                        "victory": {"sprite": "Sprites/victory", "motion": "hop"}}}]}
]})";

class DiceTest : public WidgetFixture {
 protected:
  void SetUp() override { load(kLayout); }
  const std::string& sprite(std::string_view path) { return component<engine::Image>(path).sprite(); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine_->runFrame();
  }
  // Frames of 1/60 s until `done`, at most `seconds` of game time; false on the limit.
  template <class F>
  bool framesUntil(F done, double seconds) {
    // The condition is tested before each frame, so nothing runs if it already holds, and once
    // more after the last frame.
    for (int i = 0; i < seconds * 60; ++i) {
      if (done()) return true;
      engine_->runFrame();
    }
    return done();
  }
};

TEST_F(DiceTest, AFlatDieShowsTwentyOneRandomFacesOneToFiveThenItsFaceAfterThreePointThreeSeconds) {
  auto& die = component<Dice>("WarriorDie");
  ASSERT_EQ(die.faces().size(), 6u);
  EXPECT_EQ(die.faces()[0], "Sprites/dicecharacter/warrior-dice-1");
  EXPECT_EQ(component<Dice>("EnemyDie").faces()[5], "Sprites/diceenemy/enemy-dice-6");

  // Faces outside 1 to 6 (and text that is no number) leave the last random face showing.
  const std::vector<std::pair<std::string, int>> cases = {{"1", 1}, {"4", 4}, {"6", 6}, {"0", 0}, {"7", 0}, {"x", 0}};
  // A shown value of 0 stands for no face of its own: the check then expects the last random face.
  for (const auto& [told, shown] : cases) {
    die.GetMessageNumber(told);
    std::set<std::string> random;
    // 21 faces of 0.15 s: the last random face shows from 3.0 s until 3.3 s.
    for (int frame = 0; frame < 195; ++frame) {
      EXPECT_TRUE(die.rolling()) << told << " frame " << frame;
      // The picture is read before the first frame runs. The roll told "0" follows one that ended
      // on a six, so starting a roll must replace the old picture at once for the check against
      // sixes to hold.
      random.insert(sprite("WarriorDie"));
      engine_->runFrame();
    }
    const int last = die.lastRandomFace();
    ASSERT_GE(last, 1) << told;
    ASSERT_LE(last, 5) << told;
    // Faces count from 1 and the list from 0, hence the minus one.
    EXPECT_EQ(sprite("WarriorDie"), die.faces()[last - 1]) << told;
    EXPECT_FALSE(random.contains(die.faces()[5])) << "a six never shows among the random faces";
    EXPECT_GT(random.size(), 1u) << told;
    // 195 frames are 3.25 s and 201 are 3.35 s, which leaves three frames of margin on either side
    // of the end at frame 198.
    frames(6);  // 3.3 s
    EXPECT_FALSE(die.rolling()) << told;
    EXPECT_EQ(sprite("WarriorDie"), shown ? die.faces()[shown - 1] : die.faces()[last - 1]) << told;
  }
}

TEST_F(DiceTest, ANewRollReplacesTheOneRunning) {
  auto& die = component<Dice>("EnemyDie");
  die.RunRollTheDice(2);
  // The first roll would end 98 frames into the second, so still rolling after 195 more frames
  // shows that its timer no longer counts.
  frames(100);
  die.RunRollTheDice(6);
  frames(195);
  EXPECT_TRUE(die.rolling()) << "the second roll runs its own 3.3 seconds";
  frames(6);
  EXPECT_EQ(sprite("EnemyDie"), "Sprites/diceenemy/enemy-dice-6");
  frames(120);
  EXPECT_EQ(sprite("EnemyDie"), "Sprites/diceenemy/enemy-dice-6") << "the first roll does not come back";
}

TEST_F(DiceTest, AThrownDieFliesTumblesAndSettlesUprightOnItsFaceAtTheFirstCollision) {
  auto& die = component<DiceLook3D>("Thrown");
  auto& body = component<engine::RigidBody2D>("Thrown");
  ASSERT_EQ(die.pictures().size(), 24u);
  // Four pictures per face in face order: index 21 is 4 * (6 - 1) + 1, the second picture of the
  // six.
  EXPECT_EQ(die.pictures()[21], "Sprites/dicecharacter/dicewhite-632");
  EXPECT_EQ(component<DiceLook3D>("ThrownEnemy").pictures()[21], "Sprites/diceenemy/dicered-631");
  // The die's lower edge starts at -40 - 50 = -90, level with the floor's top at -100 + 10, so it
  // is at rest before the first throw.
  frames(60);  // it has landed on the floor

  for (const int face : {1, 3, 6, 0, 7}) {
    // Moving sideways before the throw: the throw stops it first.
    body.setVelocity({300, 0});
    die.GetMessageNumber(std::to_string(face));
    EXPECT_TRUE(die.rolling());
    EXPECT_EQ(die.finalFace(), face);
    frames(1);
    // The force (x, 250) for one step on 0.01 kg, x within 50; gravity pulls a little.
    EXPECT_GT(body.velocity().y, 350) << face;
    // 250 / 0.01 / 60 is about 417 upwards before gravity, and 50 / 0.01 / 60 about 83 sideways.
    // Had the earlier 300 been kept, the sideways speed would be at least 217 and break the limit
    // of 90.
    EXPECT_LT(body.velocity().y, 420) << face;
    EXPECT_LT(std::abs(body.velocity().x), 90) << face;

    std::set<std::string> shown;
    // Pictures are collected just while the die rolls, so the one it lands on is not added by the
    // landing itself. That lets the check for faces 0 and 7 tell a kept picture from a new one.
    ASSERT_TRUE(framesUntil([&] {
      if (die.rolling()) shown.insert(sprite("Thrown"));
      return !die.rolling();
    }, 5)) << face;
    EXPECT_GT(shown.size(), 3u) << "a new picture every 0.1 s while it flies";
    const std::string landed = sprite("Thrown");
    EXPECT_EQ(object("Thrown").transform().rotation, 0) << face;
    if (face >= 1 && face <= 6) {
      const std::vector<std::string>& p = die.pictures();
      // A landing uses one of the first three of a face's four pictures: for face 3 these are
      // indexes 8, 9 and 10.
      const std::set<std::string> firstThree = {p[4 * (face - 1)], p[4 * (face - 1) + 1], p[4 * (face - 1) + 2]};
      EXPECT_TRUE(firstThree.contains(landed)) << face << " landed on " << landed;
    } else {
      EXPECT_TRUE(shown.contains(landed)) << "face " << face << " keeps the last tumbling picture";
    }
    // Another 1.5 s on the floor, where further contact must not change the picture or start a
    // roll.
    frames(90);
    EXPECT_EQ(sprite("Thrown"), landed) << "no more tumbling after the landing";
    EXPECT_FALSE(die.rolling());
  }
}

TEST_F(DiceTest, AnimatorLooksShowEachStatesPictureAndReturnToTheLayoutPlace) {
  auto& animator = component<engine::Animator>("Figure");
  frames(1);
  EXPECT_EQ(sprite("Figure"), "Sprites/idle");
  const engine::Vec3 place = object("Figure").transform().position;
  EXPECT_EQ(place.y, 200);

  animator.play("victory");
  float highest = place.y;
  // 40 frames are 0.67 s, inside the victory's one second; the 30 after the loop bring it to 1.17
  // s, past the change to idle.
  for (int i = 0; i < 40; ++i) {
    engine_->runFrame();
    EXPECT_EQ(sprite("Figure"), "Sprites/victory");
    highest = std::max(highest, object("Figure").transform().position.y);
  }
  EXPECT_GT(highest, place.y + 10) << "a victory hops";
  frames(30);  // the victory's second is over: idle again
  EXPECT_EQ(animator.currentState(), "idle");
  EXPECT_EQ(sprite("Figure"), "Sprites/idle");
  // Compared exactly: the hop must put back the stored height, not just come close to it.
  EXPECT_EQ(object("Figure").transform().position.y, place.y);
}

}  // namespace
}  // namespace ff::test
