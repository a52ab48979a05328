// PerceptionDistance.cpp -- the distance ramps, the subjects of the distance terms and the place
// terms' own copy of their place.
#include "ai/PerceptionDistance.h"

#include <cmath>
#include <cstring>

#include "ai/PerceptionReads.h"
#include "characters/NPC.h"
#include "characters/SenseCache.h"
#include "core/MathUtil.h"
#include "core/Serialize.h"

namespace ai {
// Measures how far the owner stands from a character, its home or a named place, and shapes that
// distance into a reading. For character terms SelectTarget must run first, because it asks the
// context to find enemies or the parent, and Evaluate then only reads the pointers held there.
// Place terms instead keep their own point in m_Place, filled by LookUp and replaced by SetPlace
// or a reading Serialize. Both kinds end in DistanceRamp.
float DistanceRamp(DistanceShape_t shape, float d, float nearDistance, float farDistance) {
  // Used by the two tent shapes only. With Near 2 and Far 10 the middle is 6, so distances 4 and 8
  // both read 0.5 in either shape, while 6 reads 1 for in-range and 0 for not-in-range.
  const float middle = (nearDistance + farDistance) * 0.5f;
  switch (shape) {
    case DISTANCE_CLOSE:
      return LerpClamped(d, nearDistance, farDistance, 1.0f, 0.0f);
    case DISTANCE_FAR:
      return LerpClamped(d, nearDistance, farDistance, 0.0f, 1.0f);
    case DISTANCE_IN_RANGE:
      // Exactly at the middle the second branch holds: the peak.
      return middle > d ? LerpClamped(d, nearDistance, middle, 0.0f, 1.0f)
                        : LerpClamped(d, middle, farDistance, 1.0f, 0.0f);
    case DISTANCE_NOT_IN_RANGE:
      return middle > d ? LerpClamped(d, nearDistance, middle, 1.0f, 0.0f)
                        : LerpClamped(d, middle, farDistance, 0.0f, 1.0f);
  }
  return 0.0f;
}

namespace {
// The character a subject names in the context, or null.
NPC_c* SubjectOf(DistanceSubject_t subject, AIContext* context) {
  if (!context) return nullptr;
  switch (subject) {
    case DISTANCE_TO_TARGET:
      return SenseTargetOf(context);
    case DISTANCE_TO_ENEMY:
      return context->m_pEnemy;
    case DISTANCE_TO_ENEMY_SUMMON:
      return context->m_pEnemySummon;
    case DISTANCE_TO_ENEMY_UNDEAD:
      return context->m_pEnemyUndead;
    case DISTANCE_TO_PARENT:
      return context->m_pParent;
    // The home is a point, not a character; Evaluate handles it before it would get here.
    case DISTANCE_TO_HOMEPOINT:
      return nullptr;
  }
  return nullptr;
}

// A value the ramps can take: a NaN distance (a damaged position) reads as no subject.
float Ramp(DistanceShape_t shape, float distance, float nearDistance, float farDistance) {
  // The result is tested rather than the distance, so a NaN that comes from Near or Far is caught
  // too.
  const float value = DistanceRamp(shape, distance, nearDistance, farDistance);
  return std::isnan(value) ? 0.0f : value;
}
}  // namespace

template <DistanceSubject_t Subject, DistanceShape_t Shape>
void PerceptionDistance_T<Subject, Shape>::SelectTarget(AIContext* context) {
  if (!context) return;
  // One gathering call serves all three enemy kinds. Target and home point terms compile to
  // nothing here.
  if constexpr (Subject == DISTANCE_TO_ENEMY || Subject == DISTANCE_TO_ENEMY_SUMMON ||
                Subject == DISTANCE_TO_ENEMY_UNDEAD)
    context->SenseFindTargets();
  if constexpr (Subject == DISTANCE_TO_PARENT) context->SenseFindParent();
}

template <DistanceSubject_t Subject, DistanceShape_t Shape>
float PerceptionDistance_T<Subject, Shape>::Evaluate(AIContext* context) {
  NPC_c* owner = SenseOwnerOf(context);
  if (!owner) return 0.0f;
  if constexpr (Subject == DISTANCE_TO_HOMEPOINT) {
    return Ramp(Shape, DistanceTo(owner, owner->m_Home), m_fNear, m_fFar);
  } else {
    NPC_c* subject = SubjectOf(Subject, context);
    // A missing subject reads 0 in every shape, so a Far term without an enemy gives 0, not 1.
    if (!subject) return 0.0f;
    // Near and Far are plain distances, so the root is needed: a squared distance of 25 must enter
    // the ramp as 5.
    return Ramp(Shape, std::sqrt(DistanceSquared(owner, subject)), m_fNear, m_fFar);
  }
}

// The member bodies live in this file, so each pair of subject and shape in use needs its line
// here; a new alias in the header without one fails to link.
template class PerceptionDistance_T<DISTANCE_TO_TARGET, DISTANCE_IN_RANGE>;
template class PerceptionDistance_T<DISTANCE_TO_TARGET, DISTANCE_NOT_IN_RANGE>;
template class PerceptionDistance_T<DISTANCE_TO_TARGET, DISTANCE_CLOSE>;
template class PerceptionDistance_T<DISTANCE_TO_TARGET, DISTANCE_FAR>;
template class PerceptionDistance_T<DISTANCE_TO_ENEMY, DISTANCE_CLOSE>;
template class PerceptionDistance_T<DISTANCE_TO_ENEMY, DISTANCE_FAR>;
template class PerceptionDistance_T<DISTANCE_TO_ENEMY_SUMMON, DISTANCE_CLOSE>;
template class PerceptionDistance_T<DISTANCE_TO_ENEMY_SUMMON, DISTANCE_FAR>;
template class PerceptionDistance_T<DISTANCE_TO_ENEMY_UNDEAD, DISTANCE_CLOSE>;
template class PerceptionDistance_T<DISTANCE_TO_ENEMY_UNDEAD, DISTANCE_FAR>;
template class PerceptionDistance_T<DISTANCE_TO_PARENT, DISTANCE_CLOSE>;
template class PerceptionDistance_T<DISTANCE_TO_PARENT, DISTANCE_FAR>;
template class PerceptionDistance_T<DISTANCE_TO_HOMEPOINT, DISTANCE_CLOSE>;
template class PerceptionDistance_T<DISTANCE_TO_HOMEPOINT, DISTANCE_FAR>;

PerceptionPlace_c::PerceptionPlace_c(float weight, const char* name, float nearDistance, float farDistance)
    : Perception_c(weight), m_fNear(nearDistance), m_fFar(farDistance), m_szPlaceName(name) {
  LookUp();
}

// m_Place is deliberately not copied: a point received through SetPlace or Serialize stays with
// the original.
PerceptionPlace_c::PerceptionPlace_c(const PerceptionPlace_c& other)
    : Perception_c(other), m_fNear(other.m_fNear), m_fFar(other.m_fFar), m_szPlaceName(other.m_szPlaceName) {
  LookUp();
}

void PerceptionPlace_c::LookUp() {
  // Zero is the mark for no place and stays when the lookup fails. The local point is
  // uninitialised until then, so it is copied only on success.
  m_Place.m_Current = D3DXVECTOR4(0.0f, 0.0f, 0.0f, 0.0f);
  m_Place.m_szName = m_szPlaceName.Get();
  D3DXVECTOR4 point;
  if (PlaceTagGetRandom(m_szPlaceName.Get(), &point)) m_Place.m_Current = point;
}

bool PerceptionPlace_c::Serialize(Serializeable_c* stream) {
  float point[4] = {m_Place.m_Current.x, m_Place.m_Current.y, m_Place.m_Current.z, m_Place.m_Current.w};
  char name[32] = {};
  std::memcpy(name, m_Place.m_szName.Get(), std::strlen(m_Place.m_szName.Get()));
  // The order and sizes, 16 bytes and then 32, are the stream's layout. A failed transfer returns
  // before m_Place is touched.
  if (!stream->Transfer(point, sizeof point) || !stream->Transfer(name, sizeof name)) return false;
  if (stream->IsReading()) {
    name[31] = 0;
    const bool finite = std::isfinite(point[0]) && std::isfinite(point[1]) && std::isfinite(point[2]) &&
                        std::isfinite(point[3]);
    m_Place.m_Current =
        finite ? D3DXVECTOR4(point[0], point[1], point[2], point[3]) : D3DXVECTOR4(0.0f, 0.0f, 0.0f, 0.0f);
    // Only the place's name changes; m_szPlaceName, which SetPlace compares against, stays as
    // constructed.
    m_Place.m_szName = name;
  }
  return !stream->HasError();
}

// The cast cannot check the type, so callers must pass a PlaceTagPick_t or null. The return value
// does not tell whether the pick was taken.
bool PerceptionPlace_c::SetPlace(AIContext*, const void* place) {
  const auto* pick = static_cast<const PlaceTagPick_t*>(place);
  if (pick && std::strcmp(pick->m_szName.Get(), m_szPlaceName.Get()) == 0) {
    m_Place.m_Current = pick->m_Current;
    m_Place.m_szName = pick->m_szName.Get();
  }
  return true;
}

float PerceptionPlace_c::PlaceDistance(AIContext* context) const {
  NPC_c* owner = SenseOwnerOf(context);
  const D3DXVECTOR4& point = m_Place.m_Current;
  // -1 lies below any real distance, which lets the place terms' Evaluate return 0 before the
  // ramp; a Close ramp would otherwise read it as very near.
  if (!owner || (point.x == 0.0f && point.y == 0.0f && point.z == 0.0f)) return -1.0f;
  const float distance = DistanceTo(owner, point);
  // A NaN would slip past that "below 0" test, and place terms call DistanceRamp without the NaN
  // filter of Ramp.
  return std::isnan(distance) ? -1.0f : distance;
}
}  // namespace ai
