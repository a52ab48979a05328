// PerceptionEvent.cpp -- the fading signals, the script-event pulse and its handler, the random
// mood and the time window.
#include "ai/PerceptionEvent.h"

#include <cmath>
#include <cstring>

#include "core/EventManager.h"
#include "core/MathUtil.h"
#include "core/NamedRandomGenerators.h"
#include "core/RandomLcg.h"
#include "core/ScriptSystem.h"
#include "net/GameClient.h"

namespace {
bool NameTaken(const String_T<32>& wanted, const CharacterBrainNotice_t& notice) {
  return !wanted.Get()[0] || (notice.m_pszText && std::strcmp(wanted.Get(), notice.m_pszText) == 0);
}
}  // namespace

namespace ai {
void PerceptionFading_c::Update(double dt, AIContext*) {
  if (m_dRemaining == 0.0) return;
  m_dRemaining -= dt;
  if (!(m_dRemaining > 0.0))
    m_dRemaining = 0.0;
  else if (m_dRemaining > m_dDuration)
    m_dRemaining = m_dDuration;
}

float PerceptionFading_c::Evaluate(AIContext*) {
  if (!(m_dRemaining > 0.0) || !(m_dDuration > 0.0)) return 0.0f;
  return static_cast<float>(m_dRemaining / m_dDuration);
}

void PerceptionAfterDialogBegin_c::OnDialogBegin(AIContext*, const CharacterBrainNotice_t& notice) {
  if (NameTaken(m_szDialog, notice)) Restart();
}

void PerceptionAfterDialogEnd_c::OnDialogEnd(AIContext*, const CharacterBrainNotice_t& notice) {
  if (NameTaken(m_szDialog, notice)) Restart();
}

EventForPerception_c::~EventForPerception_c() {
  if (m_pPerception) m_pPerception->m_pHandler = nullptr;
}

void EventForPerception_c::GetTypeName(char* buffer, size_t size) const {
  CopyTypeName("EventForPerception", buffer, size);
}

bool EventForPerception_c::Run(const ScriptEvent_s&, const LuaFuncArgs_c*) {
  return m_pPerception ? m_pPerception->OnScriptEvent() : true;
}

PerceptionAfterEvent_c::PerceptionAfterEvent_c(float weight, double rise, double fall, const char* event)
    : Perception_c(weight), m_dRiseTime(rise), m_dFallTime(fall), m_szEvent(event ? event : "") {
  m_dElapsed = LongAgo();
  Register();
}

PerceptionAfterEvent_c::PerceptionAfterEvent_c(const PerceptionAfterEvent_c& other)
    : Perception_c(other),
      m_dRiseTime(other.m_dRiseTime),
      m_dFallTime(other.m_dFallTime),
      m_szEvent(other.m_szEvent) {
  m_dElapsed = LongAgo();
  Register();
}

PerceptionAfterEvent_c::~PerceptionAfterEvent_c() {
  EventForPerception_c* handler = m_pHandler;
  if (!handler) return;
  m_pHandler = nullptr;
  handler->m_pPerception = nullptr;
  // Registered: the manager deletes it, or queues it while it dispatches. Taken out for deleting
  // by a manager still dispatching: that manager deletes it (once) when it is done. Otherwise
  // nobody holds it.
  if (EventManager_c* manager = handler->GetManager())
    manager->DeleteHandler(handler);
  else if (handler->m_pAddedTo && handler->m_pAddedTo->IsWalking())
    handler->m_pAddedTo->DeleteHandler(handler);
  else
    delete handler;
}

void PerceptionAfterEvent_c::Register() {
  ScriptSystem_c* scripts = g_pGameClient ? g_pGameClient->m_pScripts : nullptr;
  EventManager_c* manager = scripts ? scripts->GetEventManager() : nullptr;
  if (!manager) return;
  m_pHandler = new EventForPerception_c(m_szEvent.Get(), this);
  m_pHandler->m_pAddedTo = manager;
  manager->AddHandler(m_pHandler);
}

float PerceptionAfterEvent_c::Evaluate(AIContext*) {
  const double rise = Rise();
  const double fall = Fall();
  if (!(Window() > 0.0) || !(m_dElapsed <= rise + fall)) return 0.0f;
  if (m_dElapsed < rise) return static_cast<float>(m_dElapsed / rise);
  // With no fall the pulse is a step down at the end of the rise.
  if (!(fall > 0.0)) return 1.0f;
  return static_cast<float>(1.0 - (m_dElapsed - rise) / fall);
}

PerceptionRandom_c::PerceptionRandom_c(float base, float spread, bool onRestart, bool onReset, double period)
    : Perception_c(1.0f),
      m_fSpread(spread),
      m_fBase(base),
      m_bRerollOnRestart(onRestart),
      m_bRerollOnReset(onReset),
      m_dPeriod(period),
      m_dCountdown(period) {
  Reroll();
}

void PerceptionRandom_c::Reroll() {
  m_fValue = m_fBase + RandomLcgFloatRange(g_PerceptionRandom.State(), 0.0f, m_fSpread);
}

void PerceptionRandom_c::Update(double dt, AIContext*) {
  if (!(m_dPeriod > 0.0)) return;
  m_dCountdown -= dt;
  if (m_dCountdown >= 0.0) return;
  Reroll();
  // Adding the period until the countdown is 0 or more, in one step: a very short period under a
  // long step would otherwise loop for millions of turns.
  const double left = std::fmod(m_dCountdown, m_dPeriod);
  m_dCountdown = !(left == left) ? m_dPeriod : left < 0.0 ? left + m_dPeriod : 0.0;
  if (m_dCountdown > m_dPeriod || m_dCountdown < 0.0) m_dCountdown = 0.0;
}

float PerceptionTimeIn_c::Evaluate(AIContext*) {
  return LerpClampedDouble(m_dElapsed, m_dStart, m_dFull, 0.0, 1.0);
}
}  // namespace ai
