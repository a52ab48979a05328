// PlaceTags.h -- the client's place-tag table: named sets of points on the map that the level and
// its buildings file and that scripts, the AI, signs, cameras and the map window pick from.
//
// One table for the process, filled while a level is built and emptied when the level is reset
// and when the land module stops. Main thread only.
#pragma once

#include "platform/d3dx/D3DXMath.h"

// Files a position under the tag's name (at most 31 characters; a tag holds up to 64 positions);
// false when the table or the tag is full.
bool PlaceTagAdd(const char* name, const D3DXVECTOR4& position);
// One of the tag's positions, chosen by the level generator; false, out untouched, for no tag.
bool PlaceTagGetRandom(const char* name, D3DXVECTOR4* out);
// Frees every tag of the table.
void PlaceTagsClear();
