// CharacterRandomPlace.h -- a free standing place for a character at random around a point: where
// the level script, the server's creation and moves of a character and the AI's teleports drop it.
//
// Tries draw points from the character generator (g_CharacterRandom) in a square around the point
// that grows by 1.0 on each side after every failed try, clamped to the land. A point holds when
// its land height lies in the height band, a sphere of the character's first collision sphere
// swept down onto it meets a land object first, the character's spheres there lie on the land and
// overlap nothing, and the navigation grid is free under its body. A follower of the party is
// drawn 20 to 48 units from the active member, ahead of it while it moves. Main thread only.
#pragma once
#include "platform/d3dx/D3DXMath.h"

class NPC_c;

// The widest height band, which admits every land height.
constexpr float kAnyHeight = 3.4028235e38f;

// True with a free standing position (x, standing height, z, 1); false for a character without
// collision spheres, without a world, for a point or radius that is no number, and after more
// than 1000 tries once the square covers the whole land ("FindCharacterRandomPos: can't find
// position for character %s").
bool FindCharacterRandomPos(NPC_c* character, float x, float z, float radius, float minHeight,
                            float maxHeight, D3DXVECTOR4* position);
