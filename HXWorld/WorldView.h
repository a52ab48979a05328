// WorldView.h -- the world view's matrices and camera, set by the game's tick before each frame
// and by the minimap builder before its snapshot. Main thread only.
#pragma once
#include "platform/d3dx/D3DXMath.h"

// Row vectors, translation in the fourth row; identity after WorldViewReset.
extern D3DXMATRIX g_mWorldProjection;
extern D3DXMATRIX g_mWorldView;
// The translation row and the third row of the inverse view matrix.
extern D3DXVECTOR4 g_vWorldCameraPos;
extern D3DXVECTOR4 g_vWorldCameraDir;

// Both matrices identity, the camera at the origin looking along +z.
void WorldViewReset();
void WorldViewSetProjection(const D3DXMATRIX& projection);
// Stores the view and derives the camera position and direction from its inverse.
void WorldViewSetView(const D3DXMATRIX& view);
