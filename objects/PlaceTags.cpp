// PlaceTags.cpp -- place-tag tables: adding, picking, clearing and their stream form.
#include "objects/PlaceTags.h"

#include <cstring>

#include "core/RandomLcg.h"
#include "core/Serialize.h"

// Named sets of points are filed, picked from at random or by distance, and streamed. Each
// operation starts with a lookup by the shortened name; a pick then copies one point into the
// tag's m_Current and returns the tag, so the next pick from that tag overwrites it. The short
// forms at the end run the same functions on g_PlaceTags and copy the point out. All random picks
// share the state of g_PlaceTagRandom, so their order decides which points come up. The table owns
// the tags, and clearing it deletes them.
RandomGenerator_c g_PlaceTagRandom(0);
PlaceTagTable_c g_PlaceTags;

namespace {
// The name as the table keys it: its first 31 characters.
String_T<32> Key(const char* name) {
  String_T<32> key;
  key = name;
  return key;
}

float SquaredDistance(const D3DXVECTOR4& at, const D3DXVECTOR3& from) {
  const float dx = at.x - from.x, dy = at.y - from.y, dz = at.z - from.z;
  return dx * dx + dy * dy + dz * dz;
}

// A tag enters under its own name field, which lives as long as the entry.
int32_t Enter(PlaceTagTable_c* table, PlaceTag_t* tag) { return table->m_Slots.Insert(tag, tag->m_szName); }
}  // namespace

PlaceTagTable_c::~PlaceTagTable_c() { PlaceTagTableClear(this); }

PlaceTag_t* PlaceTagFind(const char* name, PlaceTagTable_c* table) {
  // The lookup must cut the name just as PlaceTagAdd does when it stores one; with the full text,
  // a name of 40 characters would never match its own tag.
  return table->m_Slots.Get(Key(name).Get());
}

int32_t PlaceTagAdd(const char* name, PlaceTagTable_c* table, const D3DXVECTOR4& point) {
  if (PlaceTag_t* tag = PlaceTagFind(name, table)) {
    tag->m_Points.Push(point);
    return PLACE_TAG_ADDED;
  }
  auto* tag = new PlaceTag_t;
  // The array starts zeroed and at most 31 characters are copied, so the last byte stays NUL even
  // for a longer name.
  std::strncpy(tag->m_szName, name, sizeof(tag->m_szName) - 1);
  tag->m_Points.Push(point);
  const int32_t result = Enter(table, tag);
  // Ownership passes to the table only on HASH_INSERTED. On the other results no slot points at
  // the new tag, so it is freed here, together with its point.
  if (result != HASH_INSERTED) delete tag;
  return result == HASH_INSERTED ? PLACE_TAG_ADDED
                                 : (result == HASH_KEY_PRESENT ? PLACE_TAG_SLOT_TAKEN : PLACE_TAG_TABLE_FULL);
}

PlaceTag_t* PlaceTagGetRandom(const char* name, PlaceTagTable_c* table) {
  PlaceTag_t* tag = PlaceTagFind(name, table);
  if (!tag || tag->m_Points.Count() == 0) return nullptr;
  const auto count = static_cast<uint32_t>(tag->m_Points.Count());
  // The empty check above keeps the count at 1 or more, so there is a valid index to draw.
  tag->m_Current = tag->m_Points[static_cast<int>(RandomLcgIndex(g_PlaceTagRandom.State(), count))];
  return tag;
}

PlaceTag_t* PlaceTagGetNear(const char* name, float radius, PlaceTagTable_c* table,
                            const D3DXVECTOR3& position) {
  PlaceTag_t* tag = PlaceTagFind(name, table);
  if (!tag || tag->m_Points.Count() == 0) return nullptr;
  GrowArray_T<int32_t, 16> candidates;
  int32_t best = 0;
  // Point 0 seeds the search, yet the loop starts at 0 again because that point must also be
  // tested against the radius.
  float bestDistance = SquaredDistance(tag->m_Points[0], position);
  for (int32_t i = 0; i < tag->m_Points.Count(); ++i) {
    const float distance = SquaredDistance(tag->m_Points[i], position);
    // Squares are compared, which spares the root. With squared distances 9, 4, 4 and radius 2 the
    // limit is 4, so points 1 and 2 become candidates. With radius 1 there are none, and best
    // moves from 0 to 1 to 2.
    if (distance <= radius * radius) candidates.Push(i);
    // Greater or equal: on a tie the later point is the nearest.
    if (bestDistance >= distance) {
      best = i;
      bestDistance = distance;
    }
  }
  // The nearest point found above is replaced whenever a candidate exists. The fallback leaves the
  // generator alone.
  if (candidates.Count() > 0)
    best = candidates[static_cast<int>(
        RandomLcgIndex(g_PlaceTagRandom.State(), static_cast<uint32_t>(candidates.Count())))];
  tag->m_Current = tag->m_Points[best];
  return tag;
}

void PlaceTagTableClear(PlaceTagTable_c* table) {
  for (auto* entry = table->m_Slots.First(); entry; entry = table->m_Slots.Next(entry))
    delete entry->m_pValue;
  // Until this runs the slots hold pointers to deleted tags, so no lookup may come between the
  // loop and this call.
  table->m_Slots.Clear();
}

namespace {
bool WriteTable(PlaceTagTable_c* table, Serializeable_c& stream) {
  int32_t count = 0;
  // The count stands ahead of the tags in the stream, so the table is walked once to count and
  // again to write; it must not change in between.
  for (auto* entry = table->m_Slots.First(); entry; entry = table->m_Slots.Next(entry)) ++count;
  stream.TransferValue(count);
  for (auto* entry = table->m_Slots.First(); entry; entry = table->m_Slots.Next(entry)) {
    PlaceTag_t* tag = entry->m_pValue;
    int32_t points = tag->m_Points.Count();
    stream.TransferString(tag->m_szName, sizeof(tag->m_szName));
    stream.TransferValue(points);
    if (points > 0) stream.Transfer(tag->m_Points.Data(), static_cast<uint32_t>(points) * 16u);
  }
  return !stream.HasError();
}

// The least a tag takes in a stream: an empty name (length and NUL) and its point count.
constexpr uint32_t kLeastTagBytes = 4 + 1 + 4;

// One tag read into a new record; null (the stream's error set) when it is damaged or cut short.
PlaceTag_t* ReadTag(Serializeable_c& stream) {
  // The record belongs to this function until it is returned; every failed step leaves the
  // stream's error set and ends in the single check below, which frees it.
  auto* tag = new PlaceTag_t;
  int32_t points = 0;
  if (stream.TransferString(tag->m_szName, sizeof(tag->m_szName)) && stream.TransferValue(points)) {
    if (points < 0) stream.SetError();
    // The check comes before Resize so that a damaged count cannot ask for a huge array. A count
    // of 0 skips both and gives a valid tag without points.
    if (points > 0 && stream.CheckCount(static_cast<uint32_t>(points), 16)) {
      tag->m_Points.Resize(points);
      stream.Transfer(tag->m_Points.Data(), static_cast<uint32_t>(points) * 16u);
    }
  }
  if (!stream.HasError()) return tag;
  delete tag;
  return nullptr;
}

bool ReadTable(PlaceTagTable_c* table, Serializeable_c& stream) {
  // The old tags go before the first value is read, so a failed read does not bring them back.
  PlaceTagTableClear(table);
  int32_t count = 0;
  if (!stream.TransferValue(count)) return false;
  if (count < 0) stream.SetError();
  // Each tag takes at least 9 bytes, so a count of 100 needs 900 bytes still in the stream.
  if (count < 0 || !stream.CheckCount(static_cast<uint32_t>(count), kLeastTagBytes)) return false;
  for (int32_t i = 0; i < count; ++i) {
    PlaceTag_t* tag = ReadTag(stream);
    // Tags entered before the failure stay in the table, which still owns them.
    if (!tag) return false;
    // A name given twice (or a table already full) keeps the first: the later tag is dropped.
    if (Enter(table, tag) != HASH_INSERTED) delete tag;
  }
  return true;
}
}  // namespace

bool PlaceTagTableTransfer(PlaceTagTable_c* table, Serializeable_c& stream) {
  // With an earlier error the table is left as it was, not even cleared.
  if (stream.HasError()) return false;
  return stream.IsReading() ? ReadTable(table, stream) : WriteTable(table, stream);
}

bool PlaceTagAdd(const char* name, const D3DXVECTOR4& position) {
  return PlaceTagAdd(name, &g_PlaceTags, position) == PLACE_TAG_ADDED;
}

bool PlaceTagGetRandom(const char* name, D3DXVECTOR4* out) {
  const PlaceTag_t* tag = PlaceTagGetRandom(name, &g_PlaceTags);
  if (tag) *out = tag->m_Current;
  return tag != nullptr;
}

bool PlaceTagGetNear(const char* name, float radius, const D3DXVECTOR4& point, D3DXVECTOR4* out) {
  const PlaceTag_t* tag = PlaceTagGetNear(name, radius, &g_PlaceTags, D3DXVECTOR3(point.x, point.y, point.z));
  if (tag) *out = tag->m_Current;
  return tag != nullptr;
}

void PlaceTagsClear() { PlaceTagTableClear(&g_PlaceTags); }
