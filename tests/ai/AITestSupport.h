// AITestSupport.h -- recording terms and behaviours for the AI's tests: each records what was
// called on it and answers with values the test sets.
#pragma once
#include <cstring>
#include <string>
#include <vector>

#include "ai/BehaviorBase.h"
#include "ai/Perception.h"
#include "characters/SenseCache.h"
#include "core/Serialize.h"

namespace test {
// A stream over bytes in memory: a writer appends, a reader reads from the start and fails (the
// error flag) past the end.
class MemoryStream : public Serializeable_c {
 public:
  MemoryStream() : Serializeable_c(false, 0x00010000) {}
  explicit MemoryStream(std::vector<uint8_t> bytes)
      : Serializeable_c(true, 0x00010000), m_Bytes(std::move(bytes)) {}
  bool BeginChunk(const char*) override { return !HasError(); }
  void EndChunk() override {}
  bool Transfer(void* buffer, uint32_t n) override {
    if (HasError()) return false;
    if (!IsReading()) {
      const auto* bytes = static_cast<const uint8_t*>(buffer);
      for (uint32_t i = 0; i < n; ++i) m_Bytes.push_back(bytes ? bytes[i] : 0);
      return true;
    }
    if (n > m_Bytes.size() - m_uCursor) {
      SetError();
      return false;
    }
    if (buffer) std::memcpy(buffer, m_Bytes.data() + m_uCursor, n);
    m_uCursor += n;
    return true;
  }
  const char* GetFileName() override { return "memory"; }
  uint32_t GetSize() override { return static_cast<uint32_t>(m_Bytes.size()); }

  std::vector<uint8_t> m_Bytes;
  size_t m_uCursor = 0;
};

// A term worth a fixed value; it proposes a fixed target, takes a character when asked to, and
// counts the calls of its hooks.
class RecordingTerm : public ai::Perception_c {
 public:
  explicit RecordingTerm(float value = 1.0f, float weight = 1.0f) : Perception_c(weight), m_fValue(value) {}
  RecordingTerm(const RecordingTerm&) = default;
  ai::Perception_c* Clone() const override { return new RecordingTerm(*this); }
  float Evaluate(AIContext*) override { return m_fValue; }
  void SelectTarget(AIContext* context) override {
    ++m_iSelects;
    if (m_bProposes) context->SenseSetTarget(m_pProposal);
  }
  void Update(double dt, AIContext*) override {
    ++m_iUpdates;
    m_dUpdated += dt;
  }
  void Reset() override { ++m_iResets; }
  void OnBehaviorStart() override { ++m_iStarts; }
  void OnBehaviorStop() override { ++m_iStops; }
  bool Serialize(Serializeable_c* stream) override {
    return !m_bStreamFails && stream->TransferValue(m_iState);
  }
  bool SetCharacter(AIContext*, SceneObject_c* character) override {
    if (!m_bTakesCharacter) return false;
    m_pCharacter = character;
    return true;
  }

  float m_fValue;
  int32_t m_iState = 0;  // streamed
  bool m_bStreamFails = false;
  bool m_bProposes = false;
  SceneObject_c* m_pProposal = nullptr;  // not a reference
  bool m_bTakesCharacter = false;
  SceneObject_c* m_pCharacter = nullptr;  // not a reference
  int m_iSelects = 0, m_iUpdates = 0, m_iResets = 0, m_iStarts = 0, m_iStops = 0;
  double m_dUpdated = 0.0;
};

// A behaviour whose start and stop answer as set; it records the target it saw in each, the
// orders of scripts it took, and how often each was called.
class RecordingBehavior : public ai::Behavior_c {
 public:
  explicit RecordingBehavior(const char* name, const char* displayName = "") : Behavior_c(name) {
    m_szDisplayName = displayName;
  }
  RecordingBehavior(const RecordingBehavior&) = default;
  ai::Behavior_c* Clone() const override { return new RecordingBehavior(*this); }
  bool Start(AIContext* context) override {
    ++m_iStartCalls;
    m_pSeenTarget = context ? context->m_pCustom : nullptr;
    return m_bStarts;
  }
  bool Stop(AIContext* context) override {
    ++m_iStopCalls;
    m_pSeenTarget = context ? context->m_pCustom : nullptr;
    return m_bStops;
  }
  bool Update(double, AIContext* context) override {
    ++m_iUpdateCalls;
    m_pSeenTarget = context ? context->m_pCustom : nullptr;
    return m_bFinishes;
  }
  void Tick(double, AIContext*) override { ++m_iTickCalls; }
  float GetWeight(AIContext*) override { return m_fWeight; }
  bool SetPlaceName(AIContext*, const char* place) override { return Order("place", nullptr, place); }
  bool SetRoute(AIContext*, const char* route) override { return Order("route", nullptr, route); }
  bool SetFollowCharacter(AIContext*, NPC_c* other) override { return Order("follow", other, ""); }
  bool SetAttackCharacter(AIContext*, NPC_c* other) override { return Order("attack", other, ""); }
  bool SetChatCharacter(AIContext*, NPC_c* other) override { return Order("chat", other, ""); }
  bool SetTalkCharacter(AIContext*, NPC_c* other) override { return Order("talk", other, ""); }

  bool m_bStarts = true, m_bStops = true, m_bFinishes = false;
  float m_fWeight = 1.0f;
  int m_iStartCalls = 0, m_iStopCalls = 0, m_iUpdateCalls = 0, m_iTickCalls = 0;
  SceneObject_c* m_pSeenTarget = nullptr;  // not a reference
  std::string m_LastOrder, m_LastName;
  NPC_c* m_pLastCharacter = nullptr;  // not a reference
  int m_iOrders = 0;

 private:
  bool Order(const char* order, NPC_c* other, const char* name) {
    m_LastOrder = order;
    m_pLastCharacter = other;
    m_LastName = name ? name : "";
    ++m_iOrders;
    return true;
  }
};
}  // namespace test
