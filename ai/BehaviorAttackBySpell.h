// BehaviorAttackBySpell.h -- the general spell attack: a character walks toward its target until
// the spell reaches it (or stays where it is), turns to it, casts one named spell and waits up to
// ten seconds for the character to report the cast before it casts again.
//
// The target is the character of the cast awaited, else the one a script fixed, else the selected
// one; then the character itself for a blessing, the nearest enemy for any other spell. A cast in
// flight is never cut off: the brain's stop is refused while it is awaited. Main thread only.
#pragma once
#include <cstdint>

#include "ai/BehaviorFixedTarget.h"

struct luaL_Reg;
class hxSpell_c;

namespace ai {
enum BehaviorAttackBySpellStep_t : int32_t {
  SPELL_ATTACK_STEP_NONE,
  SPELL_ATTACK_STEP_APPROACH,
  SPELL_ATTACK_STEP_STRIKE,
};

// Seconds a sent cast is awaited at most.
constexpr double kSpellAttackCastWait = 10.0;

class BehaviorAttackBySpell_c : public BehaviorFixedTarget_c {
 public:
  // The spell found by name (a warning when none has it: the behaviour then never starts).
  BehaviorAttackBySpell_c(const char* spell, float distance, bool stayInPlace);
  BehaviorAttackBySpell_c(const BehaviorAttackBySpell_c& other);
  ~BehaviorAttackBySpell_c() override;
  // Any spell used, or the end of the action animation: the awaited cast is over.
  void OnSpellUsed(AIContext*, const CharacterBrainNotice_t&) override { EndWait(); }
  void OnMotionEventB(AIContext*, const CharacterBrainNotice_t&) override { EndWait(); }
  void OnObjectRemoved(SceneObject_c* object) override;
  Behavior_c* Clone() const override { return new BehaviorAttackBySpell_c(*this); }
  // Refused without a spell, a target or the rules' leave to cast; the distance falls to the reach
  // when it is 0 or beyond it, and stays so.
  bool Start(AIContext* context) override;
  // Refused while a cast is awaited.
  bool Stop(AIContext* context) override;
  // Never finished.
  bool Update(double dt, AIContext* context) override;
  // Runs the wait down, running or not.
  void Tick(double dt, AIContext* context) override;

  NPC_c* Target(AIContext* context) const;
  // The reach toward the target, no farther than the distance.
  float ReachLimit(NPC_c* owner, NPC_c* target) const;
  void Approach(NPC_c* owner, NPC_c* target);
  void Strike(NPC_c* owner, NPC_c* target);
  void EndWait();

  hxSpell_c* m_pSpell = nullptr;
  float m_fDistance;
  bool m_bStayInPlace;
  NPC_c* m_pCastTarget = nullptr;  // a reference held while its cast is awaited
  double m_dCastWait = 0.0;
  int32_t m_iStep = SPELL_ATTACK_STEP_NONE;
};
}  // namespace ai

// "AttackBySpell"; ends with a null name.
extern const luaL_Reg g_BehaviorAttackBySpellWords[];
