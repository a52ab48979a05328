// CameraView.cpp -- the frame's camera record and its reset.
#include "scene/CameraView.h"

#include "core/ModuleQrnConfig.h"

float CameraScreenAspect() {
  // An aspect the display did not report (0, or not a number) would make every projection infinite.
  const float aspect = g_EngineSettings.m_fRAspect;
  return g_EngineSettings.m_bRFullscreen && aspect > 0.0f ? aspect : 4.0f / 3.0f;
}

void CameraViewReset(CameraView_t* view) {
  D3DXMatrixIdentity(&view->m_View);
  D3DXMatrixIdentity(&view->m_Camera);
  D3DXMatrixPerspectiveFovLH(&view->m_Projection, 1.0471976f, CameraScreenAspect(), 0.15f, 150.0f);
}

D3DXVECTOR4 CameraViewGetPosition(const CameraView_t* view) {
  const D3DXMATRIX& m = view->m_Camera;
  return D3DXVECTOR4(m._41, m._42, m._43, 1.0f);
}

D3DXVECTOR4 CameraViewGetDirection(const CameraView_t* view) {
  const D3DXMATRIX& m = view->m_Camera;
  return D3DXVECTOR4(m._31, m._32, m._33, 1.0f);
}
