// CameraRegistry_local.h -- the registry's state, shared by its files.
#pragma once
#include "scene/CameraRegistry.h"

struct CameraListNode_t {
  Camera_c* m_pCamera;
  CameraListNode_t* m_pNext;
  CameraListNode_t* m_pPrev;
};

struct CameraRegistry_t {
  CameraListNode_t* m_pList = nullptr;  // newest first
  CameraSlot_t m_aSlots[kCameraSlots] = {};
  Camera_c* m_pCurrent = nullptr;
  bool m_bFrozen = false;
  bool m_bTimed = false;  // the self-timed step has its last time
  double m_dLastTime = 0.0;
  CameraView_t m_Frozen = {};
  CameraView_t m_Frame = {};
};

extern CameraRegistry_t g_CameraRegistry;
