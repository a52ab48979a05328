// PerlinNoise.h -- gradient noise in two and three dimensions over shared 256-entry tables.
//
// The tables (a permutation and 1D, 2D and 3D gradients, each stored twice over so indices up to
// 511 need no wrap) are built by PerlinNoiseInitTables from the noise's own generator, whose
// state starts at 1: the first build of a process is always the same, and every later build
// continues the state and so gives new tables. Level scripts and effects depend on the exact
// values, so the arithmetic follows the classic algorithm step by step in single precision.
#pragma once
#include <cstdint>

#include "platform/d3dx/D3DXMath.h"

extern "C" void PerlinNoiseInitTables();

// Seeds the C runtime's generator with the value and rebuilds the tables (which keep drawing
// from the noise's own state).
void PerlinNoiseReseed(uint32_t seed);

// Noise at a point, clamped to [-0.5, 0.5]; 0 at every integer point.
float PerlinNoise2(float x, float y);
float PerlinNoise3(float x, float y, float z);
inline float PerlinNoise3(const D3DXVECTOR3& p) { return PerlinNoise3(p.x, p.y, p.z); }

// The noise generator's own state (tests rewind it to see a first build again).
uint32_t PerlinNoiseGetState();
void PerlinNoiseSetState(uint32_t state);
