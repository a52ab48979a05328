// TestBrain.h -- a scripted brain for the characters' tests: it answers Run and Think as it is told,
// counts every operation and notice into a log shared with its clones, and enters the AI's
// prototype registry by its id with the may-instance flag it is given.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "ai/Behavior.h"
#include "characters/CharacterBrain.h"
#include "characters/NPC.h"
#include "core/Serialize.h"

namespace test {
// What the brains of one prototype did, in order ("start guard", "run guard 0.060", ...).
struct BrainLog_t {
  std::vector<std::string> m_Lines;
  int32_t Count(const std::string& line) const {
    int32_t count = 0;
    for (const std::string& each : m_Lines) count += each == line;
    return count;
  }
};

class TestBrain_c : public CharacterBrain_i {
 public:
  // A prototype of the id; registered while it lives when register is set.
  TestBrain_c(const char* name, int32_t id, std::shared_ptr<BrainLog_t> log, bool mayInstance = true,
              bool registered = true)
      : m_sName(name), m_iId(id), m_pLog(std::move(log)), m_bRegistered(registered) {
    if (m_bRegistered) BrainPrototypeAdd(this, mayInstance);
  }
  ~TestBrain_c() override {
    if (m_bRegistered) BrainPrototypeRemove(this);
    m_pLog->m_Lines.push_back("delete " + m_sName);
  }

  const char* GetBrainName() const override { return m_sName.c_str(); }
  int32_t GetBrainId() const override { return m_iId; }
  CharacterBrain_i* Clone() const override {
    TestBrain_c* clone = new TestBrain_c(m_sName.c_str(), m_iId, m_pLog, false, false);
    clone->m_bFinishes = m_bFinishes;
    clone->m_bWantsTargets = m_bWantsTargets;
    clone->m_iState = m_iState;
    clone->m_sBehavior = m_sBehavior;
    return clone;
  }
  void Bind(NPC_c*) override { Log("bind"); }
  void Start(AIContext*) override { Log("start"); }
  void Stop(AIContext*) override { Log("stop"); }
  void Reset(AIContext*) override { Log("reset"); }
  bool Run(double dt, AIContext*) override {
    Log("run", dt);
    return m_bFinishes;
  }
  bool Think(double dt, AIContext*) override {
    Log("think", dt);
    return false;
  }
  void Sense(AIContext*) override { Log("sense"); }
  void PassLevelState(uint32_t state, int32_t value) override {
    Log("level " + std::to_string(state) + " " + std::to_string(value));
  }
  // Its state: one word.
  bool Transfer(Serializeable_c* stream) override { return stream->TransferValue(m_iState); }
  bool WantsTargets() const override { return m_bWantsTargets; }
  void Notify(CharacterBrainEvent_t event, AIContext*, const CharacterBrainNotice_t&) override {
    Log("notice " + std::to_string(event));
  }
  void TellBehavior(CharacterBehaviorEvent_t hook, AIContext*, const CharacterBrainNotice_t&) override {
    Log("behaviour " + std::to_string(hook));
  }
  bool SetPlace(AIContext*, const void*) override {
    Log("place");
    return true;
  }
  const char* GetCurrentBehaviorName() const override {
    return m_sBehavior.empty() ? nullptr : m_sBehavior.c_str();
  }

  std::string m_sName;
  int32_t m_iId;
  std::shared_ptr<BrainLog_t> m_pLog;
  bool m_bRegistered;
  bool m_bFinishes = false;
  bool m_bWantsTargets = false;
  int32_t m_iState = 0;
  std::string m_sBehavior;  // the behaviour it runs; none when empty

 private:
  void Log(const std::string& what) { m_pLog->m_Lines.push_back(what + " " + m_sName); }
  void Log(const std::string& what, double dt) {
    char text[32];
    std::snprintf(text, sizeof(text), " %.3f", dt);
    m_pLog->m_Lines.push_back(what + " " + m_sName + text);
  }
};

// Replaces the character's brains by plain AI brains of the names, in order.
inline void GiveBrains(NPC_c* character, std::initializer_list<const char*> names) {
  std::vector<std::unique_ptr<ai::Brain_c>> prototypes;
  std::vector<CharacterBrain_i*> set;
  for (const char* name : names) {
    prototypes.push_back(std::make_unique<ai::Brain_c>(name));
    set.push_back(prototypes.back().get());
  }
  character->ClearBrains();
  character->SetBrains(set.data(), static_cast<int32_t>(set.size()), true, false);
}
}  // namespace test
