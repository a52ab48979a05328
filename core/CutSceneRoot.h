// CutSceneRoot.h -- the matrix under which cut scenes place their objects.
//
// The world layer owns the current world; it registers a function that reports the world's
// ground area, so this layer never includes a world header.
#pragma once
#include <cstdint>

#include "platform/d3dx/D3DXMath.h"

// The current world's tile counts and tile sizes along x and z.
struct CutSceneWorldGround_t {
  int32_t m_iTilesX;
  int32_t m_iTileSizeX;
  int32_t m_iTilesZ;
  int32_t m_iTileSizeZ;
};

// Fills the record and returns true when a current world exists.
using CutSceneWorldGroundFunc_t = bool (*)(CutSceneWorldGround_t* ground);
void SetCutSceneWorldGroundFunc(CutSceneWorldGroundFunc_t func);

// With a current world: the translation by (tiles x * size x / 2, 0, tiles z * size z / 2), worked
// out in 32-bit integers with the halving rounded toward zero, so the origin moves to the centre
// of the ground area. Without a world: the identity. A cut-scene locator's world matrix is its
// track matrix times this one.
D3DXMATRIX* CutSceneRootTransform(D3DXMATRIX* out);
