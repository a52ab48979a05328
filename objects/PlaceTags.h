// PlaceTags.h -- place-tag tables: named sets of points on the map that the level and its buildings
// file and that scripts, the AI, signs, cameras and the map window pick from.
//
// Two tables: the client's (g_PlaceTags), filled while a level is built and emptied when the level
// is reset and when the land module stops; and the server world's, filled from the place-tag create
// messages, saved with the world and emptied when the world is built or loaded. A table owns its
// tags. Main thread only.
#pragma once
#include <cstdint>

#include "core/HashTable.h"
#include "core/PointerArray.h"
#include "core/RandomGenerator.h"
#include "core/String.h"
#include "platform/d3dx/D3DXMath.h"

class Serializeable_c;

// The place tags' own generator (no name, seed 0 at start, never seeded again): every point
// picked from a tag is its shifted draw, and the AI's place behaviours draw from it too, so the
// level generator's sequence does not depend on what the characters pick.
extern RandomGenerator_c g_PlaceTagRandom;

// One tag: its points in the order they were filed, and the point the last pick chose (zero until
// the first pick; never stored).
struct PlaceTag_t {
  D3DXVECTOR4 m_Current = D3DXVECTOR4(0.0f, 0.0f, 0.0f, 0.0f);
  char m_szName[32] = {};  // at most 31 characters
  GrowArray_T<D3DXVECTOR4, 4> m_Points;
};

// The tags by name: 4096 slots, each name's probe path from its NameHash.
class PlaceTagTable_c {
 public:
  PlaceTagTable_c() = default;
  PlaceTagTable_c(const PlaceTagTable_c&) = delete;
  PlaceTagTable_c& operator=(const PlaceTagTable_c&) = delete;
  ~PlaceTagTable_c();

  StringHash_T<4096, PlaceTag_t, NameSlots_e::NAME_HASH> m_Slots;
};

// The client's table.
extern PlaceTagTable_c g_PlaceTags;

// What PlaceTagAdd gives.
enum PlaceTagAddResult_e : int32_t {
  PLACE_TAG_ADDED = 0,       // the point is filed (under a tag that existed or a new one)
  PLACE_TAG_SLOT_TAKEN = 1,  // a new name whose slot another tag holds: nothing is filed
  PLACE_TAG_TABLE_FULL = 2,  // a new name and no free slot on its path: the point is lost
};

// Files the point under the name (cut to 31 characters): appended to the tag of that name, or a
// new tag made for it.
int32_t PlaceTagAdd(const char* name, PlaceTagTable_c* table, const D3DXVECTOR4& point);
// The tag of the name (cut to 31 characters), or null.
PlaceTag_t* PlaceTagFind(const char* name, PlaceTagTable_c* table);
// The tag with one of its points, a shifted draw of g_PlaceTagRandom over the count, as its
// current point; null for no tag or a tag without points (nothing is drawn then).
PlaceTag_t* PlaceTagGetRandom(const char* name, PlaceTagTable_c* table);
// The tag with its current point chosen near the position: a shifted draw among the points within
// the radius (x, y and z counted, in order), or with none that close the nearest (the later of
// equally near ones). Null for no tag or a tag without points.
PlaceTag_t* PlaceTagGetNear(const char* name, float radius, PlaceTagTable_c* table,
                            const D3DXVECTOR3& position);
// Frees every tag and empties all slots.
void PlaceTagTableClear(PlaceTagTable_c* table);
// Writes or reads the whole table in the stream's direction: an int32 count of the tags, then per
// tag in slot order its name (a counted string of at most 31 characters), an int32 point count and
// its points (16 bytes each). Reading clears the table first; a tag whose slot is taken is
// dropped. False when the stream failed; a name too long, a negative count or one that cannot fit
// in what is left is the stream's error, found before anything is sized by it.
bool PlaceTagTableTransfer(PlaceTagTable_c* table, Serializeable_c& stream);

// A point picked from a tag and the tag's name, as the brains take a chosen place. Brains copy
// what they keep: the record lives only for the call that hands it over.
struct PlaceTagPick_t {
  D3DXVECTOR4 m_Current = D3DXVECTOR4(0.0f, 0.0f, 0.0f, 1.0f);
  String_T<32> m_szName;
};

// The client table's forms: true where the call above gives PLACE_TAG_ADDED or a tag; a false
// pick leaves out untouched.
bool PlaceTagAdd(const char* name, const D3DXVECTOR4& position);
bool PlaceTagGetRandom(const char* name, D3DXVECTOR4* out);
bool PlaceTagGetNear(const char* name, float radius, const D3DXVECTOR4& point, D3DXVECTOR4* out);
void PlaceTagsClear();
