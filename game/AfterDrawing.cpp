// AfterDrawing.cpp -- the frame's after-drawing callback.
#include "game/AfterDrawing.h"

namespace {
// Holds one function pointer that the setter replaces, the getter returns and the runner calls
// unless it is null.
AfterDrawingCallback_t g_pfnCallback = nullptr;
}  // namespace

void AppSetAfterDrawCallback(AfterDrawingCallback_t callback) { g_pfnCallback = callback; }
AfterDrawingCallback_t AppGetAfterDrawCallback() { return g_pfnCallback; }

void AppRunAfterDrawing() {
  if (g_pfnCallback) g_pfnCallback();
}
