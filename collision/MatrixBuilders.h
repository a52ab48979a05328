// MatrixBuilders.h -- matrices built from directions: the rotation between two directions and the
// matrix of three axes and a position (row vectors, rows 0-2 the axes, row 3 the translation).
#pragma once
#include "platform/d3dx/D3DXMath.h"

// The rotation that turns `from` into `to` about their common perpendicular (from x to). The
// lengths do not matter. Parallel directions give the identity, opposite ones a half turn about
// an axis perpendicular to `from`; a zero direction gives the identity.
D3DXMATRIX* MatrixRotationBetweenDirections(D3DXMATRIX* out, const D3DXVECTOR4* from, const D3DXVECTOR4* to);

// Rows 0-2 are the axes as given (w = 0; neither normalised nor made orthogonal), row 3 is the
// position with w = 1.
D3DXMATRIX* MatrixFromAxes(const D3DXVECTOR4* position, D3DXMATRIX* out, const D3DXVECTOR4* xAxis,
                           const D3DXVECTOR4* yAxis, const D3DXVECTOR4* zAxis);
