// BehaviorTestSupport.h -- the behaviour families' fixture: a flat land of 32 x 32 units with its
// navigation grid, the "Behavior" words in a script system whose brain is being defined, the
// level's routes behind the AI's links, and characters that may walk, registered by id.
//
// Characters do not walk by themselves here: a test reads the order a behaviour gave (the
// controller's goal, the followed object, the idle flag) and moves the character itself.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ai/AILinks.h"
#include "ai/BehaviorAttackBySpell.h"
#include "ai/BehaviorCombat.h"
#include "ai/BehaviorDirectedCasts.h"
#include "ai/BehaviorFleeing.h"
#include "ai/BehaviorFollowing.h"
#include "ai/BehaviorHomepoint.h"
#include "ai/BehaviorLook.h"
#include "ai/BehaviorMovingAttacks.h"
#include "ai/BehaviorPentagrams.h"
#include "ai/BehaviorRequests.h"
#include "ai/BehaviorSpellKinds.h"
#include "ai/BehaviorSummoning.h"
#include "ai/BehaviorTalk.h"
#include "ai/BehaviorTeleport.h"
#include "ai/BehaviorTimedSpells.h"
#include "ai/BehaviorWaiting.h"
#include "ai/BehaviorWalking.h"
#include "ai/BrainFuzzy.h"
#include "ai/DefinitionState.h"
#include "characters/MoveController.h"
#include "characters/NPC.h"
#include "characters/ObjectIdTables.h"
#include "characters/SenseCache.h"
#include "core/NamedRandomGenerators.h"
#include "level/LandRoute.h"
#include "objects/PlaceTags.h"
#include "tests/ai/AITestSupport.h"
#include "tests/core/ScriptTestSupport.h"
#include "tests/level/LandFixture.h"

namespace behaviortest {
inline ai::DefinitionState_t* g_pRecord = nullptr;

inline D3DXVECTOR4 P(float x, float y, float z) { return D3DXVECTOR4(x, y, z, 1.0f); }

class BehaviorTest : public test::LandTest {
 protected:
  void SetUp() override {
    LandTest::SetUp();
    ASSERT_TRUE(ConsoleExecuteLine("landscape_main 32 32 4 4 \"\""));
    m_Saved = g_AILinks;
    g_pRecord = &m_Record;
    g_AILinks.m_pfnDefinitionState = [](lua_State*) { return g_pRecord; };
    g_AILinks.m_pfnRouteFind = LandRouteFind;
    g_AILinks.m_pfnRouteNearestNode = LandRouteNearestCell;
    g_AILinks.m_pfnRouteNodeCount = LandRoutePointCount;
    g_AILinks.m_pfnRouteNode = LandRoutePointAt;
    g_AILinks.m_pfnRouteRingNode = RouteRingNode;
    for (const luaL_Reg* words : {g_BehaviorWalkingWords, g_BehaviorFollowingWords, g_BehaviorFleeingWords,
                                  g_BehaviorTeleportWords, g_BehaviorWaitingWords, g_BehaviorCombatWords,
                                  g_BehaviorSpellKindWords, g_BehaviorTalkWords, g_BehaviorRequestWords,
                                  g_BehaviorHomepointWords, g_BehaviorTimedSpellWords, g_BehaviorLookWords,
                                  g_BehaviorSummoningWords, g_BehaviorPentagramWords, g_BehaviorAttackBySpellWords,
                                  g_BehaviorMovingAttackWords, g_BehaviorDirectedCastWords})
      m_System.GetStateMachine()->RegisterLibrary("Behavior", words);
    m_Record.m_pBrain = &m_Brain;
    ResetObjectIdTables();
    PlaceTagsClear();
    g_BehaviorRandom.SetSeed(5);
  }
  void TearDown() override {
    delete m_Record.m_pBehavior;
    m_Record.m_pBehavior = nullptr;
    m_Made.clear();
    for (auto& character : m_Characters) {
      character->m_AIContext.SenseReset();
      MoveCtlRelease(&character->m_MoveCtl);
    }
    m_Characters.clear();
    ResetObjectIdTables();
    PlaceTagsClear();
    g_AILinks = m_Saved;
    g_pRecord = nullptr;
    LandTest::TearDown();
  }

  // Runs the text; the global "result" as Lua prints it.
  std::string Run(const std::string& text) {
    m_System.m_Logs.clear();
    EXPECT_TRUE(m_System.RunText(text)) << text;
    return m_System.Global("result");
  }
  // The texts reported through the script system.
  std::vector<std::string> Errors() const {
    std::vector<std::string> errors;
    for (const std::string& log : m_System.m_Logs)
      if (log.rfind("Lua Error: ", 0) == 0) errors.push_back(log.substr(11, log.find('\n') - 11));
    return errors;
  }
  // The behaviour the word made (the record's open one), taken over by the test; null for none.
  template <typename T>
  T* Made() {
    ai::Behavior_c* behavior = m_Record.m_pBehavior;
    m_Record.m_pBehavior = nullptr;
    if (!behavior) return nullptr;
    m_Made.emplace_back(behavior);
    return dynamic_cast<T*>(behavior);
  }
  // A character at the point that may walk, registered under the id.
  NPC_c* Character(uint32_t id, const D3DXVECTOR4& at, const char* name = "villager") {
    m_Characters.push_back(std::make_unique<NPC_c>(id, name));
    NPC_c* character = m_Characters.back().get();
    EXPECT_TRUE(IdTableAddCharacter(character, id));
    character->m_AnimCaps |= NPC_ANIM_CAN_MOVE;
    character->PlaceAt(at);
    MoveCtlInit(&character->m_MoveCtl, character);
    return character;
  }
  // The context as the wrappers hand it: the target selected, the nearest enemy and the summoner
  // found (each a reference of the context's own).
  static void Select(NPC_c* owner, SceneObject_c* target) {
    owner->m_AIContext.SenseClearTarget();
    if (target) owner->m_AIContext.SenseSetTarget(target);
  }
  static void SetEnemy(NPC_c* owner, NPC_c* enemy) {
    AIContext& context = owner->m_AIContext;
    if (enemy) enemy->AddRef();
    if (context.m_pEnemy) context.m_pEnemy->Release();
    context.m_pEnemy = enemy;
    context.m_Computed |= SENSE_TARGETS | SENSE_ACTORS;
  }
  static void SetParent(NPC_c* owner, NPC_c* parent) {
    AIContext& context = owner->m_AIContext;
    if (parent) parent->AddRef();
    if (context.m_pParent) context.m_pParent->Release();
    context.m_pParent = parent;
    context.m_Computed |= SENSE_PARENT;
  }
  // The walk ended where the character stands now (it arrived, stalled or was stopped).
  static void Arrive(NPC_c* character, const D3DXVECTOR4& at) {
    character->PlaceAt(at);
    MoveCtlStop(&character->m_MoveCtl);
  }
  static bool Idle(NPC_c* character) { return character->m_MoveCtl.Has(MOVECTL_IDLE); }
  static const D3DXVECTOR4& Goal(NPC_c* character) { return character->m_MoveCtl.m_vGoal; }

  test::RecordingScriptSystem m_System;
  ai::DefinitionState_t m_Record;
  ai::BrainFuzzy_c m_Brain{"villager"};
  AILinks_t m_Saved = {};
  std::vector<std::unique_ptr<NPC_c>> m_Characters;
  std::vector<std::unique_ptr<ai::Behavior_c>> m_Made;
};
}  // namespace behaviortest
