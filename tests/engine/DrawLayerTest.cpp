#include "EngineFixture.hpp"
#include "engine/DrawLayer.hpp"
#include "engine/Renderer.hpp"
#include "engine/Scene.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace ff::engine {
namespace {

// Records the names of the objects whose pictures are drawn, in drawing order.
class Recorder final : public Renderer {
 public:
  void image(const ImageDraw& draw) override { drawn.push_back(draw.object->name()); }
  void text(const TextDraw&) override {}
  std::vector<std::string> drawn;
};

// Two plots side by side, each with an icon at the point (40, 0), which the second plot and its
// crop cover too. The first plot's icon has a layer of order 10 with a layer of its own inside,
// the second's one of order 5; "Ghost" is a layer that takes no clicks, and "Flat" names an order
// without overriding the sorting.
constexpr std::string_view kPlots = R"({"objects": [
  {"name": "Plot1", "position": [-50, 0], "size": [100, 100], "components": [{"type": "Image"}], "children": [
    {"name": "Icon1", "position": [90, 0], "size": [40, 40],
     "components": [{"type": "Image"}, {"type": "DrawLayer", "sortingLayer": "Default", "sortingOrder": 10}], "children": [
      {"name": "Badge", "size": [10, 10], "components": [{"type": "Image"}, {"type": "DrawLayer", "sortingOrder": -3}]}]}
  ]},
  {"name": "Plot2", "position": [50, 0], "size": [100, 100], "components": [{"type": "Image"}], "children": [
    {"name": "Icon2", "position": [-10, 0], "size": [40, 40],
     "components": [{"type": "Image"}, {"type": "DrawLayer", "sortingOrder": 5}]},
    {"name": "Crop", "position": [-10, 0], "size": [60, 60], "components": [{"type": "Image"}]}
  ]},
  {"name": "Ghost", "position": [40, 0], "size": [40, 40],
   "components": [{"type": "Image"}, {"type": "DrawLayer", "sortingOrder": 99, "receivesClicks": false}]},
  {"name": "Flat", "position": [40, 0], "size": [40, 40],
   "components": [{"type": "Image"}, {"type": "DrawLayer", "overrideSorting": false, "sortingOrder": 50}]}
]})";

std::string sceneName() { return "Layers" + std::to_string(::getpid()); }
std::filesystem::path sceneFile() { return std::filesystem::temp_directory_path() / (sceneName() + ".json"); }

TEST(DrawLayerTest, LayersDrawAfterTheSceneByOrderAndThePointerFindsThemInTheSameOrder) {
  std::ofstream(sceneFile()) << kPlots;
  EngineOptions options = testing::memoryOptions({sceneName()});
  options.layouts = std::filesystem::temp_directory_path();
  Engine engine(options);
  ASSERT_TRUE(engine.scenes().loadNow(sceneName()));
  std::filesystem::remove(sceneFile());
  Scene& scene = *engine.activeScene();

  Recorder recorder;
  SceneRenderer::draw(scene, recorder);
  EXPECT_EQ(recorder.drawn,
            (std::vector<std::string>{"Plot1", "Plot2", "Crop", "Flat", "Icon2", "Icon1", "Ghost", "Badge"}));

  // Front to back at the icons' point: hide what the pointer finds, then ask again. The layer
  // that takes no clicks is never found, though it is drawn in front.
  std::vector<std::string> found;
  while (GameObject* hit = engine.input().hitTest({40, 0})) {
    found.push_back(hit->name());
    hit->setActive(false);
  }
  EXPECT_EQ(found, (std::vector<std::string>{"Badge", "Icon1", "Icon2", "Flat", "Crop", "Plot2"}));
}

}  // namespace
}  // namespace ff::engine
