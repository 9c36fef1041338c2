#include "widgets/effrota.hpp"

#include "engine/GameObject.hpp"

#include <cmath>

namespace ff {

void effrota::update(double deltaSeconds) {
  auto& rotation = gameObject().transform().rotation;
  // Kept within one turn so that hours of spinning lose no float precision.
  rotation = static_cast<float>(std::fmod(rotation + kDegreesPerSecond * deltaSeconds, 360.0));
}

}  // namespace ff
