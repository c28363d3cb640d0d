#pragma once
// What a sample value may be once it is in the bank or leaves the mixer:
// finite and within full scale. A damaged float wave file can hold NaN, an
// infinity or a value near the float limit; one such value would otherwise
// reach the output, and a converter spreads a NaN over its whole filter
// length. The rule is the plain conservative one: a value that is not a
// number or infinite becomes silence, a finite value beyond full scale is
// held at full scale.

#include <cstdint>

namespace SampleValues {

constexpr float FULL_SCALE = 1.0f;

// Bounds `count` values in place; how many it had to change.
int64_t Bound(float* values, int64_t count);

}  // namespace SampleValues
