/*
 * Turns scene objects into JSON text, appended piece by piece to one string that the caller owns.
 * Each node first gathers what its components report into a single facts record, writes the parts
 * that are set, then recurses into its children. The text lookup uses the same gathering step, so
 * it agrees with the dump's "text".
 */
#include "automation/TreeDump.hpp"

#include "engine/GameObject.hpp"
#include "text/JsonString.hpp"
#include "engine/NodeFacts.hpp"
#include "engine/Scene.hpp"

#include <fmt/format.h>

namespace ff::automation {
namespace {

// Components describe themselves into one shared record in index order, so their order can matter
// when two report the same fact.
engine::NodeFacts factsOf(const engine::GameObject& object) {
  engine::NodeFacts facts;
  for (std::size_t i = 0; i < object.componentCount(); ++i) object.component(i).describe(facts);
  return facts;
}

// Values come from 32-bit floats: printed as the shortest text that reads back as that float.
std::string number(double value) { return fmt::format("{}", static_cast<float>(value)); }

}  // namespace

void TreeDump::appendNode(std::string& out, const engine::GameObject& object) {
  out += "{\"name\":";
  text::appendJsonString(out, object.name());
  out += object.activeSelf() ? ",\"active\":true" : ",\"active\":false";
  out += object.activeInHierarchy() ? ",\"visible\":true" : ",\"visible\":false";
  const engine::NodeFacts facts = factsOf(object);
  if (facts.text) {
    out += ",\"text\":";
    text::appendJsonString(out, *facts.text);
  }
  if (facts.sprite) {
    out += ",\"sprite\":";
    text::appendJsonString(out, *facts.sprite);
  }
  // The float cast in number() matters here: 0.1f widened to double is 0.10000000149..., yet it
  // prints as 0.1.
  if (facts.value) out += ",\"value\":" + number(*facts.value);
  if (facts.max) out += ",\"max\":" + number(*facts.max);
  if (facts.interactable) out += *facts.interactable ? ",\"interactable\":true" : ",\"interactable\":false";
  if (facts.options) {
    out += ",\"options\":[";
    for (std::size_t i = 0; i < facts.options->size(); ++i) {
      if (i) out += ',';
      text::appendJsonString(out, (*facts.options)[i]);
    }
    out += ']';
  }
  // A leaf gets no "children" key at all, not an empty list.
  if (object.childCount() > 0) {
    out += ",\"children\":[";
    for (std::size_t i = 0; i < object.childCount(); ++i) {
      if (i) out += ',';
      appendNode(out, object.child(i));
    }
    out += ']';
  }
  out += '}';
}

void TreeDump::appendRoots(std::string& out, const engine::Scene& scene) {
  out += '[';
  for (std::size_t i = 0; i < scene.rootCount(); ++i) {
    if (i) out += ',';
    appendNode(out, scene.root(i));
  }
  out += ']';
}

std::optional<std::string> TreeDump::textOf(const engine::GameObject& object) {
  return factsOf(object).text;
}

}  // namespace ff::automation
