// MatrixMath.cpp -- 4x4 matrix product and inverse with a fixed order of sums.
#include "core/MatrixMath.h"

// Builds each result in a local matrix and copies it out last, so an output that is also an input
// is not overwritten while it is still read. The inverse collects sixteen signed 3x3 minors, takes
// the determinant from the first row of them, and writes their transpose times its reciprocal.
D3DXMATRIX* MatrixMultiply(D3DXMATRIX* out, const D3DXMATRIX* a, const D3DXMATRIX* b) {
  D3DXMATRIX r;
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 4; ++col) {
      r.m[row][col] = (a->m[row][0] * b->m[0][col] + a->m[row][1] * b->m[1][col]) +
                      (a->m[row][2] * b->m[2][col] + a->m[row][3] * b->m[3][col]);
    }
  }
  *out = r;
  return out;
}

void MatrixMultiplyInPlace(D3DXMATRIX* a, const D3DXMATRIX* b) { MatrixMultiply(a, a, b); }

namespace {
// The 3x3 determinant of m without row r and column c.
float Minor(const D3DXMATRIX& m, int r, int c) {
  // The kept indices stay in ascending order: r = 1 gives rows 0, 2, 3. r and c must lie in 0..3,
  // or a fourth index would overrun the array.
  int rows[3], cols[3];
  for (int i = 0, k = 0; i < 4; ++i)
    if (i != r) rows[k++] = i;
  for (int i = 0, k = 0; i < 4; ++i)
    if (i != c) cols[k++] = i;
  auto e = [&](int i, int j) { return m.m[rows[i]][cols[j]]; };
  return e(0, 0) * (e(1, 1) * e(2, 2) - e(1, 2) * e(2, 1)) -
         e(0, 1) * (e(1, 0) * e(2, 2) - e(1, 2) * e(2, 0)) +
         e(0, 2) * (e(1, 0) * e(2, 1) - e(1, 1) * e(2, 0));
}
}  // namespace

D3DXMATRIX* MatrixInverse(D3DXMATRIX* out, const D3DXMATRIX* m) {
  D3DXMATRIX cofactor;
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) {
      float minor = Minor(*m, r, c);
      cofactor.m[r][c] = ((r + c) & 1) ? -minor : minor;
    }
  }
  float det = m->m[0][0] * cofactor.m[0][0] + m->m[0][1] * cofactor.m[0][1] + m->m[0][2] * cofactor.m[0][2] +
              m->m[0][3] * cofactor.m[0][3];
  float inv = 1.0f / det;
  D3DXMATRIX r;
  // Row and column swap here.
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) r.m[row][col] = cofactor.m[col][row] * inv;
  *out = r;
  return out;
}
