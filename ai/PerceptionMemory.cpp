// PerceptionMemory.cpp -- the event memories, the user command terms, the spell-use ramp and the
// timers.
#include "ai/PerceptionMemory.h"

#include <cstring>

#include "spells/rpgSpellInfo.h"

namespace ai {
namespace {
// Within 0..1; not a number reads 0.
double Clamp01(double value) { return value > 1.0 ? 1.0 : value > 0.0 ? value : 0.0; }

// Marks a user command that is still held. Update compares against it for equality, so the value
// must be stored unchanged.
constexpr double kLargestFloat = 3.4028234663852886e38;

// MEMORY_HIT_TRIGGER is absent because Evaluate answers for it before asking here.
bool IsTrigger(MemoryKind_t kind) {
  return kind == MEMORY_CRY_TRIGGER || kind == MEMORY_COMBAT_TRIGGER || kind == MEMORY_CLICK_TRIGGER ||
         kind == MEMORY_CAST_RECEIVED_TRIGGER;
}
bool IsCast(MemoryKind_t kind) {
  return kind == MEMORY_CAST_RECEIVED || kind == MEMORY_CAST_RECEIVED_TRIGGER;
}
}  // namespace

// Sets the full duration and does not add to it: with 2 left of 5, the memory goes back to 5, not
// 7. Callers with two kinds repeat one to fill the third slot.
void PerceptionMemory_c::Restart(MemoryKind_t a, MemoryKind_t b, MemoryKind_t c) {
  if (m_eKind == a || m_eKind == b || m_eKind == c) m_dRemaining = m_dDuration;
}

void PerceptionMemory_c::OnCry(AIContext*, const CharacterBrainNotice_t&) {
  // A generator alert restarts MEMORY_CRY and MEMORY_CRY_TRIGGER as well; MEMORY_CRY_ALERT answers
  // to cries alone.
  Restart(MEMORY_CRY_ALERT, MEMORY_CRY, MEMORY_CRY_TRIGGER);
}
void PerceptionMemory_c::OnGeneratorAlert(AIContext*, const CharacterBrainNotice_t&) {
  Restart(MEMORY_GENERATOR_ALERT, MEMORY_CRY, MEMORY_CRY_TRIGGER);
}
void PerceptionMemory_c::OnCombat(AIContext*, const CharacterBrainNotice_t&) {
  Restart(MEMORY_COMBAT, MEMORY_COMBAT_TRIGGER, MEMORY_COMBAT);
}
void PerceptionMemory_c::OnClick(AIContext*, const CharacterBrainNotice_t&) {
  Restart(MEMORY_CLICK, MEMORY_CLICK_TRIGGER, MEMORY_CLICK);
}
void PerceptionMemory_c::OnHit(AIContext*, const CharacterBrainNotice_t&) {
  Restart(MEMORY_HIT, MEMORY_HIT_TRIGGER, MEMORY_HIT);
}
void PerceptionMemory_c::OnCastReceived(AIContext*, const CharacterBrainNotice_t&) {
  Restart(MEMORY_CAST_RECEIVED, MEMORY_CAST_RECEIVED_TRIGGER, MEMORY_CAST_RECEIVED);
}

void PerceptionMemory_c::Update(double dt, AIContext*) {
  if (IsCast(m_eKind)) {
    // With 0.1 left, a step of 0.25 gives -0.15, and the next step sets 0. Other kinds stay at
    // -0.15, which Evaluate also reads as 0.
    m_dRemaining = m_dRemaining > 0.0 ? m_dRemaining - dt : 0.0;
  } else if (m_dRemaining > 0.0) {
    // It may end slightly below 0.
    m_dRemaining -= dt;
  }
}

void PerceptionMemory_c::OnBehaviorStop() {
  // Hit and cast memories end with the behavior; cry, generator, combat and click memories run on.
  if (m_eKind == MEMORY_HIT || m_eKind == MEMORY_HIT_TRIGGER || IsCast(m_eKind)) m_dRemaining = 0.0;
}

float PerceptionMemory_c::Evaluate(AIContext*) {
  if (m_eKind == MEMORY_HIT_TRIGGER) return m_dRemaining > 0.0 ? 1.0f : 0.0f;
  // A memory of no duration has nothing to show.
  if (!(m_dDuration > 0.0)) return 0.0f;
  // Fades in a straight line: 1 left of 4 gives 0.25. A trigger kind turns the same share into a
  // full 1 until the time is up.
  const double share = Clamp01(m_dRemaining / m_dDuration);
  if (IsTrigger(m_eKind)) return share > 0.0 ? 1.0f : 0.0f;
  const bool formA =
      m_eKind == MEMORY_CRY_ALERT || m_eKind == MEMORY_GENERATOR_ALERT || m_eKind == MEMORY_HIT;
  if (formA && !(m_dRemaining > 0.0)) return 0.0f;
  return static_cast<float>(share);
}

void Perception_UserCommand_c::Update(double dt, AIContext* context) {
  if (m_dRemaining > 0.0 && m_dRemaining != kLargestFloat) m_dRemaining -= dt;
  m_fValue = Test(context) ? 1.0f : 0.0f;
}

void Perception_UserCommand_c::Reset() {
  m_dRemaining = 0.0;
  // Update writes 0 or 1, so -1 stands apart from a tested result.
  m_fValue = -1.0f;
}

void Perception_UserCommand_c::OnUserCommand(AIContext*, const CharacterBrainNotice_t& notice) {
  const bool flag = notice.m_aiValues[0] != 0;
  m_bActive = flag;
  m_fValue = -1.0f;
  // A nonzero first value holds the command with no countdown; zero starts the countdown of
  // m_fDuration.
  m_dRemaining = flag ? kLargestFloat : m_fDuration;
}

void Perception_UserCommand_c::OnCastReceived(AIContext*, const CharacterBrainNotice_t&) {
  // This also ends a held command, since it overwrites the marker value.
  if (m_bResetOnCast) m_dRemaining = 0.0;
}

void PerceptionUserCommandTrigger_c::Update(double dt, AIContext* context) {
  if (m_dRemaining > 0.0) m_dRemaining -= dt;
  m_fValue = Test(context) ? 1.0f : 0.0f;
}

void PerceptionUserCommandTrigger_c::Reset() {
  m_bActive = false;
  m_dRemaining = 0.0;
}

void PerceptionUserCommandTrigger_c::OnUserCommand(AIContext*, const CharacterBrainNotice_t& notice) {
  const bool flag = notice.m_aiValues[0] != 0;
  m_bActive = flag;
  // The countdown starts when the flag goes off; switching it on leaves the remaining time alone.
  if (!flag) m_dRemaining = m_dDuration;
}

PerceptionAfterUseSpell_c::PerceptionAfterUseSpell_c(float weight, double rise, double fall,
                                                     const char* spell)
    : Perception_c(weight), m_dRiseTime(rise), m_dFallTime(fall), m_szSpellName(spell) {
  // Starting at 0 would read as a spell used just now.
  m_dElapsed = LongAgo();
}

void PerceptionAfterUseSpell_c::OnSpellUsed(AIContext*, const CharacterBrainNotice_t& notice) {
  // A term without a spell name reacts to any spell.
  if (!m_szSpellName.Get()[0]) {
    m_dElapsed = 0.0;
    return;
  }
  const auto* spell = static_cast<const rpgSpellInfo_c*>(notice.m_pRecord);
  // The match is exact, including case, and a notice without a record is ignored.
  if (spell && std::strcmp(spell->m_szName.Get(), m_szSpellName.Get()) == 0) m_dElapsed = 0.0;
}

float PerceptionAfterUseSpell_c::Evaluate(AIContext*) {
  // A rise or fall of no time is a step at its edge.
  const double rise = m_dRiseTime > 0.0 ? m_dRiseTime : 0.0;
  const double fall = m_dFallTime > 0.0 ? m_dFallTime : 0.0;
  // With rise 2 and fall 4, an elapsed time of 1 gives 0.5, 2 gives 1, 5 gives 0.25 and anything
  // above 6 gives 0. The negated test also sends not a number to 0.
  if (!(m_dElapsed <= rise + fall)) return 0.0f;
  if (m_dElapsed < rise) return static_cast<float>(Clamp01(m_dElapsed / rise));
  if (!(fall > 0.0)) return 1.0f;
  return static_cast<float>(Clamp01(1.0 - (m_dElapsed - rise) / fall));
}

uint32_t PerceptionPhaseNumber() {
  // An odd step walks every number of 0..255 before one comes again.
  static uint32_t s_uBuilt = 0;
  // Gives 0, 97, 194, 35 and so on. Timers and strobes share the counter, and its wrap at 32 bits
  // keeps the sequence because 256 divides that range.
  return (s_uBuilt++ * 97u) & 255u;
}

PerceptionTimer_c::PerceptionTimer_c(float weight, double rise, double fall, double period, bool randomPhase)
    : Perception_c(weight),
      m_dRiseTime(rise),
      m_dFallTime(fall),
      m_dPeriod(period),
      m_bRandomPhase(randomPhase) {
  const uint32_t k = PerceptionPhaseNumber();
  // Spreads timers over the cycle: period 10 with k 97 starts at about 3.8.
  m_dPhase = randomPhase && period > 0.0 ? period * k / 255.0 : 0.0;
}

void PerceptionTimer_c::Update(double dt, AIContext*) {
  // Without a period there is no cycle to run through.
  if (!(m_dPeriod > 0.0)) {
    m_dPhase = 0.0;
    return;
  }
  m_dPhase += dt;
  // Keeps the overshoot so the cycle does not drift: 9.9 plus 0.2 with period 10 becomes 0.1. One
  // subtraction suffices while dt is no longer than the period.
  if (m_dPhase > m_dPeriod) m_dPhase -= m_dPeriod;
}

float PerceptionTimer_c::Evaluate(AIContext*) {
  // The peak lies at the wrap, with the fall after it and the rise before it. With period 10, fall
  // 2 and rise 4, phase 1 gives 0.5, phase 5 gives 0, phase 8 gives 0.5 and phase 10 gives 1.
  const double falling =
      m_dFallTime > 0.0 ? (m_dFallTime - m_dPhase) / m_dFallTime : (m_dPhase <= 0.0 ? 1.0 : 0.0);
  const double rising = m_dRiseTime > 0.0 ? (m_dRiseTime - m_dPeriod + m_dPhase) / m_dRiseTime
                                          : (m_dPhase >= m_dPeriod ? 1.0 : 0.0);
  return static_cast<float>(Clamp01(falling > rising ? falling : rising));
}

PerceptionStrobe_c::PerceptionStrobe_c(float weight, double interval, double initialDelay)
    : PerceptionBinary_c(weight, kMemoryTimeConstant), m_dInterval(interval), m_dInitialDelay(initialDelay) {
  const uint32_t k = PerceptionPhaseNumber();
  // A negative delay asks for a spread start: interval 5 with k 97 waits about 1.9.
  m_dRemaining = initialDelay < 0.0 ? interval * k / 255.0 : initialDelay;
  if (!(m_dRemaining > 0.0)) m_dRemaining = 0.0;
}

void PerceptionStrobe_c::Update(double dt, AIContext* context) {
  m_dRemaining -= dt;
  if (!(m_dRemaining > 0.0)) m_dRemaining = 0.0;
  m_fValue = Test(context) ? 1.0f : 0.0f;
}

void PerceptionStrobe_c::OnBehaviorStop() {
  // A stop waits the whole interval again; the initial delay is not reused.
  m_dRemaining = m_dInterval > 0.0 ? m_dInterval : 0.0;
  m_fValue = -1.0f;
}

void PerceptionActionTime_c::Update(double dt, AIContext* context) {
  m_dRemaining -= dt;
  // Written as a negated test so that not a number becomes 0 too.
  if (!(m_dRemaining > 0.0)) m_dRemaining = 0.0;
  m_fValue = Test(context) ? 1.0f : 0.0f;
}
}  // namespace ai
