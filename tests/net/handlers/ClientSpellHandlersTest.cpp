// ClientSpellHandlersTest.cpp -- the client's attached-cast and projectile handlers through the
// dispatcher: each operation with its character or object (none when not found), explode before
// vanish, a destroyed attached cast gone from its table, and the log line of a missing one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "characters/NPC.h"
#include "HXWorld/TesselWorld.h"
#include "HXWorld/WorldObjectClasses.h"
#include "characters/ObjectIdTables.h"
#include "core/CurrentWorld.h"
#include "objects/hxObjectClasses.h"
#include "scene/ColWorld.h"
#include "scene/ModuleScene.h"
#include "tools/WorldFixtures.h"
#include "net/GameNetSpellMessages.h"
#include "net/ModuleGameNet.h"
#include "net/NetLog.h"
#include "net/handlers/ClientMessageHandlers.h"
#include "spells/hxSpell.h"
#include "tests/net/handlers/ClientDispatchSupport.h"

namespace {
// The recording classes below append to this list, so its order is the order in which the handlers
// called them. It is global because a cast's destructor writes here too, when no test code holds
// the object any more.
std::vector<std::string> g_calls;
std::vector<std::string> g_lines;

// Null becomes "none", which lets an expected string state that a handler passed no character at
// all.
std::string Name(NPC_c* object) { return object ? object->m_szName.Get() : "none"; }

class Cast_c : public hxAttachedCast_c {
 public:
  // Recorded from the destructor, so "deleted" proves that the object itself is gone and not
  // merely its id.
  ~Cast_c() override { g_calls.push_back("deleted"); }
  void OnExit(NPC_c* c) override { g_calls.push_back("exit " + Name(c)); }
  void OnEnter(NPC_c* c) override { g_calls.push_back("enter " + Name(c)); }
  void PerformAction(NPC_c* o, const D3DXVECTOR4& p) override {
    // std::to_string prints six decimals, hence "2.000000" for 2. The message carries just x, y
    // and z, so recording w shows the 1 that is filled in on the way.
    g_calls.push_back("action " + Name(o) + " " + std::to_string(p.x) + " " + std::to_string(p.w));
  }
};

class Projectile_c : public hxProjectile_c {
 public:
  Projectile_c() : hxProjectile_c(nullptr) {}
  void OnHit(NPC_c* o, const D3DXVECTOR4& p, const D3DXVECTOR4& d) override {
    // One component from each vector, at different places: {1, 2, 3} and {0, 0, 1} give "2.000000
    // 1.000000", and swapped vectors would give "0.000000 3.000000".
    g_calls.push_back("hit " + Name(o) + " " + std::to_string(p.y) + " " + std::to_string(d.z));
  }
  void Vanish() override { g_calls.push_back("vanish"); }
  void Explode() override { g_calls.push_back("explode"); }
  void OnFlyBy(NPC_c* o) override { g_calls.push_back("flyby " + Name(o)); }
  void ProduceCast(NPC_c* o, int32_t value, const D3DXVECTOR4&, const D3DXVECTOR4& d) override {
    g_calls.push_back("cast " + Name(o) + " " + std::to_string(value) + " " + std::to_string(d.x));
  }
};

class ClientSpellHandlersTest : public testing::Test {
 protected:
  void SetUp() override {
    g_calls.clear();
    g_lines.clear();
    NetLogSetSink([](int32_t, const char* line, int32_t length) { g_lines.emplace_back(line, length); });
    NetLogSetLevel(3);
    NetLogOpenChannel(NET_LOG_CLIENT, true);
    ASSERT_TRUE(GetModuleGameNet()->Init());
    ClientRegisterMessageHandlers();
    ResetObjectIdTables();
    // Both class tables are emptied before registering, so that nothing an earlier test registered
    // is still in them.
    g_SceneObjectClasses.Clear();
    g_ColObjectClasses.Clear();
    RegisterWorldObjectClasses();
    RegisterGameObjectClasses();
    m_pWorld = new TesselWorld_c(2, 2);
    SetCurrentTesselWorld(m_pWorld, false);
    m_pHero = new NPC_c(3, "hero");
    ASSERT_TRUE(ObjectIdRegister(OBJECT_IDS_CHARACTERS, 3, m_pHero));
  }
  void TearDown() override {
    // The world stops being the current one before its release, so the global never points at a
    // world that may be gone. The id tables are likewise reset before the hero is released.
    SetCurrentTesselWorld(nullptr, false);
    m_pWorld->Release();
    g_ColObjectClasses.Clear();
    g_SceneObjectClasses.Clear();
    ResetObjectIdTables();
    m_pHero->Release();
    GetModuleGameNet()->Shutdown();
    NetLogOpenChannel(NET_LOG_CLIENT, false);
    NetLogSetSink(nullptr);
    NetLogSetLevel(0);
  }
  template <typename R>
  static void Dispatch(const R& record) {
    // A fatal assertion leaves just this function: the test that called it carries on with its
    // next line.
    ASSERT_TRUE(test::DispatchToClient(&record));
  }
  // Draining comes first because a line reaches the sink, and so g_lines, when the log is drained.
  // The whole line must match, its leading tab included.
  static bool Logged(const std::string& line) {
    NetLogDrainAll();
    for (const std::string& each : g_lines)
      if (each == line) return true;
    return false;
  }

  // An effect of the test's kind in the world, under the table's next id.
  static int32_t AddedCast() {
    // The id is read after WorldAddObject, which assigns it. The tests end the cast's life with a
    // destroy message, not with delete.
    auto* cast = new Cast_c;
    WorldAddObject(cast);
    return cast->m_iNetworkId;
  }

  NPC_c* m_pHero = nullptr;
  TesselWorld_c* m_pWorld = nullptr;
};

TEST_F(ClientSpellHandlersTest, AttachedCastsActWithTheirCharactersAndLeaveTheirTableWhenDestroyed) {
  ObjectIdSetNext(OBJECT_IDS_ATTACHED_CASTS, 17);
  ASSERT_EQ(AddedCast(), 17);
  Dispatch(NetMsgAttachedCastCharacter_t{NET_MSG_ATTACHEDCAST_ENTER, 17, 3});
  // No character has id 99, yet the cast is still called, with null: "exit none".
  Dispatch(NetMsgAttachedCastCharacter_t{NET_MSG_ATTACHEDCAST_EXIT, 17, 99});
  Dispatch(NetMsgAttachedCastAction_t{NET_MSG_ATTACHED_CAST_PERFORM_ACTION, 17, {2, 0, 0}, 3});
  Dispatch(NetMsgAttachedCastId_t{NET_MSG_ATTACHED_CAST_DESTROY, 17});
  EXPECT_EQ(g_calls, (std::vector<std::string>{"enter hero", "exit none", "action hero 2.000000 1.000000",
                                               "deleted"}));
  EXPECT_EQ(ObjectIdFind(OBJECT_IDS_ATTACHED_CASTS, 17), nullptr);
  EXPECT_EQ(ObjectIdCount(OBJECT_IDS_ATTACHED_CASTS), 0);
  // A character taken from the world, still under its id, is none.
  g_calls.clear();
  // The counter goes on to 18 although 17 is free again, so an id just given up is not handed out
  // at once.
  ASSERT_EQ(AddedCast(), 18);
  m_pHero->m_bRemoved = 1;
  Dispatch(NetMsgAttachedCastCharacter_t{NET_MSG_ATTACHEDCAST_ENTER, 18, 3});
  EXPECT_EQ(g_calls, std::vector<std::string>{"enter none"});
  m_pHero->m_bRemoved = 0;
  Dispatch(NetMsgAttachedCastId_t{NET_MSG_ATTACHED_CAST_DESTROY, 18});
  // The id names nothing now.
  g_calls.clear();
  // Both messages still count as dispatched when the cast is missing. They log different lines:
  // the one for entering names the id, the one for destroying does not.
  Dispatch(NetMsgAttachedCastCharacter_t{NET_MSG_ATTACHEDCAST_ENTER, 17, 3});
  Dispatch(NetMsgAttachedCastId_t{NET_MSG_ATTACHED_CAST_DESTROY, 17});
  EXPECT_TRUE(g_calls.empty());
  EXPECT_TRUE(Logged("\tattached cast with id=17 not found"));
  EXPECT_TRUE(Logged("\tattached cast not found"));
}

TEST_F(ClientSpellHandlersTest, ProjectilesHitFlyByProduceAndExplodeBeforeTheyVanish) {
  ObjectIdSetNext(OBJECT_IDS_PROJECTILES, 600);
  auto* projectile = new Projectile_c;
  WorldAddObject(projectile);
  ASSERT_EQ(projectile->m_iNetworkId, 600);
  Dispatch(NetMsgProjectileHit_t{NET_MSG_PROJECTILE_HIT, 600, {1, 2, 3}, {0, 0, 1}, 3});
  Dispatch(NetMsgProjectileFlyBy_t{NET_MSG_PROJECTILE_FLYBY, 600, -1});
  // The value comes last in the message but second in ProduceCast, and -5 must arrive with its
  // sign.
  Dispatch(NetMsgProjectileProduceCast_t{NET_MSG_PROJECTILE_PRODUCECAST, 600, 3, {}, {1, 0, 0}, -5});
  // Explode and vanish flags of three messages to one projectile. The expected list has just one
  // "explode" and one "vanish" for them; if {1, 1} did both and {0, 1} vanished as well, there
  // would be three entries.
  const struct { uint8_t explode, vanish; } destroys[] = {{1, 1}, {0, 1}, {0, 0}};
  for (const auto& d : destroys)
    Dispatch(NetMsgProjectileDestroy_t{NET_MSG_PROJECTILE_DESTROY, 600, d.explode, d.vanish});
  EXPECT_EQ(g_calls, (std::vector<std::string>{"hit hero 2.000000 1.000000", "flyby none",
                                               "cast hero -5 1.000000", "explode", "vanish"}));
  g_calls.clear();
  Dispatch(NetMsgProjectileHit_t{NET_MSG_PROJECTILE_HIT, 601, {}, {}, 3});
  EXPECT_TRUE(g_calls.empty());
  EXPECT_TRUE(Logged("\tunknown projectile id"));
  // Vanish and Explode do no more than record here, so the projectile outlives the destroy
  // messages and the test deletes it. That must also clear its id from the table.
  WorldDeleteObject(projectile);
  EXPECT_EQ(ObjectIdCount(OBJECT_IDS_PROJECTILES), 0);
}
}  // namespace
