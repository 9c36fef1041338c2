/*
 * Tests scene objects: path lookup, component lifecycle, copying, errors in hooks and handles to
 * destroyed objects. Probe writes each hook call to a shared journal and ties its reaction and its
 * timed wait to its own lifetime, so a test can see that both stop with the object. LifecycleTest
 * empties the journal and points Probe's static members at its own counter before each test. The
 * scenes here are not run by a frame loop, so the tests call runPendingStarts, update and
 * endOfFrame themselves, in the order a case needs.
 */
#include "EngineFixture.hpp"
#include "async/Executor.hpp"
#include "async/Spawn.hpp"
#include "engine/Behaviour.hpp"
#include "engine/Button.hpp"
#include "engine/ObjectPath.hpp"
#include "engine/RefBinder.hpp"
#include "engine/Scene.hpp"
#include "engine/Text.hpp"
#include "reactive/Reaction.hpp"
#include "reactive/State.hpp"

#include <gtest/gtest.h>

namespace ff::engine {
namespace {

using testing::buildInline;
using testing::memoryOptions;

// One list for the whole process. SetUp empties it, or the entries of one test would show up in
// the next.
std::vector<std::string>& journal() {
  static std::vector<std::string> entries;
  return entries;
}

struct Counter : reactive::State<reactive::props::Loading> {
  using State::State;
  reactive::Observable<int> value{this, 0};
};

// Records its lifecycle, shows a shared counter through a reaction, and waits in a coroutine.
class Probe : public Behaviour {
 public:
  // Static because the engine creates probes by type name from a layout, so a test has no hand in
  // their construction. Both point into the fixture, which is why TearDown sets them back to null.
  static inline reactive::Lifetime* stateLifetime = nullptr;
  static inline Counter* counter = nullptr;

  void declareRefs(RefBinder& refs) override {
    refs.bind("label", label_);
    refs.bind("button", button_, Need::Optional);
  }

 protected:
  void onEnable() override { journal().push_back(gameObject().name() + ":enable"); }
  void start() override {
    journal().push_back(gameObject().name() + ":start");
    if (counter) {
      // The reaction is given two lifetimes, that of the counter's state and the probe's own. It
      // captures this, so it must end with the probe, or a later change of the counter would run
      // it on a dead object.
      reactive::reaction(*stateLifetime, lifetime(), [this] {
        label_->setText(std::to_string(counter->value.get()));
      }, nullptr, "probe label");
    }
    async::spawn(lifetime(), waitThenMark(), "probe wait");
  }
  void onDisable() override { journal().push_back(gameObject().name() + ":disable"); }
  void onDestroy() override { journal().push_back(gameObject().name() + ":destroy"); }

 private:
  async::Task<void> waitThenMark() {
    // Timed by the executor's clock, so a test can step past it with advance() instead of really
    // waiting.
    co_await async::delay(0.5);
    label_->setText("waited");
  }
  Handle<Text> label_;
  Handle<Button> button_;
};

// Four objects are called X, each with its own text, so the text tells which of them a path found.
constexpr std::string_view kTree = R"({"objects": [
  {"name": "A", "children": [
    {"name": "B", "children": [{"name": "X", "components": [{"type": "Text", "text": "ab-x"}]}]},
    {"name": "X", "components": [{"type": "Text", "text": "a-x0"}]},
    {"name": "X", "components": [{"type": "Text", "text": "a-x1"}]}
  ]},
  {"name": "C", "children": [{"name": "X", "components": [{"type": "Text", "text": "c-x"}]}]}
]})";

TEST(ObjectPathTest, ResolvesRelativeAbsoluteAndIndexedSteps) {
  Engine engine(memoryOptions());
  Scene scene("Paths", 0, &engine);
  buildInline(engine, scene, kTree);
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"X", "ab-x"},          // depth first: A/B/X comes before A/X
      {"C/X", "c-x"},         {"A/X", "ab-x"},      {"/A/X", "a-x0"},  // absolute: direct children
      {"/A/X[1]", "a-x1"},    {"A/X[0]", "ab-x"},   {"/A/X[0]", "a-x0"},
      {"/C/X", "c-x"},        {"/A/B/X", "ab-x"},
  };
  for (const auto& [path, text] : cases) {
    GameObject* found = scene.find(path);
    ASSERT_NE(found, nullptr) << path;
    EXPECT_EQ(found->getComponent<Text>()->text(), text) << path;
  }
  // A depth-first step indexes the siblings of its first match (A/B/X has none besides itself).
  for (std::string_view missing : {"Y", "/X", "/A/X[2]", "A/X[1]", "A//X", "X[", "X[a]", "", "/"}) {
    // Malformed paths give null just as unmatched ones do: an empty step, an unclosed index or a
    // letter as index. "/X" fails because no root is called X, and "/A/X[2]" because A has only
    // the children X[0] and X[1].
    EXPECT_EQ(scene.find(missing), nullptr) << missing;
  }
  GameObject& a = *scene.find("/A");
  // A single dot stands for the starting object itself.
  EXPECT_EQ(ObjectPath::findBelow(a, "."), &a);
  EXPECT_EQ(ObjectPath::findBelow(*scene.find("/C"), "X")->getComponent<Text>()->text(), "c-x");
}

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    journal().clear();
    engine_.components().add<Probe>("Probe");
    Probe::stateLifetime = &stateLifetime_;
    Probe::counter = &counter_;
  }
  void TearDown() override {
    Probe::counter = nullptr;
    Probe::stateLifetime = nullptr;
  }
  // The order of these members matters: counter_ is built from stateLifetime_, and engine_,
  // declared last, is destroyed first, while the state is still there.
  reactive::Lifetime stateLifetime_;
  Counter counter_{stateLifetime_};
  Engine engine_{memoryOptions()};
};

TEST_F(LifecycleTest, HooksRunInOrderAndReactionsAndWaitsDieWithTheObject) {
  Scene scene("Life", 0, &engine_);
  buildInline(engine_, scene, R"({"objects": [{"name": "Panel", "components": [
      {"type": "Probe", "refs": {"label": "Label"}}],
      "children": [{"name": "Label", "components": [{"type": "Text"}]}]}]})");
  // The start hook runs here and sets up the reaction, which has written the counter's 0 by the
  // time the label is read below; no flush is needed for that first value.
  scene.runPendingStarts();
  Text& label = *scene.find("Label")->getComponent<Text>();
  EXPECT_EQ(journal(), (std::vector<std::string>{"Panel:enable", "Panel:start"}));
  EXPECT_EQ(label.text(), "0");

  GameObject& panel = *scene.find("Panel");
  panel.setActive(false);
  panel.setActive(true);
  scene.runPendingStarts();  // start runs once only
  EXPECT_EQ(journal().back(), "Panel:enable");
  EXPECT_EQ(std::count(journal().begin(), journal().end(), "Panel:start"), 1);

  counter_.value = 7;
  reactive::flush();
  EXPECT_EQ(label.text(), "7");

  Handle<GameObject> handle = panel.handle();
  panel.destroy();
  EXPECT_TRUE(handle) << "destruction waits for the end of the frame";
  scene.endOfFrame();
  EXPECT_FALSE(handle);
  EXPECT_EQ(journal().back(), "Panel:destroy");
  // Neither the reaction nor the timed wait may touch the freed label.
  counter_.value = 8;
  reactive::flush();
  // One second goes past the probe's wait of 0.5, so a coroutine that outlived the object would
  // resume here and write to its label.
  async::Executor::main().advance(1.0);
  EXPECT_FALSE(reactive::pending());
}

TEST_F(LifecycleTest, InstantiateCopiesTheSubtreeAndBindsRefsToTheCopies) {
  Scene scene("Copies", 0, &engine_);
  buildInline(engine_, scene, R"({"objects": [{"name": "List", "children": [
      {"name": "Row", "active": false, "position": [1, 2], "components": [
        {"type": "Probe", "refs": {"label": "Label"}}],
       "children": [{"name": "Label", "components": [{"type": "Text", "text": "template"}]}]}]}]})");
  GameObject& list = *scene.find("List");
  GameObject& original = *scene.find("Row");
  GameObject& copy = scene.instantiate(original, &list);
  // The copy takes over the inactive state of the original, so none of its hooks has run yet. The
  // journal checked at the end therefore holds one enable and one start, both from the copy, which
  // keeps the name Row; the original stays inactive and adds nothing.
  EXPECT_FALSE(copy.activeSelf());
  copy.setActive(true);
  scene.runPendingStarts();
  EXPECT_EQ(copy.transform().position, (Vec3{1, 2, 0}));
  EXPECT_EQ(copy.find("Label")->getComponent<Text>()->text(), "0") << "the copy's reaction writes its own label";
  EXPECT_EQ(original.find("Label")->getComponent<Text>()->text(), "template");
  EXPECT_EQ(journal(), (std::vector<std::string>{"Row:enable", "Row:start"}));
}

TEST_F(LifecycleTest, ErrorsInHooksAreLoggedWithTheObjectAndDoNotEscape) {
  struct Throwing : Behaviour {
    void start() override { throw std::runtime_error("boom"); }
  };
  testing::LogCapture capture;
  Scene scene("Errors", 0, &engine_);
  scene.createRoot("Thrower").addComponent<Throwing>();
  // The pending start runs inside update. Its exception becomes a log line that names the hook and
  // the object's path, and the caller sees nothing of it.
  EXPECT_NO_THROW(scene.update(1.0 / 60));
  EXPECT_TRUE(capture.contains("start on /Thrower: boom"));
}

TEST(GameObjectTest, RequireNamesSceneObjectAndField) {
  Scene scene("HomeScene", 2);
  GameObject& root = scene.createRoot("Canvas");
  root.addChild("Panel").addChild("coinNumber");
  EXPECT_EQ(&root.require("coinNumber", "coinNumber"), root.find("coinNumber"));
  try {
    // The first argument is the object to look for, the second the field it is meant for. They
    // differ here so that the message shows which goes where.
    root.require("rankNumber", "rankText");
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "scene HomeScene: object /Canvas: required object \"rankNumber\" for field rankText not found");
  }
}

TEST(GameObjectTest, HandleThrowsInsteadOfTouchingADestroyedObject) {
  Scene scene("S", 0);
  Handle<Text> text;
  {
    GameObject& o = scene.createRoot("Label");
    text = o.handleOf(&o.addComponent<Text>());
    o.destroy();
    scene.endOfFrame();
  }
  // The two ways to use a dead handle differ: get() returns null for callers that check, while the
  // arrow throws DestroyedObject.
  EXPECT_EQ(text.get(), nullptr);
  EXPECT_THROW(text->setText("late"), DestroyedObject);
}

}  // namespace
}  // namespace ff::engine
