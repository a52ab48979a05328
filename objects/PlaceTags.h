// PlaceTags.h -- the client's place-tag table: named sets of points on the map that the level and
// its buildings file and that scripts, the AI, signs, cameras and the map window pick from.
//
// One table for the process, filled while a level is built and emptied when the level is reset
// and when the land module stops. Main thread only.
#pragma once

#include "core/RandomGenerator.h"
#include "core/String.h"
#include "platform/d3dx/D3DXMath.h"

// The place tags' own generator (no name, seed 0 at start, never seeded again): every point
// picked from a tag is its shifted draw, and the AI's place behaviours draw from it too, so the
// level generator's sequence does not depend on what the characters pick.
extern RandomGenerator_c g_PlaceTagRandom;

// A point picked from a tag and the tag's name, as the brains take a chosen place. Brains copy
// what they keep: the record lives only for the call that hands it over.
struct PlaceTagPick_t {
  D3DXVECTOR4 m_Current = D3DXVECTOR4(0.0f, 0.0f, 0.0f, 1.0f);
  String_T<32> m_szName;
};

// Files a position under the tag's name (at most 31 characters; a tag holds up to 64 positions);
// false when the table or the tag is full.
bool PlaceTagAdd(const char* name, const D3DXVECTOR4& position);
// One of the tag's positions, a shifted draw of the place tags' generator over its count; false,
// out untouched, for no tag.
bool PlaceTagGetRandom(const char* name, D3DXVECTOR4* out);
// One of the tag's positions within the radius of the point (x, y and z counted), a shifted draw
// among them in order; with none that close the nearest (the later of equally near ones). False,
// out untouched, for no tag.
bool PlaceTagGetNear(const char* name, float radius, const D3DXVECTOR4& point, D3DXVECTOR4* out);
// Frees every tag of the table.
void PlaceTagsClear();
