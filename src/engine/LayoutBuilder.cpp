/*
 * Turns parsed JSON nodes into game objects in a scene in three steps: build the tree, bind the
 * refs, activate. The two public build methods drive these steps, while buildNode creates an
 * object and applyNode fills it, calling buildNode again for each child. The parsed document
 * travels along as a shared pointer because settings and refs point into it. If building or
 * binding throws, the objects added by the call are discarded before the exception goes on.
 */
#include "engine/LayoutBuilder.hpp"

#include "engine/ComponentRegistry.hpp"
#include "engine/GameObject.hpp"
#include "engine/LayoutError.hpp"
#include "engine/RefBinder.hpp"
#include "engine/Resources.hpp"
#include "engine/Scene.hpp"
#include "engine/Settings.hpp"

#include <algorithm>
#include <array>
#include <fmt/format.h>

namespace ff::engine {
namespace {

// Must list each key that buildNode and applyNode read, since applyNode rejects a node holding a
// key that is not here.
constexpr std::array<std::string_view, 10> kNodeKeys{
    "name", "tag", "active", "position", "size", "scale", "rotation", "components", "children", "template"};

[[noreturn]] void fail(std::string_view where, std::string_view text) {
  throw LayoutError(fmt::format("{}: {}", where, text));
}

// Reads a list of minCount to maxCount numbers. A bare number also passes when minCount is 1, so
// "scale": 2 works but "position": 2 fails.
std::vector<float> numbers(const JsonValue& value, std::string_view where, std::string_view key,
                           std::size_t minCount, std::size_t maxCount) {
  std::vector<float> out;
  if (value.isNumber() && minCount == 1) return {static_cast<float>(value.asNumber())};
  if (value.kind() == JsonValue::Kind::Array) {
    for (const JsonValue& item : value.asArray()) {
      // Stopping early leaves fewer numbers than list items, which the size check below refuses:
      // [1, "a", 3] stops with one number against three items.
      if (!item.isNumber()) break;
      out.push_back(static_cast<float>(item.asNumber()));
    }
    if (out.size() == value.asArray().size() && out.size() >= minCount && out.size() <= maxCount) {
      return out;
    }
  }
  fail(where, fmt::format("\"{}\" expects {} to {} numbers", key, minCount, maxCount));
}

}  // namespace

LayoutBuilder::LayoutBuilder(const ComponentRegistry& components, Resources& resources)
    : components_(components), resources_(resources) {}

std::shared_ptr<const JsonValue> LayoutBuilder::parseFile(const std::filesystem::path& file) {
  auto text = Resources::readFile(file);
  if (!text) throw LayoutError(fmt::format("{}: cannot read the layout", file.string()));
  try {
    return std::make_shared<const JsonValue>(JsonValue::parse(*text));
  } catch (const JsonError& e) {
    // The parser's message does not know the file, so its name is put in front; callers get a
    // LayoutError for unreadable and malformed files alike.
    throw LayoutError(fmt::format("{}: {}", file.string(), e.what()));
  }
}

// Fills an object from one node. When a node uses a template, this runs on the same object for the
// template's node and then for the using node: values given there override, absent ones keep what
// the template set, and components and children are added to those already present.
void LayoutBuilder::applyNode(GameObject& object, const std::shared_ptr<const JsonValue>& document,
                              const JsonValue& node, std::string_view file,
                              std::vector<std::string>& templateStack) {
  const std::string where = fmt::format("{}: object {}", file, object.path());
  for (const auto& [key, value] : node.asObject()) {
    if (std::find(kNodeKeys.begin(), kNodeKeys.end(), key) == kNodeKeys.end()) {
      fail(where, fmt::format("unknown key \"{}\"", key));
    }
  }
  if (const JsonValue* tag = node.find("tag")) {
    if (tag->kind() != JsonValue::Kind::String) fail(where, "\"tag\" expects a text");
    object.setTag(tag->asString());
  }
  if (const JsonValue* active = node.find("active")) {
    if (active->kind() != JsonValue::Kind::Bool) fail(where, "\"active\" expects true or false");
    object.setActive(active->asBool());
  }
  Transform& t = object.transform();
  if (const JsonValue* v = node.find("position")) {
    auto n = numbers(*v, where, "position", 2, 3);
    t.position = {n[0], n[1], n.size() > 2 ? n[2] : 0};
  }
  if (const JsonValue* v = node.find("size")) {
    auto n = numbers(*v, where, "size", 2, 2);
    t.size = {n[0], n[1]};
  }
  if (const JsonValue* v = node.find("scale")) {
    auto n = numbers(*v, where, "scale", 1, 3);
    // One number scales x and y and leaves z at 1: 2 gives {2, 2, 1}, while [2, 3] gives {2, 3,
    // 1}.
    t.scale = n.size() == 1 ? Vec3{n[0], n[0], 1} : Vec3{n[0], n[1], n.size() > 2 ? n[2] : 1};
  }
  if (const JsonValue* v = node.find("rotation")) t.rotation = numbers(*v, where, "rotation", 1, 1)[0];

  if (const JsonValue* list = node.find("components")) {
    if (list->kind() != JsonValue::Kind::Array) fail(where, "\"components\" expects a list");
    for (const JsonValue& entry : list->asArray()) {
      const JsonValue* type = entry.find("type");
      if (type == nullptr || type->kind() != JsonValue::Kind::String) {
        fail(where, "every component needs a \"type\"");
      }
      std::shared_ptr<const JsonValue> refs;
      // This pointer aims at the refs entry but shares ownership of the whole document, so the
      // entry stays valid as long as a copy of the pointer is held. The settings below work the
      // same way.
      if (const JsonValue* r = entry.find("refs")) refs = std::shared_ptr<const JsonValue>(document, r);
      Settings settings(std::shared_ptr<const JsonValue>(document, &entry),
                        fmt::format("{}: {}", where, type->asString()));
      // Activation is deferred because the node's children are not built and its refs not bound
      // yet; syncSubtree comes after finish.
      object.addComponent(components_.build(type->asString(), std::move(settings), std::move(refs)),
                          Activation::Deferred);
    }
  }
  if (const JsonValue* list = node.find("children")) {
    if (list->kind() != JsonValue::Kind::Array) fail(where, "\"children\" expects a list");
    for (const JsonValue& child : list->asArray()) {
      buildNode(object.scene(), &object, document, child, file, templateStack);
    }
  }
}

// Creates one object with its subtree, below `parent` or as a root when that is null. For a node
// with a template, the template's node is built first and this node is then applied on top.
GameObject& LayoutBuilder::buildNode(Scene& scene, GameObject* parent,
                                     const std::shared_ptr<const JsonValue>& document,
                                     const JsonValue& node, std::string_view file,
                                     std::vector<std::string>& templateStack) {
  const std::string where = fmt::format("{}: below {}", file, parent ? parent->path() : "the scene");
  if (node.kind() != JsonValue::Kind::Object) fail(where, "an object entry must be a JSON object");
  const JsonValue* name = node.find("name");
  if (name && (name->kind() != JsonValue::Kind::String || name->asString().empty())) {
    fail(where, "\"name\" expects a non-empty text");
  }

  if (const JsonValue* templ = node.find("template")) {
    if (templ->kind() != JsonValue::Kind::String) fail(where, "\"template\" expects a path");
    const std::string& path = templ->asString();
    // The stack holds the templates being expanded right now. If A contains B and B names A, the
    // stack is [A, B] and the build fails here instead of recursing without end. Using A twice
    // side by side is fine, as it is popped in between.
    if (std::find(templateStack.begin(), templateStack.end(), path) != templateStack.end()) {
      fail(where, fmt::format("template \"{}\" includes itself", path));
    }
    std::shared_ptr<const JsonValue> body = resources_.loadTemplate(path);
    templateStack.push_back(path);
    // The template's body becomes the document for this subtree, so its settings share ownership
    // of that body, and error messages name the template's file.
    GameObject& object = buildNode(scene, parent, body, *body, path + ".json", templateStack);
    templateStack.pop_back();
    // A name is optional with a template, since the object already carries the one from the
    // template's node.
    if (name) object.setName(name->asString());
    applyNode(object, document, node, file, templateStack);
    return object;
  }

  if (name == nullptr) fail(where, "every object needs a \"name\"");
  GameObject& object = parent ? parent->addChild(name->asString()) : scene.createRoot(name->asString());
  applyNode(object, document, node, file, templateStack);
  return object;
}

// Needs the complete tree, because children are built after the components of their parent.
// Problems are gathered over all the roots before one exception reports them, one per line.
void LayoutBuilder::finish(Scene& scene, const std::vector<GameObject*>& built, std::string_view file) {
  std::vector<std::string> problems;
  for (GameObject* root : built) {
    auto found = RefBinder::bindSubtree(*root, file);
    problems.insert(problems.end(), found.begin(), found.end());
  }
  if (!problems.empty()) throw LayoutError(fmt::format("{}", fmt::join(problems, "\n")));
  (void)scene;
}

void LayoutBuilder::buildLayout(Scene& scene, const std::shared_ptr<const JsonValue>& layout,
                                std::string_view file) {
  if (layout->kind() != JsonValue::Kind::Object) fail(file, "a layout is a JSON object");
  for (const auto& [key, value] : layout->asObject()) {
    if (key != "objects") fail(file, fmt::format("unknown key \"{}\"", key));
  }
  const JsonValue* objects = layout->find("objects");
  if (objects == nullptr || objects->kind() != JsonValue::Kind::Array) {
    fail(file, "a layout needs an \"objects\" list");
  }
  std::vector<GameObject*> built;
  // Roots that were there before lie below this index. With 2 before and 3 added, a failure
  // discards the roots at 4, 3 and 2; this relies on new roots going to the end.
  const std::size_t before = scene.rootCount();
  {
    Scene::BuildScope scope(scene);
    try {
      std::vector<std::string> stack;
      for (const JsonValue& node : objects->asArray()) {
        built.push_back(&buildNode(scene, nullptr, layout, node, file, stack));
      }
      finish(scene, built, file);
    } catch (...) {
      // Also the root whose build threw half way: nothing of a failed layout stays.
      while (scene.rootCount() > before) scene.discard(scene.root(scene.rootCount() - 1));
      throw;
    }
  }
  // Runs only when all roots are built and bound and the build scope has ended.
  for (GameObject* root : built) root->syncSubtree();
}

GameObject& LayoutBuilder::buildTemplate(Scene& scene, std::string_view path, GameObject* parent) {
  std::shared_ptr<const JsonValue> body = resources_.loadTemplate(path);
  const std::string file = std::string(path) + ".json";
  GameObject* object = nullptr;
  const std::size_t before = parent ? parent->childCount() : scene.rootCount();
  // Counting and picking the last entry use the same list, the parent's children or the scene's
  // roots, so a failure removes just what this call added.
  auto count = [&] { return parent ? parent->childCount() : scene.rootCount(); };
  auto last = [&]() -> GameObject& {
    return parent ? parent->child(parent->childCount() - 1) : scene.root(scene.rootCount() - 1);
  };
  {
    Scene::BuildScope scope(scene);
    // Starts with the path itself, because the body goes straight to buildNode without the push
    // done for nested templates. A template that names itself is thus caught at the first level.
    std::vector<std::string> stack{std::string(path)};
    try {
      object = &buildNode(scene, parent, body, *body, file, stack);
      finish(scene, {object}, file);
    } catch (...) {
      while (count() > before) scene.discard(last());
      throw;
    }
  }
  object->syncSubtree();
  return *object;
}

}  // namespace ff::engine
