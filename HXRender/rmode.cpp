// rmode.cpp -- the render device's current video mode.
#include "HXRender/rmode.h"

namespace {
const RenderVideoMode_t* g_pCurrentVideoMode = nullptr;
}  // namespace

const RenderVideoMode_t* RenderGetVideoMode() { return g_pCurrentVideoMode; }
void RenderSetCurrentVideoMode(const RenderVideoMode_t* mode) { g_pCurrentVideoMode = mode; }
