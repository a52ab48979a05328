// rshaders_local.h -- the shader module's own state, shared by its files: what is bound now and
// the built-in tables.
#pragma once
#include "HXRender/rshaders.h"
#include "HXRender/rshaders_builtin.h"

extern RenderVertexShader_c* g_pRenderCurrentVertexShader;
extern RenderPixelShader_c* g_pRenderCurrentPixelShader;
extern RenderFormatDeclaration_c* g_pRenderCurrentDeclaration;
extern int g_iRenderCurrentFormat;

extern RenderFormatDeclaration_c* g_apRenderBuiltinFormats[RENDER_BUILTIN_FORMATS];
extern RenderVertexShader_c* g_apRenderBuiltinVertexShaders[RENDER_BUILTIN_VERTEX_SHADERS];
extern RenderPixelShader_c* g_apRenderBuiltinPixelShaders[RENDER_BUILTIN_PIXEL_SHADERS];

// Creates the built-in vertex formats 0-16 (11 stays empty).
void RenderCreateBuiltinFormats();
