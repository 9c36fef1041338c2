#pragma once

namespace ff::engine {

// How pictures are filtered when they are drawn larger, smaller or turned: the nearest pixel
// (blocky, cheapest) or a blend of the neighbouring ones (smooth).
enum class ScaleQuality { Nearest, Linear };

}  // namespace ff::engine
