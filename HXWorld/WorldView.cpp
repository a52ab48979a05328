// WorldView.cpp -- the world view's matrices and camera.
#include "HXWorld/WorldView.h"

D3DXMATRIX g_mWorldProjection;
D3DXMATRIX g_mWorldView;
D3DXVECTOR4 g_vWorldCameraPos(0.0f, 0.0f, 0.0f, 1.0f);
D3DXVECTOR4 g_vWorldCameraDir(0.0f, 0.0f, 1.0f, 0.0f);

void WorldViewReset() {
  D3DXMatrixIdentity(&g_mWorldProjection);
  WorldViewSetView(g_mWorldProjection);
}

void WorldViewSetProjection(const D3DXMATRIX& projection) { g_mWorldProjection = projection; }

void WorldViewSetView(const D3DXMATRIX& view) {
  g_mWorldView = view;
  D3DXMATRIX camera;
  D3DXMatrixInverse(&camera, nullptr, &view);
  g_vWorldCameraPos = D3DXVECTOR4(camera._41, camera._42, camera._43, 1.0f);
  g_vWorldCameraDir = D3DXVECTOR4(camera._31, camera._32, camera._33, 0.0f);
}
