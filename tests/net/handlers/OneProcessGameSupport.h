// OneProcessGameSupport.h -- a game client and its game server in one process: both ends read the
// media's character table, the client logs in over the local network and plays the server's map.
#pragma once
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "characters/CharacterClasses.h"
#include "characters/CharacterLinks.h"
#include "characters/Party.h"
#include "gameui/InputBlock.h"
#include "net/GameClient.h"
#include "net/handlers/ClientCharacters.h"
#include "net/handlers/ClientMapHandlers.h"
#include "net/handlers/ClientMessageHandlers.h"
#include "rpg/hxCharacterInfo.h"
#include "rpg/rpgCharacterTable.h"
#include "tests/net/GameServerTestSupport.h"

class OneProcessGameTest : public GameServerTest {
 protected:
  static std::string MediaPath(const std::string& name) {
    return std::string(MORQUIST_SOURCE_DIR) + "/media/" + name;
  }
  void SetUp() override {
    GameServerTest::SetUp();
    ClientRegisterMessageHandlers();
    // Both ends read the media's table; a character exists where the media has its setup.
    std::ifstream file(MediaPath("characters.csv"), std::ios::binary);
    const std::string table((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ASSERT_TRUE(RpgCharacterTableLoadMemory(table.data(), static_cast<uint32_t>(table.size())));
    // The characters the messages make get the client's role-playing data.
    g_CharacterLinks.m_pfnCreateRpgData = hxCharacterInfoCreate;
    SetCharacterDefinitionTest(
        [](const char* tech) { return std::filesystem::exists(MediaPath("pers/") + tech + ".per"); });
    m_SavedMapHooks = g_ClientMapHooks;
    g_ClientMapHooks.m_pfnRunLevelScript = [](const char*) { return true; };
    // No world is made here, so the level is not built: the road is what is tested.
    g_ClientMapHooks.m_pfnBuildLevel = [] { return true; };
    InputBlockReset();
    NetworkStop();
    ASSERT_TRUE(NetworkStartLocal());
    CreateGameClient();
    ASSERT_TRUE(g_pGameClient->ConnectToServer("hero"));
  }
  void TearDown() override {
    while (PartyCount() > 0) PartyRemove(PartyMember(0));
    if (g_pGameClient) g_pGameClient->Release();
    g_pGameClient = nullptr;
    g_ClientMapHooks = m_SavedMapHooks;
    InputBlockReset();
    g_CharacterLinks.m_pfnCreateRpgData = nullptr;
    SetCharacterDefinitionTest(nullptr);
    GameServerTest::TearDown();
    RpgCharacterTableFree();
  }
  void Turn() {
    Step();
    g_pGameClient->Pump();
  }
  // The client logs in, starts the game, builds the map and plays.
  void Play() {
    Turn();
    Turn();
    NetMsgText_t start = {NET_MSG_GAME_START, "loc01"};
    g_pGameClient->SendMessage(&start);
    for (int i = 0; i < 8; ++i) Turn();
    SetClientGameState(GAME_STATE_PLAYING);
    for (int i = 0; i < 3; ++i) Turn();
    ASSERT_EQ(Game()->GetGameClient().m_iFlags, GAME_CLIENT_PLAYING);
  }

  ClientMapHooks_t m_SavedMapHooks = {};
};
