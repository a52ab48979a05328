// FrameEngine_local.h -- the frame engine's state shared by its files.
#pragma once
#include "ui/Frame.h"
#include "ui/FrameEngine.h"

// Where a pass stands in the frame list and in one frame's object list. Passes nest (a drop
// search inside an input pass); each open pass is on a chain that deletions walk.
struct FramePassCursor_t {
  FramePassCursor_t();
  ~FramePassCursor_t();
  FramePassCursor_t(const FramePassCursor_t&) = delete;
  FramePassCursor_t& operator=(const FramePassCursor_t&) = delete;

  Frame_c* m_pFrame = nullptr;
  bool m_bFrameGone = false;
  FrameListNode_t* m_pNextNode = nullptr;
  bool m_bBackward = false;  // the pass walks the frame list from the tail
  FrameObject_c* m_pObject = nullptr;
  bool m_bObjectGone = false;
  FrameObject_c* m_pNextObject = nullptr;
  FrameObject_c* m_pPrevious = nullptr;  // the object drawn last
  FramePassCursor_t* m_pOuter = nullptr;

  // Sets the object and the one after it.
  void At(FrameObject_c* object);
};

struct FrameEngineState_t {
  int32_t m_iScreenWidth = 1024;
  int32_t m_iScreenHeight = 768;
  double m_dBlinkClock = 0.0;
  bool m_bInputTaken = false;
  bool m_bKeysSwallowed = false;
  bool m_bOverClickable = false;
  bool m_bOverOpaque = false;
  bool m_bWheelTaken = false;
  bool m_bMouseCaptured = false;
  bool m_bHoldsMouse = false;
  const FrameObjectTooltip_t* m_pObjectTooltip = nullptr;
  double m_dObjectTooltipTimer = 0.0;
  FrameTooltip_t m_FrameTooltip;
  bool m_bFrameTooltipFound = false;
  double m_dFrameTooltipTimer = 0.0;
  void (*m_pfnUpdate)(double) = nullptr;
  void (*m_pfnAfterDraw)() = nullptr;
  bool m_bDeferLoading = false;
  FrameListNode_t* m_pHead = nullptr;
  FramePassCursor_t* m_pCursors = nullptr;
};

extern FrameEngineState_t g_FrameEngine;

// The drop search: the operation on every listed frame with flags for every shown object under
// the mouse at its stored position, until one takes the drop.
bool FrameDropSearch(FrameObject_c* dragged, int px, int py, bool fallback);
