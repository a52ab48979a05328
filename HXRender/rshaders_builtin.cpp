// rshaders_builtin.cpp -- the built-in vertex formats and shaders: their token streams in table
// order, their creation at start-up and after every mode change, and binding them by index.
#include "HXRender/rshaders_builtin.h"

#include "HXRender/ShadingPath.h"
#include "HXRender/Shaders/spGeneric.h"
#include "HXRender/rshaders_local.h"

// Lists the built-in shaders and turns the lists into live objects that are found by index. Two
// constant tables describe the token streams, and two tables of the same sizes hold the objects
// made from them. RenderCreateBuiltinShaders fills both live tables; RenderCreatePathPixelShaders
// then replaces just the pixel shaders that depend on the shading path, and can be run alone after
// the path changes. The lookups and binds read the live tables, where null marks an entry that is
// empty or not available on the current path.
#define RENDER_BUILTIN(name, path) \
  { name, &name##Length, #name, path }

// The position of an entry is the index callers bind by, so inserting one in the middle renumbers
// all that follow. RENDER_BUILTIN needs a variable called name##Length beside each stream; it
// stores the address, and the value is read when the shader is created. The path number is not
// consulted for vertex shaders.
const RenderBuiltinShader_t g_aRenderBuiltinVertexShaders[RENDER_BUILTIN_VERTEX_SHADERS] = {
    {nullptr, nullptr, nullptr, 0},
    RENDER_BUILTIN(g_vsParticles, 0),            // 1
    RENDER_BUILTIN(g_vsPointSprites, 0),         // 2
    RENDER_BUILTIN(g_vsWater, 0),                // 3
    RENDER_BUILTIN(g_vsTransformTex, 0),         // 4
    RENDER_BUILTIN(g_vsWaterFog4, 0),            // 5
    RENDER_BUILTIN(g_vsWaterRefr, 0),            // 6
    RENDER_BUILTIN(g_vsTransformColorTex, 0),    // 7
    RENDER_BUILTIN(g_vsMeshStatic, 0),           // 8
    RENDER_BUILTIN(g_vsMeshStaticColor, 0),      // 9
    RENDER_BUILTIN(g_vsMeshPacked, 0),           // 10
    RENDER_BUILTIN(g_vsScreen2D, 0),             // 11
    RENDER_BUILTIN(g_vsWaterRefr2, 0),           // 12
    RENDER_BUILTIN(g_vsWaterBump, 0),            // 13
    RENDER_BUILTIN(g_vsWaterBumpBX2, 0),         // 14
    RENDER_BUILTIN(g_vsWaterFoam, 0),            // 15
    RENDER_BUILTIN(g_vsLandscapePlain, 0),       // 16
    RENDER_BUILTIN(g_vsLandscapeShadow, 0),      // 17
    RENDER_BUILTIN(g_vsZoomBlur, 0),             // 18
    RENDER_BUILTIN(g_vsLandscapeFog, 0),         // 19
    RENDER_BUILTIN(g_vsLandscapeFogShadow, 0),   // 20
    RENDER_BUILTIN(g_vsLandDepth, 0),            // 21
    RENDER_BUILTIN(g_vsWaterDepth, 0),           // 22
    RENDER_BUILTIN(g_vsTileMapFog, 0),           // 23
    RENDER_BUILTIN(g_vsWaterDeep, 0),            // 24
    RENDER_BUILTIN(g_vsScreenQuad, 0),           // 25
    RENDER_BUILTIN(g_vsLandscapeFog2, 0),        // 26
    RENDER_BUILTIN(g_vsLandscapeFog2Shadow, 0),  // 27
    RENDER_BUILTIN(g_vsDeepLand, 0),             // 28
};

// The last value is the lowest shading path that gets the shader. 0 means it is made once and
// kept; a higher value means it is remade by RenderCreatePathPixelShaders. Entry 8 needs path 1,
// so it is null on path 0 and present on paths 1 and 2. Entries 0 and 31 have no stream and stay
// null.
const RenderBuiltinShader_t g_aRenderBuiltinPixelShaders[RENDER_BUILTIN_PIXEL_SHADERS] = {
    {nullptr, nullptr, nullptr, 0},
    RENDER_BUILTIN(g_psBloom, 0),                        // 1
    RENDER_BUILTIN(g_psBlur, 0),                         // 2
    RENDER_BUILTIN(g_psConstC7, 0),                      // 3
    RENDER_BUILTIN(g_psTexture, 0),                      // 4
    RENDER_BUILTIN(g_psMinimap, 0),                      // 5
    RENDER_BUILTIN(g_psWarfogMinimap, 0),                // 6
    RENDER_BUILTIN(g_psWater, 0),                        // 7
    RENDER_BUILTIN(g_psWaterBump2, 1),                   // 8
    RENDER_BUILTIN(g_psWaterBump, 0),                    // 9
    RENDER_BUILTIN(g_psWaterBumpBX2, 0),                 // 10
    RENDER_BUILTIN(g_psWaterRefr, 0),                    // 11
    RENDER_BUILTIN(g_psYUV2RGB, 0),                      // 12
    RENDER_BUILTIN(g_psZoomBlur, 0),                     // 13
    RENDER_BUILTIN(g_psTileMapFog, 0),                   // 14
    RENDER_BUILTIN(g_psTileMapFogShadow, 2),             // 15
    RENDER_BUILTIN(g_psTileMapFogShadowParams, 2),       // 16
    RENDER_BUILTIN(g_psShadowedTexture, 2),              // 17
    RENDER_BUILTIN(g_psShadowedTextureFiltered, 2),      // 18
    RENDER_BUILTIN(g_psRenderDepth, 2),                  // 19
    RENDER_BUILTIN(g_psSceneDepth, 2),                   // 20
    RENDER_BUILTIN(g_psSceneDepthSub, 2),                // 21
    RENDER_BUILTIN(g_psRenderDepthSub, 2),               // 22
    RENDER_BUILTIN(g_psTileMapFogDepth, 2),              // 23
    RENDER_BUILTIN(g_psTileMapFogDepthShadow, 2),        // 24
    RENDER_BUILTIN(g_psTileMapFogDepthShadowParams, 2),  // 25
    RENDER_BUILTIN(g_psClearDepth, 2),                   // 26
    RENDER_BUILTIN(g_psLightning, 0),                    // 27
    RENDER_BUILTIN(g_psColorCorrection, 0),              // 28
    RENDER_BUILTIN(g_psWaterDeep, 2),                    // 29
    RENDER_BUILTIN(g_psDeepLand, 2),                     // 30
    {nullptr, nullptr, nullptr, 0},
};

// Each non-null entry holds the reference its create call returned. A shader's destructor also
// clears any entry that still points at it, so these tables do not keep a dangling pointer.
RenderVertexShader_c* g_apRenderBuiltinVertexShaders[RENDER_BUILTIN_VERTEX_SHADERS] = {};
RenderPixelShader_c* g_apRenderBuiltinPixelShaders[RENDER_BUILTIN_PIXEL_SHADERS] = {};

namespace {

// Empties the entry before giving up its reference, so the table never shows a shader that is
// being destroyed. If that shader was bound, its destructor also clears the current binding, and
// the next Bind reaches the device.
template <typename Shader_t, int N>
void ReleaseEntry(Shader_t* (&table)[N], int index) {
  Shader_t* shader = table[index];
  table[index] = nullptr;
  RenderObjectRelease(shader);
}

}  // namespace

void RenderCreateBuiltinShaders() {
  RenderCreateBuiltinFormats();
  for (int i = 0; i < RENDER_BUILTIN_VERTEX_SHADERS; ++i) {
    ReleaseEntry(g_apRenderBuiltinVertexShaders, i);
    const RenderBuiltinShader_t& s = g_aRenderBuiltinVertexShaders[i];
    // No copy is made: the object reads the stream in place, and reads it again whenever its
    // device shader is rebuilt, so the stream must outlive it.
    if (s.pTokens)
      g_apRenderBuiltinVertexShaders[i] = RenderCreateVertexShader(s.pTokens, false, 0, s.pName, *s.pLength);
  }
  for (int i = 0; i < RENDER_BUILTIN_PIXEL_SHADERS; ++i) {
    ReleaseEntry(g_apRenderBuiltinPixelShaders, i);
    const RenderBuiltinShader_t& s = g_aRenderBuiltinPixelShaders[i];
    // Path-dependent entries are only emptied in this loop; the call after it fills them.
    if (s.pTokens && s.iMinPath == 0)
      g_apRenderBuiltinPixelShaders[i] = RenderCreatePixelShader(s.pTokens, false, 0, s.pName, *s.pLength);
  }
  // Has to follow the loop, which releases every pixel shader entry, including the ones made here.
  RenderCreatePathPixelShaders();
}

// The shading path must already be set when this runs, as it is read once at the top.
void RenderCreatePathPixelShaders() {
  const int path = RenderGetShadingPath();
  for (int i = 0; i < RENDER_BUILTIN_PIXEL_SHADERS; ++i) {
    const RenderBuiltinShader_t& s = g_aRenderBuiltinPixelShaders[i];
    // Shaders with path 0 keep their objects, so pointers to them stay valid across a mode change.
    if (!s.pTokens || s.iMinPath == 0) continue;
    // Released even when the new path is too low. Going from path 2 to path 1 remakes entry 8 and
    // leaves 15 to 26, 29 and 30 null.
    ReleaseEntry(g_apRenderBuiltinPixelShaders, i);
    if (path >= s.iMinPath)
      g_apRenderBuiltinPixelShaders[i] = RenderCreatePixelShader(s.pTokens, false, 0, s.pName, *s.pLength);
  }
}

RenderVertexShader_c* RenderGetBuiltinVertexShader(int index) {
  return index >= 0 && index < RENDER_BUILTIN_VERTEX_SHADERS ? g_apRenderBuiltinVertexShaders[index]
                                                             : nullptr;
}

RenderPixelShader_c* RenderGetBuiltinPixelShader(int index) {
  return index >= 0 && index < RENDER_BUILTIN_PIXEL_SHADERS ? g_apRenderBuiltinPixelShaders[index] : nullptr;
}

// When the lookup gives null, the shader bound before stays current. Bind itself skips the device
// call if the shader is already current.
void RenderBindBuiltinVertexShader(int index) {
  if (RenderVertexShader_c* shader = RenderGetBuiltinVertexShader(index)) shader->Bind();
}

// A path-dependent index can do nothing on a low path, so a caller that needs the shader should
// first check RenderGetBuiltinPixelShader for null.
void RenderBindBuiltinPixelShader(int index) {
  if (RenderPixelShader_c* shader = RenderGetBuiltinPixelShader(index)) shader->Bind();
}
