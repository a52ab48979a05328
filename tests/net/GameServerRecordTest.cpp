// GameServerRecordTest.cpp -- the game server's own record through a stream: a played game's
// settings, client state, worlds, team scores and sight read back into a new single-play server;
// values out of their ranges refused; the scripts' state read only into a server with scripts.
#include <functional>
#include <memory>
#include <string>

#include "core/FileSystem.h"
#include "core/LuaMetaTable.h"
#include "core/LuaStateMachine.h"
#include "core/ScriptSystem.h"
#include "core/Serialize.h"
#include "core/Serializer.h"
#include "net/GameSave.h"
#include "tests/TestSupport.h"
#include "tests/net/GameServerTestSupport.h"

namespace {
// Write and Read share this one path, so a Read takes in what the Write before it left there.
std::string Path() { return test::ScratchDir() + "/game_server_record.sav"; }

// The registry goes out ahead of the server object, and Read takes the two in the same order; a
// change to one side needs the same change to the other.
bool Write(GameServer_c* server) {
  Writeable_c out(Path().c_str(), kSavedGameVersion);
  if (!out.Open()) return false;
  SerializerTransferRegistry(out, false);
  SerializerTransferObject(out, server);
  // Noted before closing, and tested after Close() in the return, so that the stream is closed
  // even when the transfer failed.
  const bool failed = out.HasError();
  return out.Close() && !failed;
}

// The server read from the file, into 'server' or, when it is null, made by the factory; false
// when the stream failed (a server made is deleted then).
bool Read(GameServer_c*& server) {
  Readable_c in(FileOpenPath(Path().c_str()), kSavedGameVersion);
  in.SetRefusesDamage();
  if (!in.Open()) return false;
  SerializerTransferRegistry(in, false);
  // SerializerReadObject takes the pointer by reference and may replace it. The caller's value is
  // kept so that a failed read hands it back: null stays null, and no pointer to a deleted server
  // gets out.
  GameServer_c* into = server;
  // True when the object was made by the factory. Only such a server may be deleted here; one
  // passed in belongs to the caller and may live on the stack.
  const bool made = SerializerReadObject(in, server);
  if (in.HasError()) {
    if (made) delete server;
    server = into;
    return false;
  }
  // A stream without errors can still leave the pointer null, and that counts as a failure too.
  return server != nullptr;
}

class GameServerRecordTest : public GameServerTest {
 protected:
  void TearDown() override {
    SerializerReset();
    GameServerTest::TearDown();
  }
};
}  // namespace

TEST_F(GameServerRecordTest, APlayedGameComesBackIntoANewSingleGameServer) {
  ASSERT_TRUE(StartGame("loc01"));
  GenerateMap();
  GameServer_c* saved = Game();
  // The numbers differ from each other, so two settings read back in the wrong order would show up
  // as a mismatch.
  saved->m_Game.m_iDifficulty = 3;
  saved->m_Game.m_iPlayerSetting = 2;
  saved->m_Game.m_iLevelSetting = 42;
  saved->m_uSeed = 0xC0FFEEu;
  saved->m_iEventNamespace = 7;
  // The player's team has its entry already; the characters' team gets one.
  int32_t slot = -1;
  *saved->m_TeamPool.IndexPoolTakeFirst(&slot) = TeamSlot_t{1, 250};
  // The entry holds the index of the pool slot, not a score. The slot has to be taken first: an
  // entry that names a free slot is refused on reading.
  saved->m_aiTeamEntries[1] = slot;
  GameClient_t& client = saved->GetGameClient();
  client.m_Sight.Push(5);
  client.m_Sight.Push(9);
  client.m_OwnedIds.Push(12);
  client.m_iOwnedCount = client.m_OwnedIds.Count();
  ASSERT_TRUE(Write(saved));

  GameServer_c* loaded = nullptr;
  ASSERT_TRUE(Read(loaded));
  // Owned from here on, so an ASSERT that returns early still frees the server. A failed Read
  // above leaves null and nothing to free.
  const std::unique_ptr<GameServer_c> owner(loaded);
  EXPECT_NE(dynamic_cast<GameServerSingle_c*>(loaded), nullptr);
  EXPECT_STREQ(loaded->GetName(), m_pLobby->GetName());
  EXPECT_EQ(loaded->m_Game.m_iDifficulty, 3);
  EXPECT_EQ(loaded->m_Game.m_iPlayerSetting, 2);
  EXPECT_EQ(loaded->m_Game.m_iLevelSetting, 42);
  EXPECT_EQ(loaded->m_uSeed, 0xC0FFEEu);
  EXPECT_EQ(loaded->m_iEventNamespace, 7);
  EXPECT_EQ(loaded->m_iGameState, saved->m_iGameState);
  const GameClient_t& read = loaded->GetGameClient();
  EXPECT_EQ(read.m_iFlags, client.m_iFlags);
  EXPECT_EQ(read.m_iWorld, client.m_iWorld);
  EXPECT_EQ(read.m_iOwnedCount, client.m_iOwnedCount);
  ASSERT_EQ(read.m_OwnedIds.Count(), client.m_OwnedIds.Count());
  for (int32_t i = 0; i < read.m_OwnedIds.Count(); ++i) EXPECT_EQ(read.m_OwnedIds[i], client.m_OwnedIds[i]);
  ASSERT_EQ(read.m_Sight.Count(), 2);
  EXPECT_EQ(read.m_Sight[0], 5u);
  EXPECT_EQ(read.m_Sight[1], 9u);
  ASSERT_EQ(loaded->m_TeamPool.UsedCount(), saved->m_TeamPool.UsedCount());
  // Walks the saved pool and looks up the same indices in the loaded one, because team entries
  // refer to slots by index: equal scores filed at other indices would not do.
  for (int32_t at = saved->m_TeamPool.FirstUsed(); at != -1; at = saved->m_TeamPool.NextOf(at)) {
    ASSERT_NE(loaded->m_TeamPool.Get(at), nullptr) << at;
    EXPECT_EQ(loaded->m_TeamPool.Get(at)->m_iMembers, saved->m_TeamPool.Get(at)->m_iMembers);
    EXPECT_EQ(loaded->m_TeamPool.Get(at)->m_iValue, saved->m_TeamPool.Get(at)->m_iValue);
  }
  EXPECT_EQ(loaded->m_aiTeamEntries[0], saved->m_aiTeamEntries[0]);
  EXPECT_EQ(loaded->m_aiTeamEntries[1], saved->m_aiTeamEntries[1]);
  EXPECT_EQ(loaded->GetWorldCount(), saved->GetWorldCount());
  GameServerWorld_c* world = loaded->GetWorld(0);
  // The null check comes first, so a missing world fails the expectation instead of crashing the
  // test.
  EXPECT_TRUE(world && std::string(world->m_szMapName.Get()) == "loc01" &&
              world->m_iState == saved->GetWorld(0)->m_iState);
}

TEST_F(GameServerRecordTest, ValuesOutOfTheirRangesAreRefused) {
  const struct {
    const char* m_szName;
    std::function<void(GameServer_c&)> m_Change;
    bool m_bRead;
  } cases[] = {
      {"unchanged", [](GameServer_c&) {}, true},
      {"difficulty 5", [](GameServer_c& s) { s.m_Game.m_iDifficulty = 5; }, false},
      {"player setting 0", [](GameServer_c& s) { s.m_Game.m_iPlayerSetting = 0; }, false},
      {"level setting 100", [](GameServer_c& s) { s.m_Game.m_iLevelSetting = 100; }, false},
      {"game state 2", [](GameServer_c& s) { s.m_iGameState = 2; }, false},
      {"client flags 32", [](GameServer_c& s) { s.GetGameClient().m_iFlags = 32; }, false},
      {"owned count -1", [](GameServer_c& s) { s.GetGameClient().m_iOwnedCount = -1; }, false},
      {"world index without worlds", [](GameServer_c& s) { s.GetGameClient().m_iWorld = 0; }, false},
      {"team entry of a free slot", [](GameServer_c& s) { s.m_aiTeamEntries[1] = 0; }, false},
      {"team entry -2",
       [](GameServer_c& s) {
         // Puts a slot in use, so that -2 is tried against a pool that is not empty. A team
         // without an entry has -1, which makes -2 the first value below the range.
         s.m_TeamPool.IndexPoolTake(0);
         s.m_aiTeamEntries[0] = -2;
       },
       false},
      {"team entry 64", [](GameServer_c& s) { s.m_aiTeamEntries[0] = 64; }, false},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(each.m_szName);
    // A fresh server for each row, so changes do not add up. It has no worlds and no team slots in
    // use, which is why index 0 is refused for both.
    GameServerSingle_c saved("lobby", 0);
    each.m_Change(saved);
    // Writing succeeds even with a bad value; the ranges are checked when the file is read.
    ASSERT_TRUE(Write(&saved));
    GameServer_c* loaded = nullptr;
    EXPECT_EQ(Read(loaded), each.m_bRead);
    // Null after a refused read, where delete does nothing.
    delete loaded;
  }
}

TEST_F(GameServerRecordTest, TheScriptsStateNeedsAServerWithScripts) {
  // Each game server makes its own scripts.
  GameServerSingle_c saved("lobby", 0);
  ASSERT_NE(saved.m_pScripts, nullptr);
  saved.m_pScripts->GetStateMachine()->GetGlobals()->SetInt("gold", 77);
  ASSERT_TRUE(Write(&saved));

  // A server made without scripts cannot take their state.
  g_GameServerHooks.m_pfnCreateScriptSystem = nullptr;
  // Null asks for a server made by the factory, which now has no hook to make scripts with.
  GameServer_c* bare = nullptr;
  EXPECT_FALSE(Read(bare));
  EXPECT_EQ(bare, nullptr);
  // Put back before the next server is built, or that one would have no scripts either. The checks
  // above are EXPECTs, so this line runs even when they fail.
  g_GameServerHooks.m_pfnCreateScriptSystem = m_SavedHooks.m_pfnCreateScriptSystem;

  GameServerSingle_c other("lobby", 0);
  GameServer_c* into = &other;
  ASSERT_TRUE(Read(into));
  // The state was read into the server passed in, and no second one was made.
  EXPECT_EQ(into, &other);
  int gold = 0;
  EXPECT_TRUE(other.m_pScripts->GetStateMachine()->GetGlobals()->GetInt("gold", &gold));
  EXPECT_EQ(gold, 77);
}
