#include "app/GraphicQuality.hpp"

#include "engine/Engine.hpp"
#include "models/Config.hpp"

namespace ff {

void GraphicQuality::follow(engine::Engine& engine) {
  // One look-up a frame, before drawing: cheaper than telling the engine from every writer.
  engine.frames().addHook(engine::FramePhase::Update, "graphics quality", [&engine] {
    const float quality = engine.prefs().getFloat(Config::GRAPIC_QUALITY, 1);
    engine.setScaleQuality(quality < kSmoothFrom ? engine::ScaleQuality::Nearest : engine::ScaleQuality::Linear);
  });
}

}  // namespace ff
