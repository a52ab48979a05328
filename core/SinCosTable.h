// SinCosTable.h -- the engine's 4096-entry sine table: one full turn in 4096 steps.
//
// Angles are kept in units of 65536 per turn; sine = g_fSinTable[(angle >> 4) & 4095] and
// cosine = g_fSinTable[((angle + 16384) >> 4) & 4095]. The table is filled once at start-up
// by the sine-table module.
#pragma once

constexpr int kSinTableSize = 4096;

extern float g_fSinTable[kSinTableSize];

// Fills g_fSinTable: entry i = sin(i * pi / 2048), the angle formed in single precision as
// (i * 16) * pi * (1 / 32768) and its sine taken in double precision.
extern "C" void SinCosTableInit();
