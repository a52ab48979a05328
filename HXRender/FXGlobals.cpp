// FXGlobals.cpp -- the material system's matrices and camera position.
#include "HXRender/FXGlobals.h"

namespace {
D3DXMATRIX g_View = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
D3DXMATRIX g_Projection = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
D3DXMATRIX g_ViewProjection = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
D3DXVECTOR3 g_CameraPosition = {0, 0, 0};
}  // namespace

void FXSetViewMatrix(const D3DXMATRIX& view) {
  g_View = view;
  D3DXMatrixMultiply(&g_ViewProjection, &g_View, &g_Projection);
  D3DXMATRIX inverse;
  if (D3DXMatrixInverse(&inverse, nullptr, &g_View))
    g_CameraPosition = {inverse.m[3][0], inverse.m[3][1], inverse.m[3][2]};
}

void FXSetProjectionMatrix(const D3DXMATRIX& projection) {
  g_Projection = projection;
  D3DXMatrixMultiply(&g_ViewProjection, &g_View, &g_Projection);
}

void FXSetViewProjMatrix(const D3DXMATRIX& viewProjection) { g_ViewProjection = viewProjection; }

const D3DXMATRIX& FXGetViewMatrix() { return g_View; }
const D3DXMATRIX& FXGetProjectionMatrix() { return g_Projection; }
const D3DXMATRIX& FXGetViewProjMatrix() { return g_ViewProjection; }
const D3DXVECTOR3& FXGetCameraPosition() { return g_CameraPosition; }
