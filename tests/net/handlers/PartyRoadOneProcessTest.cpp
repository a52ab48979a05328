// PartyRoadOneProcessTest.cpp -- the demo figure's road in one process: the game client plays the
// game server's map, the game server spawns the figure of the media's character table in the
// world, the client creates it from NET_MSG_CHARACTER_CREATE and, at NET_MSG_CHARACTER_PARTY_ADD,
// takes it into its party as a character it simulates.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "characters/CharacterLinks.h"
#include "characters/CharacterClasses.h"
#include "characters/Party.h"
#include "gameui/InputBlock.h"
#include "net/GameClient.h"
#include "net/handlers/ClientMapHandlers.h"
#include "net/handlers/ClientCharacters.h"
#include "net/handlers/ClientMessageHandlers.h"
#include "rpg/rpgCharacter.h"
#include "rpg/rpgCharacterSpawn.h"
#include "rpg/rpgCharacterTable.h"
#include "rpg/hxCharacterInfo.h"
#include "tests/net/GameServerTestSupport.h"

namespace {
const std::string kMedia = std::string(MORQUIST_SOURCE_DIR) + "/media/";

class PartyRoadOneProcessTest : public GameServerTest {
 protected:
  void SetUp() override {
    GameServerTest::SetUp();
    ClientRegisterMessageHandlers();
    // Both ends read the media's table; a character exists where the media has its setup.
    std::ifstream file(kMedia + "characters.csv", std::ios::binary);
    const std::string table((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ASSERT_TRUE(RpgCharacterTableLoadMemory(table.data(), static_cast<uint32_t>(table.size())));
    // The characters the messages make get the client's role-playing data.
    g_CharacterLinks.m_pfnCreateRpgData = hxCharacterInfoCreate;
    SetCharacterDefinitionTest(
        [](const char* tech) { return std::filesystem::exists(kMedia + "pers/" + tech + ".per"); });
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

TEST_F(PartyRoadOneProcessTest, TheServersFigureAppearsOnTheClientAndJoinsItsParty) {
  Play();
  const int32_t party = PartyCount();
  rpgCharacter_c* figure = SpawnServerCharacter(
      Game(), 0, "demo_figure", D3DXVECTOR4(12.0f, 0.0f, 14.0f, 1.0f), nullptr, false, 0.0f, 3.0e38f);
  ASSERT_NE(figure, nullptr);
  const int32_t id = static_cast<int32_t>(figure->GetNetworkId());
  Turn();
  auto* shown = dynamic_cast<Player_c*>(ClientFindCharacter(id));
  ASSERT_NE(shown, nullptr);
  EXPECT_STREQ(shown->m_szName.Get(), "demo_figure");
  EXPECT_EQ(shown->m_Home, D3DXVECTOR4(12.0f, 0.0f, 14.0f, 1.0f));
  EXPECT_EQ(shown->m_bOwnedHere, 1);  // the client on the world simulates it
  EXPECT_EQ(PartyIndexOf(shown), -1);
  EXPECT_EQ(PartyCount(), party);

  EXPECT_EQ(PartyAddServerCharacter(Game(), figure), PARTY_ADD_DONE);
  Turn();
  EXPECT_EQ(PartyIndexOf(shown), party);
  EXPECT_EQ(shown->m_bPartyCharacter, 1);
  EXPECT_EQ(shown->m_bOwnedHere, 1);
  EXPECT_TRUE(Game()->IsCharacterOwnedByItsClient(figure));
}
}  // namespace
