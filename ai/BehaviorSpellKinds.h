// BehaviorSpellKinds.h -- the behaviours that cast one spell of a kind again and again while they
// run: attacks at an enemy (horizontal, vertical, instant), curses, blesses, shields and casts on
// the character itself, casts at a dead body, at an enemy's summon or at an undead enemy.
//
// They share one mechanism (BehaviorSpellKind_c): each chooses its target from its own list, turns
// to it, waits out its cooldown, asks the rules whether the spell can be cast now and casts it at
// the target raised by 1.0; every request starts the cooldown, during which the behaviour's weight
// is 0. A run allows a number of casts, counted as the character reports them used; the count
// 2147483647 is unlimited and a negative count never runs out. The classes differ in their target
// list, what their start needs, the extra tests of a cast and when they finish. Main thread only.
#pragma once
#include <cstdint>

#include "ai/BehaviorBase.h"

struct luaL_Reg;
class hxSpell_c;

namespace ai {
constexpr int32_t kUnlimitedCasts = 2147483647;

// Where a behaviour of this family looks for its target, in its list's order.
enum SpellKindTarget_t : uint32_t {
  SPELL_TARGET_FIXED = 0x01,
  SPELL_TARGET_SELECTED = 0x02,
  SPELL_TARGET_ENEMY = 0x04,
  SPELL_TARGET_OWNER = 0x08,
  SPELL_TARGET_DEAD_BODY = 0x10,
  SPELL_TARGET_ENEMY_SUMMON = 0x20,
  SPELL_TARGET_ENEMY_UNDEAD = 0x40,
};

// How a class chooses its default targets when its terms chose none.
enum SpellKindDefault_t : int32_t {
  SPELL_DEFAULT_NONE,
  SPELL_DEFAULT_FIND,         // the senses' targets, unless a target is fixed or selected
  SPELL_DEFAULT_GATHER,       // the actors in sight, once per sense step (the dead body)
  SPELL_DEFAULT_FIND_ALWAYS,  // the senses' targets every time
};

// What one class of the family is.
struct SpellKindTraits_t {
  const char* m_pszName;    // the behaviour's name
  const char* m_pszClass;   // the class's name in its warnings
  int32_t m_iKind;          // the spell kind it wants; -1 checks none
  uint32_t m_uTargets;      // SpellKindTarget_t bits
  bool m_bStartNeedsTarget;
  bool m_bStartStopsOwner;
  bool m_bLineOfSight;      // the start and every cast need a line of sight to the target
  bool m_bHeldTest;         // a held character does not cast
  bool m_bFinishNoSpell;    // finished without a spell
  bool m_bFinishAfterCast;  // finished after a cast request
  bool m_bTurns;            // turns toward a target that is not the owner
  bool m_bNeverFinishes;    // stays running, casting only while it may
  int32_t m_iDefault;       // SpellKindDefault_t
  int32_t m_iBookKind;      // a spell of this kind is taken from the owner's book at each start; -1 none
  bool m_bTakesAttackCharacter;  // a script's attack order restarts it (storing the fixed target)
};

class BehaviorSpellKind_c : public Behavior_c {
 public:
  // The spell found by name (a warning when none has it or its kind differs); Unsummon and
  // TurnUndead name none.
  BehaviorSpellKind_c(const SpellKindTraits_t& traits, const char* spell, float delay, int32_t count);
  BehaviorSpellKind_c(const BehaviorSpellKind_c& other);
  ~BehaviorSpellKind_c() override;
  // Counts the casts of the spell.
  void OnSpellUsed(AIContext* context, const CharacterBrainNotice_t& notice) override;
  void OnObjectRemoved(SceneObject_c* object) override;
  bool SetAttackCharacter(AIContext* context, NPC_c* character) override;
  bool Start(AIContext* context) override;
  bool Update(double dt, AIContext* context) override;
  // Runs the cooldown down, running or not.
  void Tick(double dt, AIContext* context) override;
  void SelectDefaultTarget(AIContext* context) override;
  // 1.0 once the cooldown is over, else 0.0.
  float GetWeight(AIContext* context) override;

  NPC_c* Target(AIContext* context) const;
  bool Exhausted() const { return m_iCastsLeft == 0; }

  const SpellKindTraits_t* m_pTraits;
  NPC_c* m_pFixedTarget = nullptr;  // a reference held; only the classes that fix a target
  hxSpell_c* m_pSpell = nullptr;
  float m_fDelay;
  float m_fCooldown = 0.0f;
  int32_t m_iMaxCasts;
  int32_t m_iCastsLeft = 0;
};

// The first spell of the kind in the character's book (pages, then indices, a level above 0);
// null for none.
hxSpell_c* FirstBookSpellOfKind(NPC_c* character, int32_t kind);

extern const SpellKindTraits_t kAttackHorizontalTraits;
extern const SpellKindTraits_t kAttackVerticalTraits;
extern const SpellKindTraits_t kUseCursesTraits;
extern const SpellKindTraits_t kUseBlessesTraits;
extern const SpellKindTraits_t kSelfCastTraits;
extern const SpellKindTraits_t kDefendShieldsTraits;
extern const SpellKindTraits_t kAttackInstantTraits;
extern const SpellKindTraits_t kUseDeadbodiesTraits;
extern const SpellKindTraits_t kUnsummonTraits;
extern const SpellKindTraits_t kTurnUndeadTraits;

// One class of the family by its traits.
template <const SpellKindTraits_t* kTraits>
class SpellKindBehavior_T : public BehaviorSpellKind_c {
 public:
  SpellKindBehavior_T(const char* spell, float delay, int32_t count)
      : BehaviorSpellKind_c(*kTraits, spell, delay, count) {}
  Behavior_c* Clone() const override { return new SpellKindBehavior_T(*this); }
};
using BehaviorAttackHorizontal_c = SpellKindBehavior_T<&kAttackHorizontalTraits>;
using BehaviorAttackVertical_c = SpellKindBehavior_T<&kAttackVerticalTraits>;
using BehaviorUseCurses_c = SpellKindBehavior_T<&kUseCursesTraits>;
using BehaviorUseBlesses_c = SpellKindBehavior_T<&kUseBlessesTraits>;
using BehaviorSelfCast_c = SpellKindBehavior_T<&kSelfCastTraits>;
using BehaviorDefendShields_c = SpellKindBehavior_T<&kDefendShieldsTraits>;
using BehaviorAttackInstant_c = SpellKindBehavior_T<&kAttackInstantTraits>;
using BehaviorUseDeadbodies_c = SpellKindBehavior_T<&kUseDeadbodiesTraits>;
using BehaviorUnsummon_c = SpellKindBehavior_T<&kUnsummonTraits>;
using BehaviorTurnUndead_c = SpellKindBehavior_T<&kTurnUndeadTraits>;
}  // namespace ai

// "AttackHorizontal", "AttackVertical", "UseCurses", "UseBlesses", "SelfCast", "DefendShields",
// "AttackInstant", "UseDeadbodies", "Unsummon", "TurnUndead"; ends with a null name.
extern const luaL_Reg g_BehaviorSpellKindWords[];
