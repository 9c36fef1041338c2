#pragma once

// The JSON codec in both directions: simdjson (On-Demand) reads, Writer writes, and each record's
// fields() list drives both. Code that only writes JSON includes json/Encode.hpp alone, which keeps
// simdjson out of its translation unit; code that only reads includes json/Decode.hpp.
#include "json/Decode.hpp"
#include "json/Encode.hpp"
