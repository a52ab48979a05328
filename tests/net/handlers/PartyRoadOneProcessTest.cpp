// PartyRoadOneProcessTest.cpp -- the demo figure's road in one process: the game client plays the
// game server's map, the game server spawns the figure of the media's character table in the
// world, the client creates it from NET_MSG_CHARACTER_CREATE and, at NET_MSG_CHARACTER_PARTY_ADD,
// takes it into its party as a character it simulates.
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
#include "tests/net/handlers/OneProcessGameSupport.h"

namespace {
using PartyRoadOneProcessTest = OneProcessGameTest;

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
