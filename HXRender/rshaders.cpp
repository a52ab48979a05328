// rshaders.cpp -- the built-in shader set (none is built yet) and the constant shadow copies.
#include "HXRender/rshaders.h"

void RenderResetShaderConstants() {}
void RenderCreateBuiltinShaders() {}
void RenderCreatePathPixelShaders() {}
void RenderForgetShaderBindings() {}
