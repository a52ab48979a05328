// PerceptionState.h -- yes-or-no questions about the owner or its target: the owner itself,
// alive, in the party, of a level, under a spell, wearing an item; the owner's selected spell of a
// kind; a mass spell castable now with enough enemies in reach; and the summoned character's
// damage term.
//
// A term that needs a target reads 0 without one. The three two-state terms (HasSpellInSlot and
// the CanCastMass pair) follow their test with a lag, 0.125 s unless "ControlLag" sets another.
// Numbers that index or count (a spell kind, a minimum) are converted through FloatToInt and
// checked before use. Main thread only.
#pragma once
#include "ai/Perception.h"
#include "core/String.h"

class rpgSpellInfo_c;

namespace ai {
constexpr float kStateTimeConstant = 0.125f;

// Which question a plain term asks of its target.
enum StateQuestion_t : int32_t { STATE_IS_SELF, STATE_IS_ALIVE, STATE_IS_PARTY_MEMBER };

template <StateQuestion_t Question>
class PerceptionState_T : public Perception_c {
 public:
  explicit PerceptionState_T(float weight) : Perception_c(weight) {}
  Perception_c* Clone() const override { return new PerceptionState_T(*this); }
  float Evaluate(AIContext* context) override;
};
using PerceptionIsSelf_c = PerceptionState_T<STATE_IS_SELF>;
using PerceptionIsAlive_c = PerceptionState_T<STATE_IS_ALIVE>;
using PerceptionIsPartyMember_c = PerceptionState_T<STATE_IS_PARTY_MEMBER>;

// 1 when Minimum <= the owner's level <= Maximum; no target needed. The range goes with the
// brain's replicated state.
class PerceptionLevelInRange_c : public Perception_c {
 public:
  PerceptionLevelInRange_c(float weight, float minimum, float maximum)
      : Perception_c(weight), m_fMinimum(minimum), m_fMaximum(maximum) {}
  // The minimum, then the maximum, 4 bytes each. A stream that ends early sets its error and
  // leaves both fields as they were; false then.
  bool Serialize(Serializeable_c* stream) override;
  Perception_c* Clone() const override { return new PerceptionLevelInRange_c(*this); }
  float Evaluate(AIContext* context) override;

  float m_fMinimum;
  float m_fMaximum;
};

// The target carries the spell (page, index) among its attached casts; -1, -1 (not found) reads 0.
class PerceptionIsUnderSpell_c : public Perception_c {
 public:
  PerceptionIsUnderSpell_c(float weight, const char* spell);
  Perception_c* Clone() const override { return new PerceptionIsUnderSpell_c(*this); }
  float Evaluate(AIContext* context) override;

  int32_t m_iPage = -1;
  int32_t m_iIndex = -1;
};

// The target wears an item of the tech name (exactly) in an equipment slot.
class PerceptionCharacterItem_c : public Perception_c {
 public:
  PerceptionCharacterItem_c(float weight, const char* item)
      : Perception_c(weight), m_szItem(item ? item : "") {}
  Perception_c* Clone() const override { return new PerceptionCharacterItem_c(*this); }
  float Evaluate(AIContext* context) override;

  String_T<64> m_szItem;
};

// The mass spell can be cast now and at least Minimum hostile actors of the step's gathering
// count: those the owner sees (Horizontal) or all of them (Vertical).
template <bool NeedsSight>
class PerceptionCanCastMass_T : public PerceptionBinary_c {
 public:
  PerceptionCanCastMass_T(float weight, const char* spell, int32_t minimum);
  // Gathers the actors unless a target is already selected.
  void SelectTarget(AIContext* context) override;
  Perception_c* Clone() const override { return new PerceptionCanCastMass_T(*this); }
  bool Test(AIContext* context) override;

  const rpgSpellInfo_c* m_pSpell;  // not owned; null when not found
  int32_t m_iMinimum;
};
using PerceptionCanCastMassHorizontal_c = PerceptionCanCastMass_T<true>;
using PerceptionCanCastMassVertical_c = PerceptionCanCastMass_T<false>;

// The owner's selected spell has information of the AI kind (0..15; another kind never holds).
class PerceptionHasSpellInSlot_c : public PerceptionBinary_c {
 public:
  PerceptionHasSpellInSlot_c(float weight, int32_t kind)
      : PerceptionBinary_c(weight, kStateTimeConstant), m_iKind(kind) {}
  Perception_c* Clone() const override { return new PerceptionHasSpellInSlot_c(*this); }
  bool Test(AIContext* context) override;

  int32_t m_iKind;
};

// Asks the context for its picks in the sense step and always reads 0; its parameter is kept.
class PerceptionUnsummonSelfDamage_c : public Perception_c {
 public:
  PerceptionUnsummonSelfDamage_c(float weight, float parameter)
      : Perception_c(weight), m_fParameter(parameter) {}
  void SelectTarget(AIContext* context) override;
  Perception_c* Clone() const override { return new PerceptionUnsummonSelfDamage_c(*this); }
  float Evaluate(AIContext*) override { return 0.0f; }

  float m_fParameter;
};
}  // namespace ai

// The "Perception" words of the state and spell terms ("IsSelf" ... "UnsummonSelfDamage") and
// "ControlLag", ending with a null name.
struct luaL_Reg;
extern const luaL_Reg g_PerceptionStateWords[];
