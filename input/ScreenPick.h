// ScreenPick.h -- the ray in the world under a window point, the pick screen size it divides by,
// three points ordered by height, and the fixed projections the interface frames draw meshes and
// particles with.
//
// Matrices are row-major and points row vectors (p x M), as in Direct3D; row 3 holds the
// translation. Main thread only.
#pragma once
#include <cstdint>

#include "platform/d3dx/D3DXMath.h"

struct ScreenPickRay_t {
  D3DXVECTOR4 m_Origin;
  D3DXVECTOR4 m_Direction;  // length 1 in its first three components
};

// The main window's client size as UpdatePickScreenSize last read it: 640 x 480 at start.
extern int32_t g_iPickScreenWidth;
extern int32_t g_iPickScreenHeight;

// The ray through the window point (x, y) for a camera's projection and view. With an
// orthographic projection (|P[2][3]| < 0.001) it starts on the near plane under the point and runs
// along the view axis; with a perspective one it starts at the camera and runs through the point on
// the far plane. Matrices without an inverse, and points that project to infinity, give the camera's
// position and forward axis (the identity's when the view has no inverse either).
void ScreenPickRay(ScreenPickRay_t* out, int32_t x, int32_t y, const D3DXMATRIX* projection,
                   const D3DXMATRIX* view);

// On g_ResizeCallbacks: the main window's client size becomes the pick screen size, unless a side
// of it is 0 (a minimised window), which keeps the old size.
void UpdatePickScreenSize();

// Orders the three points by y, largest first: compare-and-swap of (0, 1), (0, 2), then (1, 2),
// each swapping only when the second y is strictly greater.
void SortThreePointsByY(D3DXVECTOR2 points[3]);

// The projections of the mesh and particle frames: a fixed box of the screen, depth 0.005 per unit;
// the particle one differs only in row 2, column 3 (1, not 0).
extern D3DXMATRIX g_FrameMeshProjection;
extern D3DXMATRIX g_FrameParticleProjection;
