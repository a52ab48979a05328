// SurroundRings.h -- the places around a character that those who approach it share out: rings
// of places on circles round it, each place held by the network id of its occupant.
//
// Ring k lies at R + 0.7 + 1.4 k from the character (R its stored collision radius) and has
// floor(2 pi (R + 0.7 + 1.4 k)) places; place i is at the angle i x 2 pi / count from +z towards
// +x. The rings belong to the character approached (NPC_c::m_SurroundRings) and grow as places
// are taken: the ring array by doubling from 16, a ring's places by doubling from 8, new places
// free (-1). Places wrap round their ring, so a bearing or a step past the last place names the
// first. Main thread only.
#pragma once
#include <cstdint>

#include "platform/d3dx/D3DXMath.h"

class NPC_c;

constexpr int32_t kSurroundFree = -1;
// Rings farther out than this are no one's to share (a ring of 4096 lies over 5 km away).
constexpr int32_t kSurroundRingsMax = 4096;

class SurroundRings_c {
 public:
  SurroundRings_c() = default;
  SurroundRings_c(const SurroundRings_c&) = delete;
  SurroundRings_c& operator=(const SurroundRings_c&) = delete;
  ~SurroundRings_c() { Clear(); }

  // The rings the array reaches, and the places a ring's array reaches (0 beyond the rings).
  int32_t RingCount() const { return m_iRings; }
  int32_t PlaceCount(int32_t ring) const;
  // The occupant of the place; free where the arrays do not reach.
  int32_t Occupant(int32_t ring, int32_t place) const;
  // Stores the occupant, growing the arrays to reach the place; false for a negative index or a
  // ring beyond kSurroundRingsMax.
  bool Store(int32_t ring, int32_t place, int32_t occupant);
  // Every ring freed.
  void Clear();

 private:
  struct Ring_t {
    int32_t* m_pPlaces;
    int32_t m_iCount;
  };
  Ring_t* m_pRings = nullptr;
  int32_t m_iRings = 0;
};

// The places of ring k around a character of collision radius R; 0 for a ring below 0.
int32_t SurroundPlaceCount(float radius, int32_t ring);
// The free place of the target's rings nearest to the approacher, at the distance's ring: ring 0
// up to 1.4 away (and wherever floor(distance / 1.4) - 1 would fall below it), else that ring;
// from the place nearest the approacher's bearing outwards, the later side first. False when the
// ring has no place, every place is held, or the distance is no number.
bool SurroundFindPlace(NPC_c* target, NPC_c* approacher, float distance, int32_t* ring, int32_t* place);
// The occupant's network id takes the place; false for a place past its ring.
bool SurroundTakePlace(int32_t ring, NPC_c* target, int32_t place, NPC_c* occupant);
// The place is freed when the occupant is null or holds it; whether it was. A place beyond the
// arrays gives false.
bool SurroundFreePlace(int32_t ring, NPC_c* occupant, int32_t place, NPC_c* target);
// The unit direction (sin a, 0, cos a) from the target to the place.
D3DXVECTOR4 SurroundPlaceDirection(NPC_c* target, int32_t ring, int32_t place);
