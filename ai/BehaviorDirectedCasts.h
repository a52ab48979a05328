// BehaviorDirectedCasts.h -- a script makes a character cast one named spell at one chosen
// character, as an act rather than a repeated attack: ProduceForcedCast starts the cast at once,
// past every can-cast test, and is done; CastOnCharacter turns to the selected target and casts
// at it; CastToCharactersPosition casts at a point an angle and a distance about the target. The
// last two may be forced past the rules' test and finish only once the character reports the
// spell used: the brain's stop is refused until then. Main thread only.
#pragma once
#include <cstdint>

#include "ai/BehaviorFixedTarget.h"
#include "platform/d3dx/D3DXMath.h"

struct luaL_Reg;
class hxSpell_c;

namespace ai {
// Within this angle (5 degrees) a character faces its target well enough to cast at a point by it.
constexpr float kCastFacingAngle = 0.08726646f;
// Seconds of the quick turn toward the target before such a cast.
constexpr float kCastTurnSeconds = 0.02f;

// The character starts the cast of the spell past every can-cast test (animated but for the
// spell at page 0, index 0), from the point to the point, on the target or none. Whether it went.
bool StartForcedCast(NPC_c* owner, const hxSpell_c* spell, NPC_c* target, const D3DXVECTOR4& from,
                     const D3DXVECTOR4& to);

class BehaviorProduceForcedCast_c : public BehaviorFixedTarget_c {
 public:
  // The spell found by name (warnings for none, or a spell that is no primary one).
  explicit BehaviorProduceForcedCast_c(const char* spell);
  BehaviorProduceForcedCast_c(const BehaviorProduceForcedCast_c&) = default;
  Behavior_c* Clone() const override { return new BehaviorProduceForcedCast_c(*this); }
  bool Start(AIContext* context) override;
  // One forced cast, then finished.
  bool Update(double dt, AIContext* context) override;

  hxSpell_c* m_pSpell = nullptr;
};

// What the two casts that wait for the spell's use share.
class BehaviorCastUntilUsed_c : public Behavior_c {
 public:
  BehaviorCastUntilUsed_c(const char* name, const char* className, const char* spell, bool forced);
  // The spell's own use ends the run.
  void OnSpellUsed(AIContext* context, const CharacterBrainNotice_t& notice) override;
  // Refused until the spell was used.
  bool Stop(AIContext* context) override;
  // The spell selected and cast on the target (or none) at the point: forced from the owner raised
  // by 1.0 past every test, else as the owner's own cast once the rules allow it (never for a
  // remote or held owner). With heldStops a held owner casts nothing, forced or not.
  void CastAt(NPC_c* owner, NPC_c* target, const D3DXVECTOR4& to, bool heldStops);

  hxSpell_c* m_pSpell = nullptr;
  bool m_bForced;
  bool m_bCast = false;
};

class BehaviorCastOnCharacter_c : public BehaviorCastUntilUsed_c {
 public:
  BehaviorCastOnCharacter_c(const char* spell, bool forced)
      : BehaviorCastUntilUsed_c("CastOnCharacter", "BehaviorCastOnCharacter_c", spell, forced) {}
  BehaviorCastOnCharacter_c(const BehaviorCastOnCharacter_c&) = default;
  Behavior_c* Clone() const override { return new BehaviorCastOnCharacter_c(*this); }
  bool Start(AIContext* context) override;
  bool Update(double dt, AIContext* context) override;
};

class BehaviorCastToCharactersPosition_c : public BehaviorCastUntilUsed_c {
 public:
  BehaviorCastToCharactersPosition_c(const char* spell, bool forced, float angle, float distance)
      : BehaviorCastUntilUsed_c("CastToPosition", "BehaviorCastToCharactersPosition_c", spell, forced),
        m_fDistance(distance),
        m_fAngle(angle) {}
  BehaviorCastToCharactersPosition_c(const BehaviorCastToCharactersPosition_c&) = default;
  Behavior_c* Clone() const override { return new BehaviorCastToCharactersPosition_c(*this); }
  bool Start(AIContext* context) override;
  bool Update(double dt, AIContext* context) override;
  void SelectDefaultTarget(AIContext* context) override;

  // The point the distance from the target at the angle (0 beyond it as the owner sees it, pi/2
  // to its side, pi between the two), raised by 1.0.
  D3DXVECTOR4 CastPoint(NPC_c* owner, NPC_c* target) const;

  float m_fDistance;
  float m_fAngle;  // radians
};
}  // namespace ai

// "ProduceForcedCast", "CastOnCharacter", "CastToCharactersPosition"; ends with a null name.
extern const luaL_Reg g_BehaviorDirectedCastWords[];
