#include "engine/CanvasGroup.hpp"
#include "engine/GameObject.hpp"
#include "engine/Image.hpp"
#include "engine/InputField.hpp"
#include "engine/Renderer.hpp"
#include "engine/Scene.hpp"
#include "engine/ScreenSpace.hpp"

namespace ff::engine {
namespace {

void drawObject(const GameObject& object, const Placement& parent, float parentAlpha,
                float parentRotation, Renderer& renderer) {
  if (!object.activeInHierarchy()) return;
  const Placement here = ScreenSpace::child(parent, object.transform());
  float alpha = parentAlpha;
  if (const auto* group = object.getComponent<CanvasGroup>()) alpha *= group->alpha();
  const float rotation = parentRotation + object.transform().rotation;
  const Rect rect = ScreenSpace::rect(here, object.transform());
  if (const auto* image = object.getComponent<Image>()) {
    renderer.image({&object, rect, rotation, image->sprite(), image->color(), alpha});
  }
  if (const auto* text = object.getComponent<Text>()) {
    renderer.text({&object, rect, text->runs(), text->fontSize(), text->align(), alpha});
  }
  if (const auto* field = object.getComponent<InputField>(); field && !object.getComponent<Text>()) {
    const bool empty = field->text().empty();
    renderer.text({&object, rect,
                   {TextRun{empty ? field->placeholder() : field->displayText(),
                            empty ? Color{0.5f, 0.5f, 0.5f, 1} : Color{0.169f, 0.176f, 0.259f, 1}}},
                   32, TextAlign::Left, alpha});
  }
  for (std::size_t i = 0; i < object.childCount(); ++i) {
    drawObject(object.child(i), here, alpha, rotation, renderer);
  }
}

}  // namespace

void SceneRenderer::draw(const Scene& scene, Renderer& renderer) {
  renderer.begin();
  for (std::size_t i = 0; i < scene.rootCount(); ++i) {
    drawObject(scene.root(i), Placement{}, 1, 0, renderer);
  }
  renderer.end();
}

}  // namespace ff::engine
