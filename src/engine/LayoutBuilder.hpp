#pragma once

#include "engine/JsonValue.hpp"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ff::engine {

class ComponentRegistry;
class GameObject;
class Resources;
class Scene;

// Builds objects from layouts (a scene file: {"objects": [NODE...]}) and templates (a file
// holding one NODE). The format is described in docs/layouts.md. Everything is checked before
// any controller sees the objects: unknown keys and components, settings of the wrong type, and
// every controller ref (all problems of a file are reported together). Only then are the new
// objects activated, so onEnable and start find every ref bound.
class LayoutBuilder {
 public:
  LayoutBuilder(const ComponentRegistry& components, Resources& resources);

  // Parses a layout file; throws LayoutError naming the file.
  static std::shared_ptr<const JsonValue> parseFile(const std::filesystem::path& file);
  // Builds every root object of a parsed layout into `scene`.
  void buildLayout(Scene& scene, const std::shared_ptr<const JsonValue>& layout,
                   std::string_view file);
  // Builds the template at `path` ("Prefabs/x") under `parent`, or as a root of `scene`.
  GameObject& buildTemplate(Scene& scene, std::string_view path, GameObject* parent);

 private:
  GameObject& buildNode(Scene& scene, GameObject* parent,
                        const std::shared_ptr<const JsonValue>& document, const JsonValue& node,
                        std::string_view file, std::vector<std::string>& templateStack);
  void applyNode(GameObject& object, const std::shared_ptr<const JsonValue>& document,
                 const JsonValue& node, std::string_view file,
                 std::vector<std::string>& templateStack);
  void finish(Scene& scene, const std::vector<GameObject*>& built, std::string_view file);

  const ComponentRegistry& components_;
  Resources& resources_;
};

}  // namespace ff::engine
