// PerceptionDistance.h -- the distance terms: how far the owner stands from a named place, its
// behaviour's target, the best enemy, enemy summon or enemy undead, its summoner or its home
// point, turned into 0..1 by a clamped ramp of two distances.
//
// None is smoothed or remembers anything but a place's point: every reading measures afresh (3D,
// the fourth component ignored), and a missing subject reads 0. Close is 1 up to Near and 0 from
// Far on; Far the mirror; InRange a tent that peaks at the band's middle; NotInRange its inverse.
// Main thread only.
#pragma once
#include "ai/Perception.h"
#include "core/String.h"
#include "objects/PlaceTags.h"

class NPC_c;

namespace ai {
enum DistanceShape_t : int32_t { DISTANCE_CLOSE, DISTANCE_FAR, DISTANCE_IN_RANGE, DISTANCE_NOT_IN_RANGE };

// The ramp of the shape over the distance, with LerpClamped's rule for equal ends.
float DistanceRamp(DistanceShape_t shape, float distance, float nearDistance, float farDistance);

// Which character a term measures to.
enum DistanceSubject_t : int32_t {
  DISTANCE_TO_TARGET,
  DISTANCE_TO_ENEMY,
  DISTANCE_TO_ENEMY_SUMMON,
  DISTANCE_TO_ENEMY_UNDEAD,
  DISTANCE_TO_PARENT,
  DISTANCE_TO_HOMEPOINT,
};

// A distance term to a character or the home point. The enemy terms ask the context for its
// targets and the parent terms for the parent in the sense step; they select nothing.
template <DistanceSubject_t Subject, DistanceShape_t Shape>
class PerceptionDistance_T : public Perception_c {
 public:
  PerceptionDistance_T(float weight, float nearDistance, float farDistance)
      : Perception_c(weight), m_fNear(nearDistance), m_fFar(farDistance) {}
  PerceptionDistance_T(const PerceptionDistance_T&) = default;

  void SelectTarget(AIContext* context) override;
  Perception_c* Clone() const override { return new PerceptionDistance_T(*this); }
  float Evaluate(AIContext* context) override;

  float m_fNear;
  float m_fFar;
};

using PerceptionCharacterInRange_c = PerceptionDistance_T<DISTANCE_TO_TARGET, DISTANCE_IN_RANGE>;
using PerceptionCharacterNotInRange_c = PerceptionDistance_T<DISTANCE_TO_TARGET, DISTANCE_NOT_IN_RANGE>;
using PerceptionCharacterClose_c = PerceptionDistance_T<DISTANCE_TO_TARGET, DISTANCE_CLOSE>;
using PerceptionCharacterFar_c = PerceptionDistance_T<DISTANCE_TO_TARGET, DISTANCE_FAR>;
using PerceptionEnemyClose_c = PerceptionDistance_T<DISTANCE_TO_ENEMY, DISTANCE_CLOSE>;
using PerceptionEnemyFar_c = PerceptionDistance_T<DISTANCE_TO_ENEMY, DISTANCE_FAR>;
using PerceptionEnemySummonClose_c = PerceptionDistance_T<DISTANCE_TO_ENEMY_SUMMON, DISTANCE_CLOSE>;
using PerceptionEnemySummonFar_c = PerceptionDistance_T<DISTANCE_TO_ENEMY_SUMMON, DISTANCE_FAR>;
using PerceptionEnemyUndeadClose_c = PerceptionDistance_T<DISTANCE_TO_ENEMY_UNDEAD, DISTANCE_CLOSE>;
using PerceptionEnemyUndeadFar_c = PerceptionDistance_T<DISTANCE_TO_ENEMY_UNDEAD, DISTANCE_FAR>;
using PerceptionParentClose_c = PerceptionDistance_T<DISTANCE_TO_PARENT, DISTANCE_CLOSE>;
using PerceptionParentFar_c = PerceptionDistance_T<DISTANCE_TO_PARENT, DISTANCE_FAR>;
using PerceptionHomepointClose_c = PerceptionDistance_T<DISTANCE_TO_HOMEPOINT, DISTANCE_CLOSE>;
using PerceptionHomepointFar_c = PerceptionDistance_T<DISTANCE_TO_HOMEPOINT, DISTANCE_FAR>;

// A distance term to a named place: its own copy of the place's current point and name. The
// place is looked up when the term is made and again for every clone (a tag with several points
// draws one from the place tags' generator each time); a point at the origin is no place (0),
// until a chosen place of the same name arrives through SetPlace.
class PerceptionPlace_c : public Perception_c {
 public:
  PerceptionPlace_c(float weight, const char* name, float nearDistance, float farDistance);
  PerceptionPlace_c(const PerceptionPlace_c& other);

  // The 48 bytes of the place: the point's four floats, then the name's 32 bytes (terminated at
  // 31 when read; a point that is not finite reads as no place). False on the stream's error.
  bool Serialize(Serializeable_c* stream) override;
  // A PlaceTagPick_t: taken when its name is the term's; true always.
  bool SetPlace(AIContext* context, const void* place) override;
  // The distance to the place's point, or -1 without a place.
  float PlaceDistance(AIContext* context) const;

  float m_fNear;
  float m_fFar;
  String_T<32> m_szPlaceName;
  PlaceTagPick_t m_Place;

 private:
  void LookUp();
};

template <DistanceShape_t Shape>
class PerceptionPlace_T : public PerceptionPlace_c {
 public:
  using PerceptionPlace_c::PerceptionPlace_c;
  Perception_c* Clone() const override { return new PerceptionPlace_T(*this); }
  float Evaluate(AIContext* context) override {
    const float distance = PlaceDistance(context);
    return distance < 0.0f ? 0.0f : DistanceRamp(Shape, distance, m_fNear, m_fFar);
  }
};

using PerceptionPlaceInRange_c = PerceptionPlace_T<DISTANCE_IN_RANGE>;
using PerceptionPlaceClose_c = PerceptionPlace_T<DISTANCE_CLOSE>;
using PerceptionPlaceFar_c = PerceptionPlace_T<DISTANCE_FAR>;
}  // namespace ai

// The "Perception" words of the distance terms ("PlaceInRange" ... "HomepointFar"), ending with a
// null name.
struct luaL_Reg;
extern const luaL_Reg g_PerceptionDistanceWords[];
