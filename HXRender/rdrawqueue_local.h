// rdrawqueue_local.h -- the draw queue's lists and flags, shared by its files.
#pragma once
#include "HXRender/rdrawqueue.h"

struct DrawQueue_t {
  // The opaque and glow lists each have two arrays: the sort copies the items into the other one in
  // their order, and the list moves there.
  DrawItem_t m_aOpaqueArrays[2][DRAWQUEUE_OPAQUE_MAX];
  DrawItem_t* m_aOpaque = m_aOpaqueArrays[0];
  int m_iOpaqueCount = 0;
  DrawItem_t m_aBlend[DRAWQUEUE_BLEND_MAX];
  int m_iBlendCount = 0;
  BlendGroup_t m_aGroups[DRAWQUEUE_BLEND_MAX];
  int m_iGroupCount = 0;
  DrawItem_t m_aGlowArrays[2][DRAWQUEUE_GLOW_MAX];
  DrawItem_t* m_aGlow = m_aGlowArrays[0];
  int m_iGlowCount = 0;
  BlendSortEntry_t m_aBlendSort[DRAWQUEUE_BLEND_MAX];
  int m_iBlendSortCount = 0;

  bool m_bShadowPass = false;
  bool m_bDepthOnly = false;
  bool m_bCulling = false;
  bool m_bSphereTest = false;
  bool m_bOpaqueSorted = false;
  bool m_bBlendSorted = false;
  bool m_bGlowSorted = false;
  bool m_bLowFrameRate = false;
  bool m_bSorting = true;
  ViewFrustum_t m_Frustum = {};
  float m_afSphere[8] = {};

  DrawQueue_t() = default;
  // Its lists point into itself.
  DrawQueue_t(const DrawQueue_t&) = delete;
  DrawQueue_t& operator=(const DrawQueue_t&) = delete;
};

extern DrawQueue_t g_DrawQueue;

// The squared distance from the camera to the centre of a box transformed by the matrix.
float DrawQueueCameraDistance(const float* boxMin, const float* boxMax, const D3DXMATRIX& matrix);
