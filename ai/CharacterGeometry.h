// CharacterGeometry.h -- the geometry of two characters that the AI reads, with the vertical axis
// ignored: how far apart they stand, how far one's facing turns from the other, and the point
// between them.
#pragma once
#include "platform/d3dx/D3DXMath.h"

class NPC_c;

// The cosine of the angle between the observer's facing and the horizontal direction to the
// other: 1 straight ahead, 0 abeam, -1 behind. Two characters at one horizontal spot (and a
// character with itself) give 1, as CharacterFacesWithin takes them to face each other.
float CharacterFacingCosine(NPC_c* observer, NPC_c* other);
float CharacterHorizontalDistance(NPC_c* a, NPC_c* b);
// The midpoint of the two positions, its height 0.
D3DXVECTOR4 CharacterMidpoint(NPC_c* a, NPC_c* b);
