// rshaders_builtin.h -- the token streams of the built-in vertex and pixel shaders, by table index.
//
// The streams are made at build time from the GLSL sources in HXRender/Shaders (spGeneric.lst).
// Vertex shaders are indexed 1-28, pixel shaders 1-30; index 0 (and pixel index 31) is empty. A
// pixel shader whose iMinPath is above 0 exists only from that shading path on.
#pragma once
#include <cstdint>

struct RenderBuiltinShader_t {
  const uint32_t* pTokens;  // null for an empty index
  const uint32_t* pLength;  // the stream's length in dwords
  const char* pName;
  int32_t iMinPath;
};

constexpr int RENDER_BUILTIN_VERTEX_SHADERS = 29;
constexpr int RENDER_BUILTIN_PIXEL_SHADERS = 32;

extern const RenderBuiltinShader_t g_aRenderBuiltinVertexShaders[RENDER_BUILTIN_VERTEX_SHADERS];
extern const RenderBuiltinShader_t g_aRenderBuiltinPixelShaders[RENDER_BUILTIN_PIXEL_SHADERS];
