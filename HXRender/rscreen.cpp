// rscreen.cpp -- the screen layer's targets and its state.
#include "HXRender/rscreen.h"

#include "HXRender/ShadingPath.h"
#include "HXRender/rmode_textures.h"
#include "core/Report.h"

namespace {

struct ScreenState_t {
  RenderTarget_c* m_pTextureBuffer = nullptr;
  RenderTarget_c* m_pRefractionBuffer = nullptr;
  RenderTarget_c* m_pShadowDepth = nullptr;
  RenderTarget_c* m_pShadowColor = nullptr;
  RenderTarget_c* m_pGlowBuffer = nullptr;
  RenderTarget_c* m_pFrontCopy = nullptr;
  RenderTarget_c* m_pFloatHalfA = nullptr;
  RenderTarget_c* m_pFloatHalfB = nullptr;
  RenderTarget_c* m_pColorFull = nullptr;
  int m_iShadowMapSize = 1024;
  bool m_bFrontCopyDone = false;
};

ScreenState_t g_Screen;

}  // namespace

RenderTarget_c* ScreenGetSurface(uint32_t id) {
  switch (id) {
    case SCREEN_SCENE_BUFFER:
      return g_Screen.m_pTextureBuffer ? g_Screen.m_pTextureBuffer : RenderDefaultColorBufferObject();
    case SCREEN_REFRACTION_BUFFER:
      return g_Screen.m_pRefractionBuffer;
    case SCREEN_DISPLAY_BUFFER:
      return RenderDefaultColorBufferObject();
    case SCREEN_SHADOW_MAP:
      return RenderGetShadingPath() == 0 ? g_Screen.m_pShadowDepth : g_Screen.m_pShadowColor;
    case SCREEN_SHADOW_COLOR:
      return g_Screen.m_pShadowColor;
    case SCREEN_GLOW_BUFFER:
      return g_Screen.m_pGlowBuffer;
    case SCREEN_FRONT_COPY:
      return g_Screen.m_pFrontCopy;
    case SCREEN_SHADOW_DEPTH:
      return g_Screen.m_pShadowDepth;
    case SCREEN_TEXTURE_BUFFER:
      return g_Screen.m_pTextureBuffer;
    case SCREEN_FLOAT_HALF_A:
      return g_Screen.m_pFloatHalfA;
    case SCREEN_FLOAT_HALF_B:
      return g_Screen.m_pFloatHalfB;
    case SCREEN_COLOR_FULL:
      return g_Screen.m_pColorFull;
    default:
      FatalError("Unknown buffer in ScreenGetSurface().");
  }
}

int GetShadowMapSize() { return g_Screen.m_iShadowMapSize; }

void ScreenClearFrontCopyDone() { g_Screen.m_bFrontCopyDone = false; }
