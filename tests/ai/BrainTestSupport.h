// BrainTestSupport.h -- what the brain tests share: behaviours and terms that write the hooks
// they hear into one log, a brain set made from a list of prototypes, and characters that own
// clones of them.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "ai/Brain.h"
#include "ai/BrainRegistry.h"
#include "characters/NPC.h"
#include "tests/ai/AITestSupport.h"

namespace test {
using HookLog_t = std::vector<std::string>;

// A term that writes "<behaviour>.term:<hook>" for every event it hears.
class LoggingTerm : public RecordingTerm {
 public:
  LoggingTerm(std::shared_ptr<HookLog_t> log, std::string owner, float value = 1.0f)
      : RecordingTerm(value), m_pLog(std::move(log)), m_sOwner(std::move(owner)) {}
  LoggingTerm(const LoggingTerm&) = default;
  ai::Perception_c* Clone() const override { return new LoggingTerm(*this); }
#define TEST_TERM_HOOK(hook) \
  void hook(AIContext*, const CharacterBrainNotice_t&) override { Log(#hook); }
  TEST_TERM_HOOK(OnCry)
  TEST_TERM_HOOK(OnCombat)
  TEST_TERM_HOOK(OnGeneratorAlert)
  TEST_TERM_HOOK(OnContainerHit)
  TEST_TERM_HOOK(OnContainerEvent)
  TEST_TERM_HOOK(OnClick)
  TEST_TERM_HOOK(OnHit)
  TEST_TERM_HOOK(OnCastReceived)
#undef TEST_TERM_HOOK
  void OnBrainRestart() override { Log("OnBrainRestart"); }

 private:
  void Log(const char* hook) { m_pLog->push_back(m_sOwner + ".term:" + hook); }
  std::shared_ptr<HookLog_t> m_pLog;
  std::string m_sOwner;
};

// A recording behaviour that writes "<name>:<hook>" for the hooks it hears.
class LoggingBehavior : public RecordingBehavior {
 public:
  LoggingBehavior(std::shared_ptr<HookLog_t> log, const char* name, const char* displayName = "")
      : RecordingBehavior(name, displayName), m_pLog(std::move(log)) {}
  LoggingBehavior(const LoggingBehavior&) = default;
  ai::Behavior_c* Clone() const override { return new LoggingBehavior(*this); }
#define TEST_BEHAVIOR_HOOK(hook) \
  void hook(AIContext*, const CharacterBrainNotice_t&) override { Log(#hook); }
  TEST_BEHAVIOR_HOOK(OnHit)
  TEST_BEHAVIOR_HOOK(OnHitAll)
  TEST_BEHAVIOR_HOOK(OnCry)
  TEST_BEHAVIOR_HOOK(OnClick)
  TEST_BEHAVIOR_HOOK(OnDeath)
  TEST_BEHAVIOR_HOOK(OnTalk)
  TEST_BEHAVIOR_HOOK(OnTalkAll)
  TEST_BEHAVIOR_HOOK(OnTeleported)
  TEST_BEHAVIOR_HOOK(OnGeneratorAlert)
  TEST_BEHAVIOR_HOOK(OnBrainPushed)
  TEST_BEHAVIOR_HOOK(OnAnimationStarted)
  TEST_BEHAVIOR_HOOK(OnTalkRequestTo)
#undef TEST_BEHAVIOR_HOOK
  void OnPlayEffect(AIContext*, const CharacterBrainNotice_t& notice) override {
    Log((std::string("OnPlayEffect ") + (notice.m_pszText ? notice.m_pszText : "")).c_str());
  }

  // The behaviour with a term of its own that logs too.
  LoggingBehavior* WithTerm(float value = 1.0f) {
    AddTerm(new LoggingTerm(m_pLog, m_szName.Get(), value));
    return this;
  }

 private:
  void Log(const char* hook) { m_pLog->push_back(std::string(m_szName.Get()) + ":" + hook); }
  std::shared_ptr<HookLog_t> m_pLog;
};

// Characters that own brains, deleted with the fixture.
class BrainCharacters {
 public:
  ~BrainCharacters() { Clear(); }
  NPC_c* Make(const char* name = "wolf") {
    m_Characters.push_back(std::make_unique<NPC_c>(static_cast<uint32_t>(m_Characters.size() + 1), name));
    return m_Characters.back().get();
  }
  void Clear() { m_Characters.clear(); }

 private:
  std::vector<std::unique_ptr<NPC_c>> m_Characters;
};

// The character's brains made from the set's prototypes (replacing any it had), the first one
// running.
inline void GiveBrainSet(NPC_c* character, ai::BrainSet_c* set, bool merge = false) {
  character->SetBrains(set->m_apPrototypes, set->m_iCount, !merge, merge);
  if (!merge && !character->HasActiveBrain()) character->ActivateTopBrain();
}
}  // namespace test
