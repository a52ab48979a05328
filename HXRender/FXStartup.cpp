// FXStartup.cpp -- the material system's start and stop, and its global textures.
#include "HXRender/FXStartup.h"

#include "HXRender/FXAnimation.h"
#include "HXRender/FXGlobals.h"
#include "HXRender/FXMaterialBlocks.h"
#include "HXRender/FXMaterialNames.h"
#include "HXRender/FXPatch.h"
#include "HXRender/FXShaderTables.h"

namespace {
bool g_bStarted = false;
RenderTexture_c* g_pDefaultTexture = nullptr;
RenderTexture_c* g_pLookupTexture = nullptr;
RenderCubeMap_c* g_pNormalizationMap = nullptr;
}  // namespace

void FXInit() {
  FXRegisterPatchCommands();
  FXMaterialNamesClear();
  FXRegisterParamBlocks();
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
  FXAnimatedListClear();
  FXMaterialNamesClear();
  g_bStarted = false;
}

bool FXIsStarted() { return g_bStarted; }
RenderTexture_c* FXGetDefaultTexture() { return g_pDefaultTexture; }
RenderTexture_c* FXGetLookupTexture() { return g_pLookupTexture; }
RenderCubeMap_c* FXGetNormalizationMap() { return g_pNormalizationMap; }
