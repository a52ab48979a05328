// CameraView.h -- the frame's camera record: the three matrices every view of the game is drawn
// with, filled by the camera registry (CameraComputeView) or, while the view is frozen, by the
// holder of the frozen record (a scene camera, a cut scene).
#pragma once
#include "platform/d3dx/D3DXMath.h"

// Row-vector matrices; 192 bytes.
struct alignas(16) CameraView_t {
  D3DXMATRIX m_View;
  D3DXMATRIX m_Camera;  // the inverse of the view: row 2 the look direction, row 3 the eye
  D3DXMATRIX m_Projection;
};

// Identity view and camera; a perspective of 60 degrees at the screen's aspect ("r_aspect" while
// "r_fullscreen", else 4:3), near 0.15, far 150.
void CameraViewReset(CameraView_t* view);
// Row 3 and row 2 of the camera matrix, with w = 1.
D3DXVECTOR4 CameraViewGetPosition(const CameraView_t* view);
D3DXVECTOR4 CameraViewGetDirection(const CameraView_t* view);
// The aspect every camera starts with: "r_aspect" while "r_fullscreen" (when it is above 0), else
// 4:3.
float CameraScreenAspect();
