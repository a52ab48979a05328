// SavedGameSeedsTest.cpp -- the saved game reader's seeds, as the game server's own save writes
// them today and as they are committed, read as the fuzz target reads them: whole games load, the
// cut one is the stream's error. (The files cannot be compared byte for byte: the stream numbers
// objects by where they lie in memory.)
#include <gtest/gtest.h>

#include <string>

#include "core/FileSystem.h"
#include "core/Serialize.h"
#include "net/GameSave.h"
#include "net/GameServer.h"
#include "objects/ServerWorld.h"
#include "rpg/rpgCharacter.h"
#include "rpg/rpgCharacterTable.h"
#include "tests/TestSupport.h"
#include "tools/SavedGameSeeds.h"

TEST(SavedGameSeedsTest, TheGamesOwnSavesAndTheCommittedSeedsReadAsTheFuzzTargetReadsThem) {
  const std::vector<NetSeed_t> seeds = MakeSavedGameSeeds();
  ASSERT_EQ(seeds.size(), 7u);
  // The party's bodies name no record of their own: a read sets each up from the table's
  // "default" row, as the fuzz target's table has it.
  constexpr char kCharacters[] = "@head;Class;Level\ndefault;CIVIL;1\n";
  ASSERT_TRUE(RpgCharacterTableLoadMemory(kCharacters, sizeof(kCharacters) - 1));
  for (const NetSeed_t& seed : seeds) {
    const std::string committed =
        test::ReadFile(std::string(MORQUIST_TEST_DATA_DIR) + "/corpus/SavedGame/" + seed.m_sName);
    for (const std::string& bytes : {std::string(seed.m_Bytes.begin(), seed.m_Bytes.end()), committed}) {
      SCOPED_TRACE(seed.m_sName + (bytes == committed ? " (committed)" : " (as written now)"));
      SCOPED_TRACE("remake the committed seeds with make_saved_game_seeds tests/corpus");
      ASSERT_FALSE(bytes.empty());
      const std::string path = test::ScratchDir() + "/" + seed.m_sName;
      ASSERT_TRUE(test::WriteFile(path, bytes));
      auto* server = new GameServerSingle_c("seeds", -1);
      GrowArray_T<GameServerCharacter_i*, 8> party;
      char mapName[256] = {};
      bool loaded = false, error = false;
      {
        Readable_c stream(FileOpenPath(path.c_str()), kSavedGameVersion);
        loaded = ReadSavedGame(stream, server, &party, mapName);
        error = stream.HasError();
      }
      const bool cut = seed.m_sName.find("cut") != std::string::npos;
      EXPECT_EQ(loaded, !cut);
      EXPECT_EQ(error, cut);
      if (!cut) {
        const bool objects = seed.m_sName.find("world_with") == 0;
        const bool more = seed.m_sName.find("two_characters") == 0 || objects;
        EXPECT_STREQ(mapName, "loc01");
        EXPECT_EQ(party.Count(), more ? 2 : 1);
        EXPECT_EQ(server->GetWorldCount(), more ? 3 : 1);
        EXPECT_EQ(server->GetWorld(1), nullptr);
        // The world with objects: its two characters (one of them its corpse), the first one's
        // sword and money, and the map's four values, the object one naming that character.
        if (objects) {
          auto* world = dynamic_cast<ServerWorld_c*>(server->GetWorld(0));
          ASSERT_NE(world, nullptr);
          ASSERT_EQ(world->GetCorpseCount(), 1);
          ASSERT_EQ(world->m_MapValues.Count(), 4);
          auto* keeper = static_cast<rpgCharacter_c*>(world->m_MapValues[3].m_pObject);
          ASSERT_NE(keeper, nullptr);
          EXPECT_EQ(keeper->m_pWorld, world);
          EXPECT_EQ(keeper->GetCount(), 1);
          EXPECT_EQ(keeper->m_iMoney, 250);
          EXPECT_EQ(server->FindCharacter(keeper->GetNetworkId()), static_cast<GameServerCharacter_i*>(keeper));
          EXPECT_NE(world->GetCorpse(0).m_pCharacter, static_cast<GameServerCharacter_i*>(keeper));
        }
        // Ids spent before the save are not handed out again after it.
        if (seed.m_sName.find("ids_spent") == 0) {
          EXPECT_EQ(party[0]->GetNetworkId(), 7u);
          EXPECT_EQ(server->m_Characters.m_uNextId, 9u);
          EXPECT_EQ(server->m_Items.m_uNextId, 30u);
        }
      }
      for (GameServerCharacter_i* character : party) {
        server->RemoveCharacter(character);
        character->Release();
      }
      delete server;
    }
  }
  RpgCharacterTableFree();
}
