// LandEffectArgs.h -- the readers of a level command's randomised arguments and the angle and
// rotation helpers the land effects share; every draw comes from the generator's LandRandom.
//
// Each reader takes consecutive arguments i, i+1, ... (counted from 0). A spread below 1.1920929e-7
// gives the base value and does not advance the generator. Main thread only.
#pragma once
#include <cstdint>

class ConArgs_c;

// A draw in [low, high] from LandRandom (high itself, without a draw, when they nearly meet).
float LandRandomFloat(float low, float high);
// |a| truncated to a tenth of a degree, reduced by whole turns into [0, 360); 0 for a value that is
// not finite (or whose tenths are not).
float LandAngleNormalize(float degrees);
// LandAngleNormalize (argument i + a draw in [-argument i+1, +argument i+1]).
float LandRandomAngle(const ConArgs_c& args, int i);
// (argument i + a draw within argument i+1, argument i+2 + a draw within argument i+3), the first
// drawn first.
void LandRandomPair(const ConArgs_c& args, int i, float* first, float* second);
// As LandRandomPair; with the flag the height offset 1024 is added to the first value.
void LandRandomPairHeight(const ConArgs_c& args, int i, bool addHeightOffset, float* first, float* second);

struct LandPoint_t {
  float x, z;
};
// Cell (x, z) turned by the angle (degrees) about the centre through the engine's sine table; the
// cell unchanged for an angle of exactly 0.
LandPoint_t LandRotatePoint(float degrees, int32_t x, int32_t z, int32_t cx, int32_t cz);

// The height offset of the generator's stored heights.
constexpr float kLandHeightOffset = 1024.0f;
