// ClientSeedsTest.cpp -- the generated seeds of the client and common receive fuzz targets are
// inputs their readers accept: every lobby message dispatches and the saved client and game
// server read back.
#include <gtest/gtest.h>

#include <string>

#include "characters/ObjectIdTables.h"
#include "core/FileSystem.h"
#include "core/ScriptSystem.h"
#include "core/Serialize.h"
#include "core/Serializer.h"
#include "game/MenuFrameSet.h"
#include "net/GameClient.h"
#include "net/GameSave.h"
#include "net/GameServer.h"
#include "net/ModuleClientData.h"
#include "net/ModuleGameNet.h"
#include "net/NetPacket.h"
#include "net/handlers/ClientMessageHandlers.h"
#include "tests/TestSupport.h"
#include "tools/ClientFuzzInputs.h"
#include "tools/ClientSeeds.h"

namespace {
// Takes the generated client seeds one by one and hands each to the reader that its corpus name
// selects. A saved client or server is written to a scratch file and read back through the
// serializer, while the packets of a lobby seed go to the registered client handlers. The modules,
// the handlers and the menu frames are set up before the first seed and shared by all of them. The
// script system used for the saved client logs nothing and answers a random request with its low
// bound, so the outcome does not depend on chance.
class SeedScripts_c : public ScriptSystem_c {
 public:
  void Log(const char*, ...) override {}
  float GetRandom(float low, float) override { return low; }
};
}  // namespace

TEST(ClientSeedsTest, TheSeedsAreWhatTheirReadersAccept) {
  ASSERT_TRUE(GetModuleGameNet()->Init());
  ClientRegisterMessageHandlers();
  ASSERT_TRUE(GetModuleClientData()->Init());
  MenuFrameSetCreate();
  const std::vector<NetSeed_t> seeds = MakeClientSeeds();
  // Slot 0 counts ClientPacket seeds, slot 2 saved clients and slot 3 saved servers; a seed of any
  // other corpus falls into slot 1.
  int counts[4] = {};
  for (const NetSeed_t& seed : seeds) {
    SCOPED_TRACE(seed.m_sCorpus + "/" + seed.m_sName);
    ASSERT_FALSE(seed.m_Bytes.empty());
    if (seed.m_sCorpus == "ClientSerializer") {
      ++counts[2];
      const std::string path = test::ScratchDir() + "/seed_client.sav";
      ASSERT_TRUE(test::WriteFile(path, std::string(seed.m_Bytes.begin(), seed.m_Bytes.end())));
      g_GameClientHooks.m_pfnCreateScriptSystem = []() -> ScriptSystem_c* { return new SeedScripts_c; };
      // The client's record carries the id tables as the game reads them.
      g_GameClientHooks.m_pfnTransferObjectIds = SerializeObjectIdTables;
      GameClient_c client;
      Readable_c in(FileOpenPath(path.c_str()), 0x10000);
      ASSERT_TRUE(in.Open());
      SerializerTransferRegistry(in, false);
      // A non-null pointer makes the reader fill the client that already exists, and the check
      // that it is unchanged proves no other object took its place. The server branch starts from
      // null instead, gets a new object and has to delete it.
      GameClient_c* into = &client;
      SerializerReadObject(in, into);
      EXPECT_FALSE(in.HasError());
      EXPECT_EQ(into, &client);
      EXPECT_STREQ(client.m_szName, "hero");
      EXPECT_EQ(ObjectIdNext(OBJECT_IDS_ITEMS), 3u) << "the item table's counter came back";
      // The id tables, the hooks and the serializer's registry are global, so they are put back
      // before the next seed is read.
      ResetObjectIdTables();
      g_GameClientHooks = {};
      SerializerReset();
      continue;
    }
    if (seed.m_sCorpus == "GameServerRecord") {
      ++counts[3];
      const std::string path = test::ScratchDir() + "/seed_server.sav";
      ASSERT_TRUE(test::WriteFile(path, std::string(seed.m_Bytes.begin(), seed.m_Bytes.end())));
      Readable_c in(FileOpenPath(path.c_str()), kSavedGameVersion);
      in.SetRefusesDamage();
      ASSERT_TRUE(in.Open());
      SerializerTransferRegistry(in, false);
      GameServer_c* server = nullptr;
      SerializerReadObject(in, server);
      EXPECT_FALSE(in.HasError());
      ASSERT_NE(server, nullptr);
      EXPECT_EQ(server->m_TeamPool.UsedCount(), 2);
      ASSERT_NE(server->m_TeamPool.Get(9), nullptr);
      EXPECT_EQ(server->m_TeamPool.Get(9)->m_iValue, 120);
      EXPECT_EQ(server->GetGameClient().m_OwnedIds.Count(), 2);
      // The next ids come back as saved.
      if (seed.m_sName == "server_with_spent_ids") {
        EXPECT_EQ(server->m_Items.m_uNextId, 120u);
        EXPECT_EQ(server->m_Characters.m_uNextId, 9u);
        EXPECT_EQ(server->m_GameEffects.m_uNextId, 6u);
      }
      delete server;
      SerializerReset();
      continue;
    }
    ++counts[seed.m_sCorpus == "ClientPacket" ? 0 : 1];
    if (seed.m_sName != "lobby") continue;
    // The walk starts at the second byte, so the first byte of the seed belongs to no packet. The
    // check for an empty seed above keeps the size minus one from wrapping around.
    ClientFuzzForEachPacket(
        seed.m_Bytes.data() + 1, seed.m_Bytes.size() - 1, [](const uint8_t* packet, int32_t length) {
          ASSERT_EQ(packet[0], kGameNetMessageTag);
          EXPECT_TRUE(ClientDispatchMessage(packet, length)) << GameNetMessageName(packet[1]).Get();
        });
  }
  // Without these counts the test would pass on an empty seed list, since the checks in the loop
  // would not run.
  EXPECT_GT(counts[0], 0);
  EXPECT_GT(counts[1], 0);
  EXPECT_EQ(counts[2], 1);
  EXPECT_EQ(counts[3], 2);
  MenuFrameSetDestroy();
  GetModuleClientData()->Shutdown();
  GetModuleGameNet()->Shutdown();
}
