/*
 * Turns text commands into calls on the engine and wraps each outcome in a JSON object. run()
 * hands lines to execute(), which splits them and picks a handler by the first word; handlers with
 * arguments get the whole word list, so their arguments start at words[1]. Those that act on an
 * object resolve it with visibleTarget() first, check whatever else they need, and only then
 * change something and run a frame. Besides the engine, the only state kept between commands is
 * quit_, which ends the loop in run().
 */
#include "automation/Driver.hpp"

#include "log/Log.hpp"
#include "automation/CommandLine.hpp"
#include "automation/TapTargets.hpp"
#include "automation/TreeDump.hpp"
#include "engine/Dropdown.hpp"
#include "engine/Engine.hpp"
#include "engine/InputField.hpp"
#include "text/JsonString.hpp"
#include "engine/Slider.hpp"

#include <charconv>
#include <chrono>
#include <cmath>
#include <fmt/format.h>
#include <fstream>
#include <iostream>
#include <optional>

namespace ff::automation {
namespace {

constexpr std::uint64_t kMostFrames = 10'000'000;
// In seconds, inclusive; it bounds both the argument of wait and the timeout of until.
constexpr double kLongestWait = 86'400;

std::string ok() { return R"({"ok":true})"; }

// The message goes through the JSON escaper because it often quotes user input, such as a path
// containing a quotation mark, which would otherwise break the answer.
std::string failure(std::string_view error) {
  std::string out = R"({"ok":false,"error":)";
  text::appendJsonString(out, error);
  out += '}';
  return out;
}

std::optional<double> parseNumber(const std::string& text) {
  double value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole word must be the number: "1.5" passes, "1.5s" and an empty word do not. from_chars
  // also accepts "inf" and "nan", so the finite check is what keeps them out of the callers' range
  // comparisons.
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

// Accepts plain decimal digits only: "12" gives 12, while "-1", "+1", "1e3" and a value too large
// for 64 bits give nothing.
std::optional<std::uint64_t> parseCount(const std::string& text) {
  std::uint64_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

Driver::Driver(engine::Engine& engine) : engine_(engine) {}

std::string Driver::execute(std::string_view line) {
  std::string error;
  auto words = CommandLine::split(line, error);
  if (!words) return failure(error);
  // run() skips blank lines itself, but a direct caller of execute() can still pass one, and
  // front() below needs at least one word.
  if (words->empty()) return failure("empty command");
  const std::string& command = words->front();
  try {
    if (command == "scene") return words->size() == 1 ? scene() : failure("usage: scene");
    if (command == "dump") return dump(*words);
    if (command == "controls") return words->size() == 1 ? controls() : failure("usage: controls");
    if (command == "tap") return tap(*words);
    if (command == "type") return type(*words);
    if (command == "select") return select(*words);
    if (command == "slide") return slide(*words);
    if (command == "frames") return frames(*words);
    if (command == "wait") return wait(*words);
    if (command == "until") return until(*words);
    if (command == "prefs") return words->size() == 1 ? prefs() : failure("usage: prefs");
    if (command == "resume") return words->size() == 1 ? resume() : failure("usage: resume");
    if (command == "screenshot") return screenshot(*words);
    if (command == "key") return key(*words);
    if (command == "quit") {
      if (words->size() != 1) return failure("usage: quit");
      // Only sets the flag; run() still writes this answer before its loop sees the flag and
      // stops.
      quit_ = true;
      return ok();
    }
  } catch (const std::exception& e) {
    // A command never takes the driver down; the engine's own guards log the details.
    return failure(fmt::format("{} failed: {}", command, e.what()));
  }
  // Reached only when no name matched, since each matching branch returns.
  return failure(fmt::format("unknown command \"{}\"", command));
}

std::string Driver::scene() {
  const engine::Scene* active = engine_.activeScene();
  if (active == nullptr) return failure("no scene is loaded");
  std::string out = R"({"ok":true,"scene":)";
  text::appendJsonString(out, active->name());
  // In the format string "}}" stands for one literal brace, so index 2 appends ,"index":2} and
  // closes the object.
  out += fmt::format(",\"index\":{}}}", active->index());
  return out;
}

std::string Driver::dump(const Words& words) {
  if (words.size() > 2) return failure("usage: dump [PATH]");
  const engine::Scene* active = engine_.activeScene();
  if (active == nullptr) return failure("no scene is loaded");
  // Ends with a comma because both branches below continue with a key of their own: "scene" and
  // "roots" for the whole scene, or "node" for a single object.
  std::string out = R"({"ok":true,)";
  if (words.size() == 1) {
    out += R"("scene":)";
    text::appendJsonString(out, active->name());
    out += R"(,"roots":)";
    TreeDump::appendRoots(out, *active);
  } else {
    const engine::GameObject* object = active->find(words[1]);
    if (object == nullptr) return failure("not found: " + words[1]);
    out += R"("node":)";
    TreeDump::appendNode(out, *object);
  }
  out += '}';
  return out;
}

std::string Driver::controls() {
  const engine::Scene* active = engine_.activeScene();
  if (active == nullptr) return failure("no scene is loaded");
  std::string out = R"({"ok":true,"scene":)";
  text::appendJsonString(out, active->name());
  out += R"(,"controls":[)";
  bool first = true;
  for (const std::string& path : TapTargets::list(*active, engine_.input())) {
    if (!first) out += ',';
    first = false;
    text::appendJsonString(out, path);
  }
  out += "]}";
  return out;
}

// `error` receives a complete JSON answer, not a bare message, so callers return it unchanged;
// passing it through failure() would wrap it twice. Having no active scene is reported as "not
// found" too.
engine::GameObject* Driver::visibleTarget(const std::string& path, std::string& error) {
  engine::Scene* active = engine_.activeScene();
  engine::GameObject* object = active ? active->find(path) : nullptr;
  if (object == nullptr) {
    error = failure("not found: " + path);
  } else if (!object->activeInHierarchy()) {
    error = failure("not visible: " + path);
    object = nullptr;
  }
  return object;
}

std::string Driver::tap(const Words& words) {
  if (words.size() != 2) return failure("usage: tap PATH");
  std::string error;
  engine::GameObject* object = visibleTarget(words[1], error);
  if (object == nullptr) return error;
  engine_.input().tap(*object);
  engine_.runFrame();
  return ok();
}

std::string Driver::type(const Words& words) {
  if (words.size() != 3) return failure("usage: type PATH TEXT");
  std::string error;
  engine::GameObject* object = visibleTarget(words[1], error);
  if (object == nullptr) return error;
  auto* field = object->getComponent<engine::InputField>();
  if (field == nullptr) return failure("no input field: " + words[1]);
  // All refusals come before the first change to the field, so a rejected command leaves the text
  // as it was and runs no frame.
  if (!field->interactable()) return failure("not interactable: " + words[1]);
  field->setText("");
  field->type(words[2]);  // as typed: the character limit applies
  engine_.runFrame();
  return ok();
}

std::string Driver::select(const Words& words) {
  if (words.size() != 3) return failure("usage: select PATH INDEX");
  std::string error;
  engine::GameObject* object = visibleTarget(words[1], error);
  if (object == nullptr) return error;
  auto* dropdown = object->getComponent<engine::Dropdown>();
  if (dropdown == nullptr) return failure("no dropdown: " + words[1]);
  const auto index = parseCount(words[2]);
  // The bound is checked on the 64-bit value, before the cast to int: 4294967296 is refused here
  // instead of narrowing to 0. With three options 0 to 2 pass, and an empty list refuses every
  // index.
  if (!index || *index >= dropdown->options().size()) {
    return failure(fmt::format("index {} is not one of the {} options", words[2], dropdown->options().size()));
  }
  dropdown->setValue(static_cast<int>(*index));
  engine_.runFrame();
  return ok();
}

std::string Driver::slide(const Words& words) {
  if (words.size() != 3) return failure("usage: slide PATH VALUE");
  std::string error;
  engine::GameObject* object = visibleTarget(words[1], error);
  if (object == nullptr) return error;
  auto* slider = object->getComponent<engine::Slider>();
  if (slider == nullptr) return failure("no slider: " + words[1]);
  const auto value = parseNumber(words[2]);
  if (!value) return failure("not a number: " + words[2]);
  slider->setValue(static_cast<float>(*value));
  engine_.runFrame();
  // Reports the value read back from the slider after the frame, not the number asked for, so the
  // caller sees what the slider really holds.
  return fmt::format(R"({{"ok":true,"value":{}}})", slider->value());
}

std::string Driver::frames(const Words& words) {
  if (words.size() != 2) return failure("usage: frames N");
  const auto count = parseCount(words[1]);
  if (!count || *count > kMostFrames) return failure(fmt::format("frames takes a count from 0 to {}", kMostFrames));
  engine_.frames().runFrames(*count);
  return ok();
}

std::string Driver::wait(const Words& words) {
  if (words.size() != 2) return failure("usage: wait SECONDS");
  const auto seconds = parseNumber(words[1]);
  // Both ends are allowed. The test for a missing value must stay first, because the other two
  // read it.
  if (!seconds || *seconds < 0 || *seconds > kLongestWait) {
    return failure(fmt::format("wait takes seconds from 0 to {}", kLongestWait));
  }
  engine_.frames().runFor(*seconds);
  return ok();
}

std::string Driver::until(const Words& words) {
  const std::string usage = "usage: until scene NAME T | visible PATH T | hidden PATH T | text PATH TEXT T";
  if (words.size() < 4) return failure(usage);
  const std::string& kind = words[1];
  // The text form has one more word than the others: "until text /A/B Hello 5" is five words,
  // "until scene Menu 5" is four. In both the timeout comes last.
  const std::size_t expected = kind == "text" ? 5 : 4;
  if ((kind != "scene" && kind != "visible" && kind != "hidden" && kind != "text") || words.size() != expected) {
    return failure(usage);
  }
  const auto timeout = parseNumber(words.back());
  if (!timeout || *timeout < 0 || *timeout > kLongestWait) return failure("until takes a timeout in seconds");
  const std::string& arg = words[2];
  // Looks up the scene and the object afresh on each call, since a frame may replace or destroy
  // them; a pointer kept across frames could dangle. A scene counts only once no scene change is
  // pending. "hidden" also holds when the object or the scene is missing, while "text" fails for
  // an object without text and does not ask for visibility.
  auto holds = [&]() -> bool {
    const engine::Scene* active = engine_.activeScene();
    if (kind == "scene") return active && active->name() == arg && !engine_.scenes().pending();
    const engine::GameObject* object = active ? active->find(arg) : nullptr;
    if (kind == "visible") return object && object->activeInHierarchy();
    if (kind == "hidden") return !object || !object->activeInHierarchy();
    return object && TreeDump::textOf(*object) == words[3];
  };
  // The timeout is measured in real time on the steady clock, not in frames or game time. The
  // double duration keeps fractions, so 0.5 means half a second.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(*timeout);
  // The condition is tested before the deadline, so one that comes true in the last frame still
  // succeeds. With a timeout of 0 the condition is tested once and no frame runs.
  while (!holds()) {
    if (std::chrono::steady_clock::now() >= deadline) {
      const engine::Scene* active = engine_.activeScene();
      std::string out = R"({"ok":false,"error":"timeout","scene":)";
      text::appendJsonString(out, active ? active->name() : "");
      out += '}';
      return out;
    }
    engine_.runFrame();
  }
  return ok();
}

std::string Driver::screenshot(const Words& words) {
  if (words.size() != 2) return failure("usage: screenshot FILE");
  std::string error;
  if (!engine_.screenshot(words[1], error)) return failure(error);
  std::string out = R"({"ok":true,"file":)";
  text::appendJsonString(out, words[1]);
  out += '}';
  return out;
}

std::string Driver::key(const Words& words) {
  if (words.size() != 2) return failure("usage: key NAME");
  std::string error;
  // A refused key returns here, before the frame, so the failure does not advance the game.
  if (!engine_.pressKey(words[1], error)) return failure(error);
  engine_.runFrame();
  return ok();
}

// The preferences are inserted as a nested JSON value, not as a string, so toJson() must return
// valid JSON without line breaks to keep the answer on one line.
std::string Driver::prefs() { return R"({"ok":true,"prefs":)" + engine_.prefs().toJson() + "}"; }

// Raises the signal without running a frame; whatever its listeners leave for a later frame waits
// for the next command that runs one.
std::string Driver::resume() {
  engine_.applicationResumed().raise();
  return ok();
}

int Driver::run(std::istream& in, std::ostream& out) {
  std::string line;
  // quit_ is tested before reading, so the lines after quit stay unread in the stream. The flag is
  // not reset: another run() on the same driver returns at once.
  while (!quit_ && std::getline(in, line)) {
    // Carriage returns count as blanks, so an empty line with a Windows line ending is skipped. A
    // comment may be indented, as the first character that is not blank decides.
    const auto start = line.find_first_not_of(" \t\r");
    if (start == std::string::npos || line[start] == '#') continue;
    // Flushed after each answer so that a program driving this through a pipe can read it before
    // sending its next command.
    out << execute(line) << '\n' << std::flush;
  }
  // Failed commands do not affect the status; they show only in their answers.
  return 0;
}

int Driver::runSource(const std::string& source, std::ostream& out) {
  // A script file that is itself named "-" has to be given as "./-".
  if (source == "-") return run(std::cin, out);
  std::ifstream file(source);
  if (!file) {
    log::errorf("cannot read the driver script {}", source);
    return 2;
  }
  return run(file, out);
}

}  // namespace ff::automation
