// ObjectOutline.cpp -- the outline's parameters.
#include "scene/ObjectOutline.h"

namespace {
// Holds the single set of outline parameters; the getter returns a reference to it, so later
// changes show through.
ObjectOutlineParams_t g_Params;
}  // namespace

void SetObjectOutlineParams(uint32_t colour, float a, float b, float c) {
  g_Params.m_uColour = colour;
  g_Params.m_afValues[0] = a;
  g_Params.m_afValues[1] = b;
  g_Params.m_afValues[2] = c;
}

const ObjectOutlineParams_t& GetObjectOutlineParams() { return g_Params; }
