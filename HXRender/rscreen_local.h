// rscreen_local.h -- the screen layer's state, shared by its files.
#pragma once
#include "HXRender/rscreen.h"

struct ScreenState_t {
  uint32_t m_uFlags = 0;
  int m_iShadowMapSize = 1024;
  int m_iWidth = -1;  // the screen size the quads were built for
  int m_iHeight = -1;
  int m_iSizeKey = 0;      // the key the full-size targets were made for
  int m_iQuadSizeKey = 0;  // the key the quads were built for (a frame may come between)
  bool m_bFrameActive = false;
  bool m_bFrontCopyDone = false;
  int m_iRefractionWarning = -1;  // -1 undecided, 1 may still be printed, 0 not

  RenderTarget_c* m_pTextureBuffer = nullptr;
  RenderTarget_c* m_pRefractionBuffer = nullptr;
  RenderTarget_c* m_pShadowDepth = nullptr;
  RenderTarget_c* m_pShadowColor = nullptr;
  RenderTarget_c* m_pGlowBuffer = nullptr;
  RenderTarget_c* m_apGlowLevels[SCREEN_GLOW_LEVELS] = {};
  RenderTarget_c* m_pFrontCopy = nullptr;
  RenderTarget_c* m_pFloatHalfA = nullptr;
  RenderTarget_c* m_pFloatHalfB = nullptr;
  RenderTarget_c* m_pColorFull = nullptr;
  RenderTextureObject_c* m_pWhiteTexture = nullptr;

  RenderVertexBuffer_c* m_pFullScreenQuad = nullptr;
  RenderVertexBuffer_c* m_pCompositeQuad = nullptr;
  RenderVertexBuffer_c* m_pShadowMapQuad = nullptr;
  RenderVertexBuffer_c* m_pColorFullQuad = nullptr;
  RenderVertexBuffer_c* m_apGlowLevelQuads[SCREEN_GLOW_LEVELS] = {};

  int m_iGlowWeightRow = 1;
  float m_vZoomVector[4] = {};
  float m_fZoomA = 0.0f;
  float m_fZoomB = 0.0f;
};

extern ScreenState_t g_Screen;

// The glow levels' sizes: 256, 256, 128, 128.
extern const int g_aScreenGlowLevelSizes[SCREEN_GLOW_LEVELS];
// The texel offsets of every offset quad: (-1, -1), (-1, 1), (1, -1), (1, 1).
extern const float g_aScreenBlurOffsets[4][2];

// The width and height factors of the full-size targets and the size key, from r_fsaa and its
// sample factors.
void ScreenGetFullSizeFactors(float* width, float* height);
int ScreenGetSizeKey();
// The screen's size from the current video mode (0 x 0 without one).
void ScreenGetSize(int* width, int* height);
// Builds every quad the layer keeps for the current sizes.
void ScreenBuildQuads();
void ScreenReleaseQuads();
