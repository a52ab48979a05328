// PerceptionCondition.h -- the terms of the owner's own condition and of the clock: health and
// chi ramps, a health limit of the owner or the target, whether a named spell can be cast now (at
// the target, on itself, as a horizontal or vertical attack), the part of the day and a window of
// hours.
//
// The ramps and "Time" read directly; the others are two-state terms that swing over 0.125 s. A
// casting term looks its spell up once, when it is made (a name no spell has warns then and keeps
// no spell), and shares the record with the spell tables, which outlive the brains. The casting
// tests pass the rules the time of day, int(hour / 4), or -1 without a game client. Main thread
// only.
#pragma once
#include "ai/Perception.h"

class rpgSpellInfo_c;

namespace ai {
constexpr float kConditionTimeConstant = 0.125f;

enum ConditionRamp_t : int32_t {
  CONDITION_LOW_HEALTH,
  CONDITION_HIGH_HEALTH,
  CONDITION_LOW_CHI,
  CONDITION_HIGH_CHI
};

// Low: 1 at 0 falling to 0 at Fraction of the maximum; high: 0 up to Fraction of the maximum
// rising to 1 at the maximum (a step there for a Fraction of 1).
template <ConditionRamp_t Kind>
class PerceptionConditionRamp_T : public Perception_c {
 public:
  PerceptionConditionRamp_T(float weight, float fraction) : Perception_c(weight), m_fFraction(fraction) {}
  Perception_c* Clone() const override { return new PerceptionConditionRamp_T(*this); }
  float Evaluate(AIContext* context) override;
  float m_fFraction;
};
using PerceptionLowHealth_c = PerceptionConditionRamp_T<CONDITION_LOW_HEALTH>;
using PerceptionHighHealth_c = PerceptionConditionRamp_T<CONDITION_HIGH_HEALTH>;
using PerceptionLowChi_c = PerceptionConditionRamp_T<CONDITION_LOW_CHI>;
using PerceptionHighChi_c = PerceptionConditionRamp_T<CONDITION_HIGH_CHI>;

// The owner (or the target) has less than Limit of its maximum health, strictly; a negative limit
// takes "cl_heal_health_limit" percent.
class PerceptionHealthLimit_c : public PerceptionBinary_c {
 public:
  PerceptionHealthLimit_c(float weight, float limit, bool onSelf)
      : PerceptionBinary_c(weight, kConditionTimeConstant), m_fLimit(limit), m_bOnSelf(onSelf) {}
  Perception_c* Clone() const override { return new PerceptionHealthLimit_c(*this); }
  bool Test(AIContext* context) override;
  float m_fLimit;
  bool m_bOnSelf;
};

enum CastTest_t : int32_t {
  CAST_TEST_CAN,
  CAST_TEST_CAN_SELF,
  CAST_TEST_CANNOT,
  CAST_TEST_CAN_HORIZONTAL,
  CAST_TEST_CANNOT_HORIZONTAL,
  CAST_TEST_CAN_VERTICAL,
};

// Whether the spell can be cast now, by the steps of its kind of test.
class PerceptionCast_c : public PerceptionBinary_c {
 public:
  // Looks the spell up by name and warns as the kind says.
  PerceptionCast_c(float weight, const char* spell, CastTest_t kind, bool checkRange = true);
  PerceptionCast_c(const PerceptionCast_c&) = default;
  // The attack tests ask for the nearest enemy when no target is selected.
  void SelectTarget(AIContext* context) override;
  Perception_c* Clone() const override { return new PerceptionCast_c(*this); }
  bool Test(AIContext* context) override;

  const rpgSpellInfo_c* m_pSpell;  // the spell tables' record, or null
  CastTest_t m_eKind;
  bool m_bCheckRange;
};

template <CastTest_t Kind>
class PerceptionCast_T : public PerceptionCast_c {
 public:
  PerceptionCast_T(float weight, const char* spell, bool checkRange = true)
      : PerceptionCast_c(weight, spell, Kind, checkRange) {}
  Perception_c* Clone() const override { return new PerceptionCast_T(*this); }
};
using PerceptionCanCast_c = PerceptionCast_T<CAST_TEST_CAN>;
using PerceptionCanCastSelf_c = PerceptionCast_T<CAST_TEST_CAN_SELF>;
using PerceptionCannotCast_c = PerceptionCast_T<CAST_TEST_CANNOT>;
using PerceptionCanCastHorizontal_c = PerceptionCast_T<CAST_TEST_CAN_HORIZONTAL>;
using PerceptionCannotCastHorizontal_c = PerceptionCast_T<CAST_TEST_CANNOT_HORIZONTAL>;
using PerceptionCanCastVertical_c = PerceptionCast_T<CAST_TEST_CAN_VERTICAL>;

// The current part of the day (int(hour / 4)) is the named one; false without a game clock.
class PerceptionDayTime_c : public PerceptionBinary_c {
 public:
  PerceptionDayTime_c(float weight, const char* dayPart);
  Perception_c* Clone() const override { return new PerceptionDayTime_c(*this); }
  bool Test(AIContext* context) override;
  int32_t m_iDayPart;
};

// 1 while the hour lies strictly between From and To, the window wrapping past midnight when To
// is not above From (equal ends: all day); 0 without a game clock.
class PerceptionTime_c : public Perception_c {
 public:
  PerceptionTime_c(float weight, float from, float to) : Perception_c(weight), m_fFrom(from), m_fTo(to) {}
  Perception_c* Clone() const override { return new PerceptionTime_c(*this); }
  float Evaluate(AIContext* context) override;
  float m_fFrom;
  float m_fTo;
};

// "DayTime"'s parsing: "dawn" 1 ... "evening" 5, any other text 0 (night), any letter case.
int32_t ParseDayPart(const char* text);
}  // namespace ai

// The "Perception" words of the condition terms ("LowHealth" ... "Time"), ending with a null name.
struct luaL_Reg;
extern const luaL_Reg g_PerceptionConditionWords[];
