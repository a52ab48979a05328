// SurroundRings.cpp -- the rings of places around a character and their sharing out.
#include "characters/SurroundRings.h"

#include <cmath>
#include <cstring>
#include <initializer_list>

#include "characters/CharacterFootprint.h"
#include "characters/NPC.h"
#include "core/Memory.h"

namespace {
// Lays circles of places round a character and lets others claim them by id. SurroundFindPlace
// turns a distance into a ring and a bearing into a place, then looks outwards for a free one, but
// reserves nothing; SurroundTakePlace stores the id and SurroundFreePlace clears it again. The ids
// live in the approached character's m_SurroundRings, whose arrays grow on Store, while the
// geometry is worked out afresh from the stored radius on each call.
constexpr double kTwoPi = 6.283185307179586;
constexpr float kRingInner = 0.7f;
constexpr float kRingStep = 1.4f;
constexpr int32_t kFirstRings = 16;
constexpr int32_t kFirstPlaces = 8;

// The smallest doubling of first that exceeds index.
int32_t GrownCount(int32_t count, int32_t first, int32_t index) {
  // Doubles in 64 bits so that the loop cannot overflow; with count 0, first 16 and index 20 it
  // gives 32.
  int64_t grown = count > 0 ? count : first;
  while (grown <= index) grown *= 2;
  return static_cast<int32_t>(grown);
}

// C++ remainders keep the sign of i, so n is added before the second remainder: -1 on a ring of 8
// gives 7. n must be above 0.
int32_t Wrap(int64_t i, int32_t n) { return static_cast<int32_t>(((i % n) + n) % n); }
}  // namespace

int32_t SurroundRings_c::PlaceCount(int32_t ring) const {
  return ring >= 0 && ring < m_iRings ? m_pRings[ring].m_iCount : 0;
}

int32_t SurroundRings_c::Occupant(int32_t ring, int32_t place) const {
  // PlaceCount is 0 for a ring outside the array, so this one test covers a bad ring as well as a
  // bad place.
  if (place < 0 || place >= PlaceCount(ring)) return kSurroundFree;
  return m_pRings[ring].m_pPlaces[place];
}

bool SurroundRings_c::Store(int32_t ring, int32_t place, int32_t occupant) {
  if (ring < 0 || place < 0 || ring >= kSurroundRingsMax) return false;
  if (ring >= m_iRings) {
    const int32_t count = GrownCount(m_iRings, kFirstRings, ring);
    auto* rings = static_cast<Ring_t*>(MemAlloc(sizeof(Ring_t) * static_cast<size_t>(count)));
    if (m_iRings > 0) std::memcpy(rings, m_pRings, sizeof(Ring_t) * static_cast<size_t>(m_iRings));
    // The new entries must start empty: the growth below copies m_iCount places, and Clear frees
    // m_pPlaces.
    for (int32_t i = m_iRings; i < count; ++i) rings[i] = {nullptr, 0};
    MemFree(m_pRings);
    m_pRings = rings;
    m_iRings = count;
  }
  // Taken after the ring array has grown, since growing replaces the array and would leave an
  // earlier reference dangling.
  Ring_t& r = m_pRings[ring];
  if (place >= r.m_iCount) {
    const int32_t count = GrownCount(r.m_iCount, kFirstPlaces, place);
    auto* places = static_cast<int32_t*>(MemAlloc(sizeof(int32_t) * static_cast<size_t>(count)));
    if (r.m_iCount > 0) std::memcpy(places, r.m_pPlaces, sizeof(int32_t) * static_cast<size_t>(r.m_iCount));
    for (int32_t i = r.m_iCount; i < count; ++i) places[i] = kSurroundFree;
    MemFree(r.m_pPlaces);
    r.m_pPlaces = places;
    r.m_iCount = count;
  }
  r.m_pPlaces[place] = occupant;
  return true;
}

void SurroundRings_c::Clear() {
  // The place arrays go first, as their pointers are held in the ring array. Resetting the fields
  // below leaves an empty object that Store can fill again.
  for (int32_t i = 0; i < m_iRings; ++i) MemFree(m_pRings[i].m_pPlaces);
  MemFree(m_pRings);
  m_pRings = nullptr;
  m_iRings = 0;
}

int32_t SurroundPlaceCount(float radius, int32_t ring) {
  if (ring < 0 || ring >= kSurroundRingsMax) return 0;
  // With R = 0.5, ring 0 has a circumference of 7.54 and so 7 places, ring 1 one of 16.3 and so
  // 16.
  const double around = kTwoPi * (static_cast<double>(radius) + kRingInner + kRingStep * ring);
  // Written as a negation so that a NaN radius also gives 0.
  if (!(around >= 1.0)) return 0;
  return static_cast<int32_t>(std::floor(around));
}

bool SurroundFindPlace(NPC_c* target, NPC_c* approacher, float distance, int32_t* ring, int32_t* place) {
  if (!target || !approacher || !std::isfinite(distance)) return false;
  const float radius = CharacterStoredRadius(target);
  // Between the innermost ring and 1.4 the step formula names ring -1: those stand on ring 0.
  int32_t k = 0;
  if (distance > radius + kRingInner) {
    // A distance of 5.0 gives floor(3.57) - 1 = ring 2. The range is tested as a double, before
    // the cast to int could overflow.
    const double step = std::floor(static_cast<double>(distance) / kRingStep) - 1.0;
    if (step >= kSurroundRingsMax) return false;
    k = step > 0.0 ? static_cast<int32_t>(step) : 0;
  }
  const int32_t n = SurroundPlaceCount(radius, k);
  if (n < 1) return false;
  const D3DXVECTOR4& t = *target->GetPosition();
  const D3DXVECTOR4& a = *approacher->GetPosition();
  // The arguments are x, then z, so that 0 lies on +z and angles grow towards +x, as in
  // SurroundPlaceDirection.
  double bearing = std::atan2(static_cast<double>(a.x) - t.x, static_cast<double>(a.z) - t.z);
  if (!std::isfinite(bearing)) bearing = 0.0;
  if (bearing < 0.0) bearing += kTwoPi;
  // A bearing just short of a full turn rounds to n, which is place 0 again.
  const int32_t nearest = Wrap(std::llround(bearing / (kTwoPi / n)), n);
  const SurroundRings_c& rings = target->m_SurroundRings;
  // From nearest 2 on a ring of 7 the order is 2, 3, 1, 4, 0, 5, 6; later steps only repeat places
  // already seen.
  for (int32_t step = 0; step < n; ++step)
    for (int32_t side : {step, -step}) {
      const int32_t candidate = Wrap(int64_t{nearest} + side, n);
      if (rings.Occupant(k, candidate) != kSurroundFree) continue;
      *ring = k;
      *place = candidate;
      return true;
    }
  return false;
}

bool SurroundTakePlace(int32_t ring, NPC_c* target, int32_t place, NPC_c* occupant) {
  if (!target || !occupant || place >= SurroundPlaceCount(CharacterStoredRadius(target), ring)) return false;
  // An id already stored there is overwritten; a negative ring or place is refused by Store.
  return target->m_SurroundRings.Store(ring, place, NPC_c::IdOf(occupant));
}

bool SurroundFreePlace(int32_t ring, NPC_c* occupant, int32_t place, NPC_c* target) {
  if (!target) return false;
  SurroundRings_c& rings = target->m_SurroundRings;
  // Keeps the Store below within the present arrays, so freeing does not make them grow.
  if (place < 0 || place >= rings.PlaceCount(ring)) return false;
  if (occupant && rings.Occupant(ring, place) != NPC_c::IdOf(occupant)) return false;
  return rings.Store(ring, place, kSurroundFree);
}

D3DXVECTOR4 SurroundPlaceDirection(NPC_c* target, int32_t ring, int32_t place) {
  const int32_t n = SurroundPlaceCount(CharacterStoredRadius(target), ring);
  if (n < 1) return D3DXVECTOR4(0.0f, 0.0f, 1.0f, 0.0f);
  const double angle = Wrap(place, n) * (kTwoPi / n);
  return D3DXVECTOR4(static_cast<float>(std::sin(angle)), 0.0f, static_cast<float>(std::cos(angle)), 0.0f);
}
