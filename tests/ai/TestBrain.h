// TestBrain.h -- a test-only brain kind: it answers Run and Think as it is told, counts every
// operation and notice into a log shared with its clones, streams one word of state, and enters
// the prototype registry by the id and the may-instance flag it is given.
#pragma once
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "ai/Brain.h"
#include "ai/BrainFuzzy.h"
#include "ai/BrainRegistry.h"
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

class TestBrain_c : public ai::Brain_c {
 public:
  // A prototype of the id; registered while it lives when register is set.
  TestBrain_c(const char* name, int32_t id, std::shared_ptr<BrainLog_t> log, bool mayInstance = true,
              bool registered = true)
      : Brain_c(name), m_sName(name), m_pLog(std::move(log)), m_bRegistered(registered) {
    // The base took the next id and entered the registry under it: this kind chooses its own.
    BrainPrototypeRemove(this);
    m_iId = id;
    if (m_bRegistered) BrainPrototypeAdd(this, mayInstance);
  }
  ~TestBrain_c() override { m_pLog->m_Lines.push_back("delete " + m_sName); }

  const char* GetBrainName() const override { return m_sName.c_str(); }
  Brain_c* CloneKind() const override { return new TestBrain_c(*this); }
  void Bind(NPC_c* character) override {
    Log("bind");
    Brain_c::Bind(character);
  }
  void Start(AIContext* context) override {
    Log("start");
    Brain_c::Start(context);
  }
  void Stop(AIContext* context) override {
    Log("stop");
    Brain_c::Stop(context);
  }
  void Reset(AIContext*) override { Log("reset"); }
  bool RunStep(double dt, AIContext*) override {
    Log("run", dt);
    return m_bFinishes;
  }
  bool Think(double dt, AIContext*) override {
    Log("think", dt);
    return false;
  }
  void Sense(AIContext*) override { Log("sense"); }
  int32_t ListPriorities(AIContext*, ai::BrainPriority_t*, int32_t) override { return 0; }
  ai::Behavior_c* GetCurrent() const override { return nullptr; }
  void PassLevelState(uint32_t state, int32_t value) override {
    Log("level " + std::to_string(state) + " " + std::to_string(value));
  }
  // Its state: one word.
  bool Serialize(Serializeable_c* stream) override { return stream->TransferValue(m_iState); }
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
  std::shared_ptr<BrainLog_t> m_pLog;
  bool m_bRegistered;
  bool m_bFinishes = false;
  bool m_bWantsTargets = false;
  int32_t m_iState = 0;
  std::string m_sBehavior;  // the behaviour it runs; none when empty

 protected:
  TestBrain_c(const TestBrain_c& other) = default;

 private:
  void Log(const std::string& what) { m_pLog->m_Lines.push_back(what + " " + m_sName); }
  void Log(const std::string& what, double dt) {
    char text[32];
    std::snprintf(text, sizeof(text), " %.3f", dt);
    m_pLog->m_Lines.push_back(what + " " + m_sName + text);
  }
};

// Replaces the character's brains by fuzzy brains of the names, in order, without behaviours.
inline void GiveBrains(NPC_c* character, std::initializer_list<const char*> names) {
  std::vector<std::unique_ptr<ai::Brain_c>> prototypes;
  std::vector<CharacterBrain_i*> set;
  for (const char* name : names) {
    prototypes.push_back(std::make_unique<ai::BrainFuzzy_c>(name));
    set.push_back(prototypes.back().get());
  }
  character->ClearBrains();
  character->SetBrains(set.data(), static_cast<int32_t>(set.size()), true, false);
}
}  // namespace test
