// WorldView.cpp -- the world view's matrices and camera.
#include "HXWorld/WorldView.h"

#include <cstring>

#include "HXWorld/LandClouds.h"
#include "HXWorld/ModuleTessel.h"
#include "core/ModuleQrnConfig.h"
#include "platform/win32/Win32Thread.h"
#include "scene/SceneFrame.h"

// Holds the view and projection matrices of the world view, with the camera position and direction
// derived from the view. WorldViewSetView keeps those four in step, so writing g_mWorldView
// directly would leave the camera stale.
D3DXMATRIX g_mWorldProjection;
D3DXMATRIX g_mWorldView;
D3DXVECTOR4 g_vWorldCameraPos(0.0f, 0.0f, 0.0f, 0.0f);
D3DXVECTOR4 g_vWorldCameraDir(0.0f, 0.0f, 1.0f, 0.0f);

void WorldViewReset() {
  if (g_aVisibleObjects.Capacity() < 1024) g_aVisibleObjects.Reserve(1024);
  g_aVisibleObjects.Empty();
  D3DXMatrixIdentity(&g_mWorldProjection);
  // The identity just stored serves as the view too, putting the camera at the origin looking
  // along +z.
  WorldViewSetView(g_mWorldProjection);
}

void WorldViewSetProjection(const D3DXMATRIX& projection) { g_mWorldProjection = projection; }

void WorldViewSetView(const D3DXMATRIX& view) {
  g_mWorldView = view;
  D3DXMATRIX camera;
  // The inverse of a view is the camera's own matrix: row 4 is its position, row 3 its forward
  // axis. A view that only moves by (0, 0, 10) gives a camera at (0, 0, -10).
  D3DXMatrixInverse(&camera, nullptr, &view);
  g_vWorldCameraPos = D3DXVECTOR4(camera._41, camera._42, camera._43, 0.0f);
  g_vWorldCameraDir = D3DXVECTOR4(camera._31, camera._32, camera._33, 0.0f);
}

const D3DXVECTOR4& WorldViewGetCameraPos() { return g_vWorldCameraPos; }
const D3DXVECTOR4& WorldViewGetCameraDir() { return g_vWorldCameraDir; }

void WorldFrameEnd() {
  SceneFrameFlip();
  // A negative setting skips the call, while 0 still yields the rest of the time slice.
  if (g_EngineSettings.m_iClSleep >= 0) Sleep(static_cast<DWORD>(g_EngineSettings.m_iClSleep));
}

void WorldViewStateGet(WorldViewState_t* out) {
  out->m_View = g_mWorldView;
  out->m_Projection = g_mWorldProjection;
  out->m_vCameraPos = g_vWorldCameraPos;
  out->m_vCameraDir = g_vWorldCameraDir;
  // The size is the destination's, so the source array must be at least as long.
  std::memcpy(out->m_szCloudsName, g_LandClouds.m_szName, sizeof out->m_szCloudsName);
  out->m_CloudsAnimation = g_LandClouds.m_Animation;
  out->m_bCloudsAddLight = g_LandClouds.m_bAddsLight;
  out->m_EarthQuake = g_EarthQuake;
}
