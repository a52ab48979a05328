// ServerWorldFlowTest.cpp -- the game server's map flow through its worlds' own character flow over
// the in-process link: the party entering its first world lands on its spawn place, the generated
// map wakes the world's characters (each enter event once, also after a travel), and a revisited
// world is told to the client before its characters wake, all before the game starts.
#include <algorithm>
#include <string>
#include <vector>

#include "characters/PortalTable.h"
#include "net/GameNetBrainsMessage.h"
#include "net/GameNetCharacterMessages.h"
#include "net/GameNetMapMessages.h"
#include "net/GameNetOrderMessages.h"
#include "net/ProfileLinks.h"
#include "objects/ServerMapObjects.h"
#include "objects/ServerObjectClasses.h"
#include "objects/ServerWorld.h"
#include "rpg/rpgCharacter.h"
#include "rpg/rpgCharacterSpawn.h"
#include "rpg/rpgCharacterTable.h"
#include "tests/net/GameServerTestSupport.h"

namespace {
constexpr char kCharacters[] =
    "@head;Class;level;StatPoints1;StatPoints99;Spells;Spells_value\n"
    "wolf;INSECT;3;0;0;;\n";

class ServerWorldFlowTest : public GameServerTest {
 protected:
  void SetUp() override {
    ServerObjectClassesRegister();
    ServerWorldInstallFactory();
    GameServerTest::SetUp();
    ASSERT_TRUE(RpgCharacterTableLoadMemory(kCharacters, sizeof(kCharacters) - 1));
    m_SavedProfile = g_ProfileLinks;
    g_ProfileLinks.m_pfnTutorial = [] { return true; };
    // Only the init and enter events.
    g_GameServerHooks.m_pfnFireEvent = [](GameServer_c*, const char* event, GameServerCharacter_i*, int32_t,
                                          int32_t slot, GameServerCharacter_i*) {
      const std::string name = event;
      if (name.find("_init") != std::string::npos || name.find("_enter") != std::string::npos)
        Events().push_back(name + "@" + std::to_string(slot));
    };
    g_GameServerHooks.m_pfnFindPortal = [](int32_t index, String256_c* map) {
      *map = index == 1 ? "loc02" : "loc01";
      return index == 1 || index == 2;
    };
    Events().clear();
  }
  void TearDown() override {
    g_ProfileLinks = m_SavedProfile;
    RpgCharacterTableFree();
    GameServerTest::TearDown();
    GameServerSetWorldFactory(nullptr);
    PortalTableFree();
  }
  static ServerWorld_c* World(int32_t index) { return dynamic_cast<ServerWorld_c*>(Game()->GetWorld(index)); }
  static rpgCharacter_c* Hero() { return static_cast<rpgCharacter_c*>(Game()->GetGameClient().m_Party[0]); }
  static std::string HeroEvent(const char* event) { return std::string(Hero()->m_szName.Get()) + event; }
  static void Travel(int32_t portal) {
    NetMsgNavigateMapRequest_t travel = {NET_MSG_NAVIGATE_MAP_REQUEST, portal};
    Send(travel);
    Step();
  }

  ProfileLinks_t m_SavedProfile;
};

TEST_F(ServerWorldFlowTest, TheFirstMapPlacesThePartyAndWakesEachCharacterOnceBeforeTheGameStarts) {
  ASSERT_TRUE(StartGame());
  Events().clear();  // the game's own start
  ServerWorld_c* world = World(0);
  ASSERT_NE(world, nullptr);
  // The tutorial's spawn place, its box centred on (20, 1, 5).
  const float boxMin[3] = {-1.0f, 0.0f, -2.0f}, boxMax[3] = {1.0f, 2.0f, 2.0f}, at[3] = {20.0f, 0.0f, 5.0f};
  world->AddObject(static_cast<GameServerWorldObject_i*>(
      new ServerSpawnplace_c(1, boxMin, boxMax, at, 0.0f, 1, "spawnplace_for_tutorial")));
  // Made while the map is generated: the world's answer to the map wakes it.
  rpgCharacter_c* wolf = SpawnServerCharacter(Game(), 0, "wolf", D3DXVECTOR4(4.0f, 1.0f, 6.0f, 1.0f), nullptr,
                                              false, 0.0f, kRpgTimerStopped);
  ASSERT_NE(wolf, nullptr);
  EXPECT_EQ(Events(), std::vector<std::string>{}) << "nothing wakes while the map is generated";
  ToClient();

  GenerateMap();
  const std::vector<int> ids = MessageIds(ToClient());
  // The party entered last, so it is first in the world's list.
  EXPECT_EQ(Events(), (std::vector<std::string>{HeroEvent("_init@0"), "loc01_enter@0", "wolf_init@0"}));
  EXPECT_EQ(Hero()->GetWorld(), 0);
  EXPECT_EQ(Hero()->m_iSpawnplace, kSpawnplacePlaced);
  EXPECT_FLOAT_EQ(Hero()->GetPosition().x, 20.0f);
  EXPECT_FLOAT_EQ(Hero()->GetPosition().y, 1.0f);
  EXPECT_FLOAT_EQ(Hero()->GetPosition().z, 5.0f);
  // The wolf's brain starts before the game does; a new world resends nothing else.
  const auto activate = std::find(ids.begin(), ids.end(), NET_MSG_CHARACTER_BRAIN_ACTIVATE);
  const auto start = std::find(ids.begin(), ids.end(), NET_MSG_START_GAME);
  ASSERT_NE(activate, ids.end());
  ASSERT_NE(start, ids.end());
  EXPECT_LT(activate - ids.begin(), start - ids.begin());
  EXPECT_EQ(std::count(ids.begin(), ids.end(), NET_MSG_CHARACTER_BRAIN_ACTIVATE), 1);
  EXPECT_EQ(std::count(ids.begin(), ids.end(), NET_MSG_BRAINS), 0);
  EXPECT_EQ(world->m_bNewlyCreated, 0);
}

TEST_F(ServerWorldFlowTest, ATravelEntersOnceAndARevisitedWorldIsToldBeforeItsCharactersWake) {
  ASSERT_TRUE(StartGame());
  ASSERT_NE(SpawnServerCharacter(Game(), 0, "wolf", D3DXVECTOR4(4.0f, 1.0f, 6.0f, 1.0f), nullptr, false, 0.0f,
                                 kRpgTimerStopped),
            nullptr);
  GenerateMap();
  ToClient();

  // To a new world: the party moves over and enters it once, from the world's answer.
  Travel(1);
  Events().clear();
  GenerateMap();
  ToClient();
  EXPECT_EQ(Hero()->GetWorld(), 1);
  EXPECT_EQ(Events(), (std::vector<std::string>{HeroEvent("_init@0"), "loc02_enter@0"}));

  // Back to the first world, which the client did not make this time: it hears the world (the
  // time of day, then each character), then the brains wake, the party enters once, the
  // behaviour replicate follows, and the game starts.
  Travel(2);
  Events().clear();
  ToClient();
  GenerateMap();
  const std::vector<int> ids = MessageIds(ToClient());
  EXPECT_EQ(Hero()->GetWorld(), 0);
  EXPECT_EQ(Events(), std::vector<std::string>{"loc01_enter@0"});
  std::vector<int> flow;
  for (int id : ids)
    if (id == NET_MSG_GAME_TIME_OF_DAY || id == NET_MSG_CHARACTER_CREATE ||
        id == NET_MSG_CHARACTER_BRAIN_ACTIVATE || id == NET_MSG_BRAINS || id == NET_MSG_START_GAME)
      flow.push_back(id);
  EXPECT_EQ(flow, (std::vector<int>{NET_MSG_GAME_TIME_OF_DAY, NET_MSG_CHARACTER_CREATE,
                                    NET_MSG_CHARACTER_BRAIN_ACTIVATE, NET_MSG_CHARACTER_BRAIN_ACTIVATE,
                                    NET_MSG_BRAINS, NET_MSG_START_GAME}));
}
}  // namespace
