// ObjectOutline.h -- the look of the outline drawn round a highlighted object: its colour and
// three values (the game sets a grey with 0.01, 0.01 and 2.5 at its start).
//
// Process-wide, main thread only.
#pragma once
#include <cstdint>

struct ObjectOutlineParams_t {
  uint32_t m_uColour = 0;
  float m_afValues[3] = {};
};

void SetObjectOutlineParams(uint32_t colour, float a, float b, float c);
const ObjectOutlineParams_t& GetObjectOutlineParams();
