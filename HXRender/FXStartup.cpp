// FXStartup.cpp -- the material system's start and stop, and its global textures.
#include "HXRender/FXStartup.h"

#include <vector>

#include "HXRender/FXAnimation.h"
#include "HXRender/FXGlobals.h"
#include "HXRender/FXMaterialBlocks.h"
#include "HXRender/FXMaterialNames.h"
#include "HXRender/FXPatch.h"
#include "HXRender/FXShaderTables.h"
#include "HXRender/rmode_textures.h"

namespace {

constexpr int kLookupWidth = 2048;
constexpr int kNormalizationEdge = 64;
constexpr DWORD kLinearFilter = 3;

bool g_bStarted = false;
RenderTexture_c* g_pDefaultTexture = nullptr;
RenderTexture_c* g_pLookupTexture = nullptr;
RenderCubeMap_c* g_pNormalizationMap = nullptr;

void CreateGlobalTextures() {
  uint32_t flat[4 * 4];
  for (uint32_t& texel : flat) texel = 0xFF8080FFu;  // alpha 255, the normal (0, 0, 1)
  g_pDefaultTexture = RenderCreateTexture(4, 4, D3DFMT_A8R8G8B8, flat, D3DPOOL_MANAGED, kLinearFilter, 1);
  // The 11 bits of an index: the low eight in red, the high three in the top bits of green.
  std::vector<uint32_t> lookup(kLookupWidth);
  for (uint32_t i = 0; i < kLookupWidth; ++i) {
    const uint32_t red = i & 255, green = (i >> 8) << 5;
    lookup[i] = (red << 16) | (green << 8);
  }
  g_pLookupTexture =
      RenderCreateTexture(kLookupWidth, 1, D3DFMT_A8R8G8B8, lookup.data(), D3DPOOL_MANAGED, kLinearFilter, 1);
  g_pNormalizationMap = RenderGetNormalizationMap(kNormalizationEdge);
}

}  // namespace

void FXInit() {
  FXRegisterPatchCommands();
  FXMaterialNamesClear();
  FXRegisterParamBlocks();
  CreateGlobalTextures();
  D3DXMATRIX identity;
  D3DXMatrixIdentity(&identity);
  FXSetViewMatrix(identity);
  FXSetProjectionMatrix(identity);
  FXSetViewProjMatrix(identity);
  FXBuildShaderTables();
  FXRegisterMaterialBlocks();
  FXAnimatedListClear();
  g_bStarted = true;
}

void FXShutdown() {
  // Definitions no patch file or mesh script consumed.
  FXDefinitionListClear();
  FXAnimatedListClear();
  FXReleaseShaderTables();
  RenderObjectRelease(g_pNormalizationMap);
  g_pNormalizationMap = nullptr;
  RenderObjectRelease(g_pDefaultTexture);
  g_pDefaultTexture = nullptr;
  // The lookup texture goes with the final release of all render objects, which follows.
  g_pLookupTexture = nullptr;
  FXMaterialNamesClear();
  g_bStarted = false;
}

bool FXIsStarted() { return g_bStarted; }
RenderTexture_c* FXGetDefaultTexture() { return g_pDefaultTexture; }
RenderTexture_c* FXGetLookupTexture() { return g_pLookupTexture; }
RenderCubeMap_c* FXGetNormalizationMap() { return g_pNormalizationMap; }
