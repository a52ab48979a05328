// MatrixMath.h -- the engine's own 4x4 matrix product and inverse (row-major, row vectors).
//
// These keep the sums in a fixed order, so stored animation and recorded demos replay the same
// bits; the D3DX-named functions of the platform layer are for the render code.
#pragma once
#include "platform/d3dx/D3DXMath.h"

// out = a * b; each element is (a[r][0] b[0][c] + a[r][1] b[1][c]) + (a[r][2] b[2][c] + a[r][3] b[3][c]).
// out may be a or b.
D3DXMATRIX* MatrixMultiply(D3DXMATRIX* out, const D3DXMATRIX* a, const D3DXMATRIX* b);

// a = a * b.
void MatrixMultiplyInPlace(D3DXMATRIX* a, const D3DXMATRIX* b);

// The general inverse by cofactors divided by the determinant. The matrix must be invertible:
// no test is made, a singular matrix gives infinities or NaNs.
D3DXMATRIX* MatrixInverse(D3DXMATRIX* out, const D3DXMATRIX* m);
