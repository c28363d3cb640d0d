#pragma once
// How hard an audio hit plays: the level a burst reached, over the noise
// floor of its input, on the MIDI velocity scale. The hit detector and the
// outlets that send its hits share this one curve.

// Hit level that maps to full velocity: the default pre-gain of 500 % turns
// a full-scale peak (1.0) into 5.0.
constexpr double HIT_LEVEL_FULL_SCALE = 5.0;

// The velocity of a hit level over a floor: 1..127, or 0 for no hit.
int HitVelocity(float hitLevel, double noiseFloor);
