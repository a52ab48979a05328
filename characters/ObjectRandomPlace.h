// ObjectRandomPlace.h -- a free place at random in a rectangle for a world object with a
// collision mesh (a container the level drops), and the turn it takes there.
//
// Each try draws x, z and a yaw in [0, 2 pi) from the level generator (g_LandRandom, so one seed
// builds one map). A candidate holds when it lies on the land with its land height in the band,
// the object's box, standing 0.1 above the land by its collision mesh's lowest point and turned
// by the yaw, overlaps nothing of the collision world but items and characters, a ray from the
// box's centre to 5.0 below it meets nothing or the land first, and the navigation grid (when
// there is one) is free under the box. Every 16 failed tries the rectangle grows by 1.0 on each
// side, clamped to the land. Main thread only.
#pragma once
#include "platform/d3dx/D3DXMath.h"

class SceneStaticMesh_c;

// Tries: 500, 10000 with force. True with the position (x, y, z, 1) and yaw (radians, about y)
// of a free place; when the tries run out the last candidate is written and the answer is force.
// False, nothing written, without the object, a world or its collision world, or for a
// rectangle that is no number.
bool FindObjectRandomPos(SceneStaticMesh_c* object, D3DXVECTOR4* position, float* yaw, float minHeight,
                         float maxHeight, bool force, float x, float z, float halfX, float halfZ);

// The matrix of an object standing at the position turned by the yaw (scale 1).
D3DXMATRIX ObjectPlaceMatrix(const D3DXVECTOR4& position, float yaw);
