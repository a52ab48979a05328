// PerceptionTestSupport.h -- a flat test world for the perception families: characters of the
// class "actor" standing where the test puts them, with rules data whose values the test sets, a
// script system with the "Perception" words, and a behaviour being defined that the words attach
// their terms to.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/AILinks.h"
#include "ai/AIPools.h"
#include "ai/BrainFuzzy.h"
#include "ai/DefinitionState.h"
#include "characters/CharacterClasses.h"
#include "characters/NPC.h"
#include "characters/Party.h"
#include "characters/Player.h"
#include "characters/SenseCache.h"
#include "core/LuaStateMachine.h"
#include "core/MemoryPool.h"
#include "rpg/rpgCharacterInfo.h"
#include "scene/SceneMeshObject.h"
#include "tests/HXWorld/WorldTestSupport.h"
#include "tests/ai/AITestSupport.h"
#include "tests/core/ScriptTestSupport.h"

namespace perceptiontest {
enum : int32_t { GOOD = 0, EVIL = 1, NEUTRAL = 2, CHATTER = 3 };

// The rules data the senses and terms read, set by the test.
class TestRpg_c : public rpgCharacterInfo_c {
 public:
  TestRpg_c() {
    m_fHealth = 100.0f;
    m_afCharacteristics[RPG_MAX_HP] = 100.0f;
    m_fMana = 50.0f;
    m_afCharacteristics[RPG_MAX_MP] = 50.0f;
  }
  bool IsRaised() const override { return m_bRaisedTest; }
  int32_t GetRpgClass() const override { return m_iClass; }
  int32_t GetStrategy() const override { return m_iStrategy; }
  bool IsPartyMember() const override { return m_bParty; }
  float GetVisionRange(bool) const override { return m_fVision; }
  bool m_bRaisedTest = false;
  int32_t m_iClass = 0;
  int32_t m_iStrategy = 0;
  bool m_bParty = false;
  float m_fVision = 20.0f;
};

// A character whose bounds follow it, so the world files it where it stands.
template <typename Base_t>
class Placed_T : public Base_t {
 public:
  Placed_T(uint32_t id, const char* name) : Base_t(id, name) {
    this->m_pSphere = &m_Sphere;
    this->m_pRpgData = new TestRpg_c;
    this->m_bOnMinimap = 1;
    this->m_iAlignment = NEUTRAL;
  }
  // Its body stands 1.8 high on its place, its middle (where sight lines end) at half that.
  void OnTransformChanged() override {
    const D3DXVECTOR4 at = this->GetScenePosition();
    m_Sphere = BoundingSphere_t(at, 0.5f);
    this->m_Box = BoundingBox_t(D3DXVECTOR4(at.x - 0.3f, at.y, at.z - 0.3f, 1.0f),
                                D3DXVECTOR4(at.x + 0.3f, at.y + 1.8f, at.z + 0.3f, 1.0f));
  }
  BoundingSphere_t m_Sphere{D3DXVECTOR4(0.0f, 0.0f, 0.0f, 1.0f), 0.5f};
};

using Errors_t = std::vector<std::string>;

class PerceptionWorldTest : public worldtest::WorldTest {
 protected:
  void SetUp() override {
    m_pWorld = new TesselWorld_c(4, 4);
    SetCurrentTesselWorld(m_pWorld, false);
    m_pActors = new SceneObjectClass_Mesh_c("actor", 24, &g_SceneObjectClasses);
    m_Saved = g_AILinks;
    s_pRecord = &m_Record;
    g_AILinks.m_pfnDefinitionState = [](lua_State*) { return s_pRecord; };
    AIPoolsCreate();
    m_pBrain = new ai::BrainFuzzy_c("guard");
    m_Record.m_pBrain = m_pBrain;
    m_Record.m_pBehavior = new test::RecordingBehavior("watch");
    m_pOwner = Add(NEUTRAL, 8.0f);
  }
  void TearDown() override {
    delete m_Record.m_pBehavior;
    m_Record.m_pBehavior = nullptr;
    delete m_pBrain;
    m_Record.m_pBrain = m_pBrain = nullptr;
    PartyRemoveAll();
    for (NPC_c* character : m_Characters) character->m_AIContext.SenseReset();
    SetCurrentTesselWorld(nullptr, false);
    m_pWorld->Release();
    for (NPC_c* character : m_Characters) character->Release();
    delete m_pActors;
    g_AILinks = m_Saved;
    s_pRecord = nullptr;
    // Every AI object of the test is gone by now.
    AIPoolsRelease();
    WorldTest::TearDown();
  }
  // Registers a word list in the library "Perception".
  void Words(const luaL_Reg* words) { m_System.GetStateMachine()->RegisterLibrary("Perception", words); }
  // A character in the world at (x, 0, z) with the alignment; the test keeps a reference.
  NPC_c* Add(int32_t alignment, float x, bool player = false, float z = 8.0f) {
    const uint32_t id = uint32_t(m_Characters.size() + 1);
    NPC_c* character = player ? static_cast<NPC_c*>(new Placed_T<Player_c>(id, "p"))
                              : static_cast<NPC_c*>(new Placed_T<NPC_c>(id, "n"));
    character->m_iAlignment = alignment;
    EXPECT_TRUE(character->SetClass(m_pActors));
    character->PlaceAt(D3DXVECTOR4(x, 0.0f, z, 1.0f));
    EXPECT_TRUE(character->EnterWorld());
    m_Characters.push_back(character);
    return character;
  }
  // The objects living in the AI pools.
  static int64_t PoolAllocations() {
    int64_t count = 0;
    for (int i = 0; i < kAIPoolCount; ++i)
      if (const AIPoolEntry_t* pool = AIPoolGet(i); pool && pool->m_pPool)
        count += pool->m_pPool->GetAllocCount();
    return count;
  }
  static TestRpg_c* Rpg(NPC_c* character) { return static_cast<TestRpg_c*>(character->m_pRpgData); }
  static void MoveTo(NPC_c* character, float x, float z = 8.0f) {
    character->PlaceAt(D3DXVECTOR4(x, 0.0f, z, 1.0f));
  }
  AIContext* Context() { return &m_pOwner->m_AIContext; }
  // A fresh sense step: the cache reset, then the target selected (null: none).
  void Sense() { Context()->SenseReset(); }
  void Select(NPC_c* target) {
    Context()->SenseClearTarget();
    Context()->SenseSetTarget(target);
  }

  // Runs the text; the global "result" as Lua prints it, the reports in m_System.m_Logs.
  std::string Run(const std::string& text) {
    m_System.m_Logs.clear();
    EXPECT_TRUE(m_System.RunText(text)) << text;
    return m_System.Global("result");
  }
  Errors_t Errors() const {
    Errors_t errors;
    for (const std::string& log : m_System.m_Logs)
      if (log.rfind("Lua Error: ", 0) == 0) errors.push_back(log.substr(11, log.find('\n') - 11));
    return errors;
  }
  int32_t TermCount() const { return m_Record.m_pBehavior->m_iTermCount; }
  ai::Perception_c* Term(int index) { return m_Record.m_pBehavior->m_apTerms[index]; }
  ai::Perception_c* Last() { return Term(TermCount() - 1); }
  // Builds one term by the line and answers it (null when the word refused).
  ai::Perception_c* Build(const std::string& line) {
    const int32_t before = TermCount();
    if (Run("result = " + line) != "true" || TermCount() != before + 1) return nullptr;
    return Last();
  }
  float Eval(ai::Perception_c* term) { return term->Evaluate(Context()); }
  // Drops every term attached so far (a behaviour holds 16).
  void ClearTerms() {
    delete m_Record.m_pBehavior;
    m_Record.m_pBehavior = new test::RecordingBehavior("watch");
  }

  static inline ai::DefinitionState_t* s_pRecord = nullptr;
  test::RecordingScriptSystem m_System;
  ai::DefinitionState_t m_Record;
  ai::BrainFuzzy_c* m_pBrain = nullptr;
  AILinks_t m_Saved = {};
  TesselWorld_c* m_pWorld = nullptr;
  SceneObjectClass_c* m_pActors = nullptr;
  NPC_c* m_pOwner = nullptr;
  std::vector<NPC_c*> m_Characters;
};
}  // namespace perceptiontest
