// rdraw_local.h -- the immediate-mode context shared by the files of the drawer.
#pragma once
#include "HXRender/rdraw.h"

class RenderStateCache_c;
class RenderVertexBuffer_c;

constexpr int DRAW_TRIANGLE_BUFFERS = 2;

// A set of dynamic buffers used in turn: the active one and its write position in vertices.
struct DrawRing_t {
  int m_iActive = 0;
  int m_iPosition = 0;
};

struct DrawContext_t {
  int m_iPrimitive = DRAW_NO_SECTION;
  DrawVertex_t m_aVertices[DRAW_MAX_VERTICES];
  int m_iCount = 0;
  uint32_t m_uColor = 0xFFFFFFFFu;
  float m_fU = 0.0f;
  float m_fV = 0.0f;
  RenderTextureObject_c* m_pTexture = nullptr;
  int m_iCombiner = DRAW_COMBINE_MODULATE;
  bool m_bFiltering = true;
  bool m_bKeepFormat = false;
  RenderStateCache_c* m_pSnapshot = nullptr;
  RenderVertexBuffer_c* m_apTriangleBuffers[DRAW_TRIANGLE_BUFFERS] = {};
  DrawRing_t m_Triangles;
  RenderVertexBuffer_c* m_apPointBuffers[DRAW_POINT_SPRITE_BUFFERS] = {};
  DrawRing_t m_Points;
  DrawPointVertex_t* m_pPointLock = nullptr;  // the open lock of the active point buffer
  int m_iPointLockCount = 0;
};

extern DrawContext_t g_Draw;

// Stage 0 for the current texture and combiner (point sprites leave the texture transform alone
// and take no caller-made stages); an unknown combiner with a texture is fatal.
void DrawSetUpStage0(bool pointSprites);
