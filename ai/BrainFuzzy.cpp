// BrainFuzzy.cpp -- the fuzzy brain's choice, run, stream form and priority list.
#include "ai/BrainFuzzy.h"

#include <algorithm>
#include <cfloat>

#include "core/NamedRandomGenerators.h"
#include "core/RandomLcg.h"
#include "core/Serialize.h"

namespace {
// A rival must beat the current behaviour's priority by more than this share of its own.
constexpr float kSwitchMargin = 0.9f;
constexpr uint32_t kNameLength = 256;

const char* ShownName(const ai::Behavior_c* behavior) {
  return behavior->m_szDisplayName.Get()[0] ? behavior->m_szDisplayName.Get() : behavior->m_szName.Get();
}

void PrepareWithParent(ai::Behavior_c* behavior, AIContext* context) {
  // The parent goes first, the order in which the event fan-out also calls the pair.
  if (behavior->m_pParentBehavior) BehaviorPrepare(behavior->m_pParentBehavior, context);
  BehaviorPrepare(behavior, context);
}
}  // namespace

namespace ai {
Brain_c* BrainFuzzy_c::CloneKind() const {
  BrainFuzzy_c* copy = new BrainFuzzy_c(*this);
  // The member copy leaves this pointing at a behaviour the source brain owns; the clone gets its
  // own behaviours later, so it starts with none running.
  copy->m_pCurrent = nullptr;
  return copy;
}

// Restarts the switch timer and draws a new minimum stay from the behaviour's own range. Reset and
// Read set m_pCurrent directly, so they leave the timer alone.
void BrainFuzzy_c::SetCurrent(Behavior_c* behavior) {
  m_pCurrent = behavior;
  m_fElapsed = 0.0f;
  m_fDrawnSwitchDelay = behavior ? RandomLcgFloatRange(g_BrainRandom.State(), behavior->m_fSwitchDelayMin,
                                                       behavior->m_fSwitchDelayMax)
                                 : 0.0f;
}

bool BrainFuzzy_c::Think(double dt, AIContext* context) {
  if (BrainRestartFlagged(this, context)) return true;
  if (m_pCurrent) {
    m_fElapsed += static_cast<float>(dt);
    // The longer delay wins: with 2.0 for the brain and 0.5 drawn, no rival is considered before
    // 2.0 has elapsed. Without a current behaviour there is no wait.
    const float wait = std::max(m_fBrainSwitchDelay, m_fDrawnSwitchDelay);
    if (wait > m_fElapsed) return false;
  }
  float ceiling = FLT_MAX;
  // Each pass either starts a behaviour or lowers the ceiling below the refused one's priority,
  // so the passes are bounded by the behaviour count.
  for (int32_t pass = 0; pass <= m_iBehaviorCount; ++pass) {
    Behavior_c* best = nullptr;
    float bestPriority = -FLT_MAX;
    for (int32_t i = 0; i < m_iBehaviorCount; ++i) {
      const float priority = BehaviorPriority(m_apBehaviors[i], context);
      // Both comparisons are strict: on a tie the earlier behaviour wins, and whatever equals the
      // ceiling is passed over.
      if (priority > bestPriority && priority < ceiling) {
        best = m_apBehaviors[i];
        bestPriority = priority;
      }
    }
    if (!best || bestPriority <= 0.0f) return false;
    if (m_pCurrent) {
      if (best == m_pCurrent) return false;
      // With the current behaviour at 0.5, a rival at 0.55 gives 0.495 and loses, while one at 0.6
      // gives 0.54 and takes over. This keeps two close priorities from alternating.
      const double threshold = static_cast<double>(bestPriority) * static_cast<double>(kSwitchMargin);
      if (threshold <= BehaviorPriority(m_pCurrent, context)) return false;
      PrepareWithParent(m_pCurrent, context);
      // A behaviour that refuses to stop stays current, and the switch is dropped for this call.
      if (!BehaviorStop(m_pCurrent, context)) return false;
      m_pCurrent = nullptr;
    }
    PrepareWithParent(best, context);
    if (BehaviorStart(best, context)) {
      SetCurrent(best);
      return true;
    }
    // After a refusal at 0.8, the next pass looks only below 0.8, so others tied at 0.8 are
    // skipped too. The old behaviour has already stopped, so if all refuse, the brain is left with
    // none running.
    ceiling = bestPriority;
  }
  return false;
}

bool BrainFuzzy_c::RunStep(double dt, AIContext* context) {
  // Sight results from an earlier step must not answer for this one.
  m_iSeenCache = m_iUnseenCache = -1;
  bool finished = false;
  if (m_pCurrent) finished = BehaviorUpdate(m_pCurrent, dt, context);
  if (!finished) {
    for (int32_t i = 0; i < m_iInheritedCount; ++i) BehaviorTick(m_apInheritedBehaviors[i], dt, context);
    for (int32_t i = 0; i < m_iBehaviorCount; ++i) BehaviorTick(m_apBehaviors[i], dt, context);
  }
  if (!m_bRepeat) return finished;
  if (finished) {
    // A repeating brain never reports its end. Clearing the current behaviour first lets the next
    // Think choose afresh, without a delay.
    Reset(context);
    BrainRestart(this);
  }
  return false;
}

void BrainFuzzy_c::Sense(AIContext* context) {
  for (int32_t i = 0; i < m_iInheritedCount; ++i) BehaviorPrepare(m_apInheritedBehaviors[i], context);
  for (int32_t i = 0; i < m_iBehaviorCount; ++i) BehaviorPrepare(m_apBehaviors[i], context);
}

void BrainFuzzy_c::Reset(AIContext* context) {
  if (!m_pCurrent) return;
  // Unlike in Think, the result is ignored: the behaviour is dropped even if it refuses to stop.
  BehaviorStop(m_pCurrent, context);
  m_pCurrent = nullptr;
}

int32_t BrainFuzzy_c::ListPriorities(AIContext* context, BrainPriority_t* list, int32_t capacity) {
  if (!list || capacity <= 0) return 0;
  // Large enough because Add accepts no more than kBrainBehaviors.
  BrainPriority_t lines[kBrainBehaviors];
  int32_t count = 0;
  for (int32_t i = 0; i < m_iBehaviorCount; ++i)
    if (m_apBehaviors[i] != m_pCurrent)
      lines[count++] = {ShownName(m_apBehaviors[i]), BehaviorPriority(m_apBehaviors[i], context)};
  std::stable_sort(lines, lines + count, [](const BrainPriority_t& a, const BrainPriority_t& b) {
    return a.m_fPriority > b.m_fPriority;
  });
  int32_t written = 0;
  // The current behaviour leads whatever its priority: at 0.3, with others at 0.9 and 0.5 and a
  // capacity of 2, the list is 0.3, 0.9.
  if (m_pCurrent) list[written++] = {ShownName(m_pCurrent), BehaviorPriority(m_pCurrent, context)};
  for (int32_t i = 0; i < count && written < capacity; ++i) list[written++] = lines[i];
  return written;
}

bool BrainFuzzy_c::Serialize(Serializeable_c* stream) {
  if (!Brain_c::Serialize(stream)) return false;
  // The base call has already run Write or Read, so the behaviour's name precedes both timers in
  // the stream.
  stream->TransferValue(m_fElapsed);
  stream->TransferValue(m_fDrawnSwitchDelay);
  return !stream->HasError();
}

bool BrainFuzzy_c::Write(Serializeable_c* stream) {
  if (!Brain_c::Write(stream)) return false;
  String_T<kNameLength> name(m_pCurrent ? ShownName(m_pCurrent) : "");
  return stream->TransferString(name) && !stream->HasError();
}

bool BrainFuzzy_c::Read(Serializeable_c* stream) {
  if (!Brain_c::Read(stream)) return false;
  String_T<kNameLength> name;
  if (!stream->TransferString(name)) return false;
  // This only points at the behaviour; starting it is left to BrainRestartFlagged in the next
  // Think. A name that matches nothing gives null.
  if (name.Get()[0]) m_pCurrent = BrainFindBehavior(this, name.Get());
  return !stream->HasError();
}
}  // namespace ai
