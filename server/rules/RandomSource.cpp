/*
 * Draws from libsodium's randombytes_uniform, which avoids the bias of a plain remainder.
 */
#include "rules/RandomSource.hpp"

#include <sodium.h>

namespace ff::server {

std::uint32_t SystemRandom::below(std::uint32_t bound) { return randombytes_uniform(bound); }

}  // namespace ff::server
