// FXGlobals.h -- the material system's frame state: the view, projection and view-projection
// matrices and the camera position that the material shaders are given.
#pragma once
#include "platform/d3dx/D3DXMath.h"

// Stores V, the view-projection V x P and the camera position (row 3 of the inverse of V).
void FXSetViewMatrix(const D3DXMATRIX& view);
// Stores P and the view-projection V x P.
void FXSetProjectionMatrix(const D3DXMATRIX& projection);
// Stores the view-projection only.
void FXSetViewProjMatrix(const D3DXMATRIX& viewProjection);

const D3DXMATRIX& FXGetViewMatrix();
const D3DXMATRIX& FXGetProjectionMatrix();
const D3DXMATRIX& FXGetViewProjMatrix();
const D3DXVECTOR3& FXGetCameraPosition();
