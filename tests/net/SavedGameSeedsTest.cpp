// SavedGameSeedsTest.cpp -- the saved game reader's seeds, as the game server's own save writes
// them today and as they are committed, read as the fuzz target reads them: whole games load, the
// cut one is the stream's error; and the writer gives the same bytes every time it runs.
#include <gtest/gtest.h>

#include <string>

#include "core/FileSystem.h"
#include "core/Serialize.h"
#include "net/GameSave.h"
#include "net/GameServer.h"
#include "objects/ServerObjectClasses.h"
#include "objects/ServerTrigger.h"
#include "objects/ServerWorld.h"
#include "core/EventManager.h"
#include "core/ScriptSystem.h"
#include "rpg/ServerCharacterGenerator.h"
#include "rpg/rpgContainer.h"
#include "rpg/rpgCharacter.h"
#include "rpg/rpgCharacterTable.h"
#include "tests/TestSupport.h"
#include "spells/ServerTrap.h"
#include "tools/SavedGameSeeds.h"

namespace {
template <typename Object_t, int N>
Object_t* Filed(GameServerIdTable_T<N, GameServerWorldObject_i>& table, uint32_t id) {
  auto* entry = table.m_Table.Lookup(id);
  return entry ? dynamic_cast<Object_t*>(entry->m_Value) : nullptr;
}

// The seed world's map objects after the read: the broken container, the lever and the mover in
// the server's tables under id 0 on world 0; the event zone with the keeper inside and fired, the
// trap with its spell and the spawn place at its number in the world's lists.
void ExpectSeedWorldObjects(GameServer_c* server, ServerWorld_c* world, rpgCharacter_c* keeper) {
  auto* container = Filed<rpgContainer_c>(server->m_Containers, 0);
  ASSERT_NE(container, nullptr);
  EXPECT_FALSE(container->m_bAlive);
  EXPECT_STREQ(container->m_GenerateList.Get(), "barrel_loot");
  EXPECT_STREQ(container->m_EventName.Get(), "barrel_broken");
  EXPECT_EQ(container->m_iWorld, 0);
  EXPECT_EQ(container->m_Box.max.z, 62.0f);
  auto* lever = Filed<rpgLever_c>(server->m_Levers, 0);
  ASSERT_NE(lever, nullptr);
  EXPECT_STREQ(lever->m_Event.m_szName, "gate_open");
  EXPECT_EQ(lever->m_Event.m_iArgument, 3);
  auto* mover = Filed<rpgMover_c>(server->m_Movers, 0);
  ASSERT_NE(mover, nullptr);
  EXPECT_EQ(mover->m_iState, 2);
  EXPECT_EQ(server->m_Movers.m_uNextId, 1u);
  ServerEventTrigger_c* zone = nullptr;
  ServerTrap_c* trap = nullptr;
  int32_t zones = 0;
  for (QLink_T<0>* link = world->m_apClassLists[SERVER_CLASS_TRIGGER]; link; link = link->m_pNext, ++zones) {
    SceneObject_c* object = SceneObjectFromClassLink(link);
    if (auto* event = dynamic_cast<ServerEventTrigger_c*>(object)) zone = event;
    if (auto* found = dynamic_cast<ServerTrap_c*>(object)) trap = found;
  }
  EXPECT_EQ(zones, 3);
  ASSERT_NE(zone, nullptr);
  EXPECT_STREQ(zone->m_EnterEvent.m_szName, "square_enter");
  EXPECT_TRUE(zone->m_bOriented);
  EXPECT_TRUE(zone->IsInside(keeper)) << "the keeper stood in the zone at the save";
  EXPECT_NE(zone->m_Fired.Lookup(keeper->GetNetworkId()), nullptr) << "and its enter event had fired";
  EXPECT_EQ(zone->m_pWorld, world);
  ASSERT_NE(trap, nullptr);
  EXPECT_EQ(trap->m_iSpellPage, 4);
  EXPECT_EQ(trap->m_iSpellIndex, 2);
  EXPECT_EQ(trap->m_fLevel, 3.0f);
  EXPECT_EQ(trap->m_vSourceOffset.y, 3.0f);
  ServerSpawnplace_c* place = world->GetSpawnplace(2);
  ASSERT_NE(place, nullptr);
  EXPECT_STREQ(place->m_szAttached.Get(), "spawnplace_gate");
  EXPECT_EQ(place->m_iFlags, 512);
}
}  // namespace

TEST(SavedGameSeedsTest, TheGamesOwnSavesAndTheCommittedSeedsReadAsTheFuzzTargetReadsThem) {
  const std::vector<NetSeed_t> seeds = MakeSavedGameSeeds();
  ASSERT_EQ(seeds.size(), 9u);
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
        const bool older = seed.m_sName.find("older_form") == 0;
        EXPECT_STREQ(mapName, "loc01");
        EXPECT_EQ(party.Count(), more ? 2 : 1);
        EXPECT_EQ(server->GetWorldCount(), more ? 3 : older ? 2 : 1);
        if (older) {
          // A save of version 1.2: its world without a grid holds no scene world, and still loads.
          ASSERT_NE(server->GetWorld(1), nullptr);
          EXPECT_EQ(server->GetWorld(1)->m_iTilesX, 0);
          EXPECT_STREQ(server->GetWorld(1)->GetMapName(), "loc02");
          EXPECT_EQ(server->GetWorld(0)->m_iTilesX, 32);
        } else {
          EXPECT_EQ(server->GetWorld(1), nullptr);
        }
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
          // The map's objects as the seed left them: each kind once, with its state.
          ExpectSeedWorldObjects(server, world, keeper);
        }
        // The generators: the zone half way through its run with its one character linked and its
        // handlers, and the event generator back among the scripts' events.
        if (seed.m_sName.find("generators") == 0) {
          auto* world = dynamic_cast<ServerWorld_c*>(server->GetWorld(0));
          ASSERT_NE(world, nullptr);
          ServerCharacterGeneratorZone_c* zone = nullptr;
          for (QLink_T<0>* link = world->m_apClassLists[SERVER_CLASS_TRIGGER]; link && !zone; link = link->m_pNext)
            zone = dynamic_cast<ServerCharacterGeneratorZone_c*>(SceneObjectFromClassLink(link));
          ASSERT_NE(zone, nullptr);
          EXPECT_EQ(zone->m_iState, SERVER_GENERATOR_SPAWNING);
          EXPECT_EQ(zone->m_iRemaining, 2);
          EXPECT_STREQ(zone->m_szStopEvent, "wolves_sleep");
          EXPECT_FALSE(zone->m_bActive);
          ASSERT_EQ(zone->m_Spawned.Count(), 1);
          EXPECT_EQ(zone->m_Spawned[0]->m_pGenerator, static_cast<ServerQueuedObject_c*>(zone));
          // Its handlers, back in their places.
          ASSERT_NE(zone->m_pStartHandler, nullptr);
          ASSERT_NE(zone->m_pStopHandler, nullptr);
          EXPECT_STREQ(zone->m_pStartHandler->GetName(), "wolves_wake");
          EXPECT_STREQ(zone->m_pStopHandler->GetName(), "wolves_sleep");
          EXPECT_EQ(zone->m_pStopHandler->m_pZone, zone);
          ServerCharacterGeneratorEvent_c* generator = nullptr;
          EventManager_c* events = server->m_pScripts ? server->m_pScripts->GetEventManager() : nullptr;
          ASSERT_NE(events, nullptr);
          for (int i = 0; i < events->GetCount() && !generator; ++i)
            generator = dynamic_cast<ServerCharacterGeneratorEvent_c*>(events->GetHandler(i));
          ASSERT_NE(generator, nullptr);
          EXPECT_STREQ(generator->GetName(), "ambush");
          EXPECT_STREQ(generator->m_Text64.Get(), "an ambush at the ford");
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

// The seeds' objects are numbered in the order they are written, not by where they lie in
// memory: a second run, whose objects lie elsewhere, writes every seed byte for byte alike.
TEST(SavedGameSeedsTest, EveryRunWritesTheSameBytes) {
  const std::vector<NetSeed_t> first = MakeSavedGameSeeds();
  // Something kept between the runs moves the second run's objects in memory.
  std::vector<std::string> kept;
  for (int i = 0; i < 64; ++i) kept.emplace_back(200 + i, 'x');
  const std::vector<NetSeed_t> second = MakeSavedGameSeeds();
  ASSERT_EQ(first.size(), 9u);
  ASSERT_EQ(second.size(), first.size());
  for (size_t i = 0; i < first.size(); ++i) {
    EXPECT_EQ(second[i].m_sName, first[i].m_sName);
    EXPECT_TRUE(second[i].m_Bytes == first[i].m_Bytes) << first[i].m_sName;
  }
}
