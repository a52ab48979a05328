// rshaders.h -- the built-in vertex declarations and shaders, and the shader-constant shadow copies.
#pragma once

// Forgets the constant shadow copies, so the next uploads reach the device in full.
void RenderResetShaderConstants();
// The built-in declarations and shaders, once by RenderInit.
void RenderCreateBuiltinShaders();
// The built-in pixel shaders that depend on the shading path, at every later device creation.
void RenderCreatePathPixelShaders();
// Forgets the current declaration and shaders after a device re-creation.
void RenderForgetShaderBindings();
