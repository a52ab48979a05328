// PlayerSendsOneProcessTest.cpp -- a party member's requests against the game server in one
// process: a quick slot the server takes comes back into the client's belt, one it refuses changes
// neither end, and a member dug out of play is dug in on the server too.
#include "characters/CharacterClasses.h"
#include "characters/Party.h"
#include "gameui/PlayerQuickSlots.h"
#include "net/handlers/ClientCharacters.h"
#include "rpg/rpgCharacter.h"
#include "rpg/rpgCharacterInfo.h"
#include "rpg/rpgCharacterSpawn.h"
#include "tests/net/handlers/OneProcessGameSupport.h"

namespace {
class PlayerSendsOneProcessTest : public OneProcessGameTest {
 protected:
  // The demo figure, a member of the client's party on both ends.
  Player_c* Figure(rpgCharacter_c** server) {
    Play();
    *server = SpawnServerCharacter(Game(), 0, "demo_figure", D3DXVECTOR4(12.0f, 0.0f, 14.0f, 1.0f), nullptr,
                                   false, 0.0f, 3.0e38f);
    if (!*server) return nullptr;
    Turn();
    EXPECT_EQ(PartyAddServerCharacter(Game(), *server), PARTY_ADD_DONE);
    Turn();
    return dynamic_cast<Player_c*>(ClientFindCharacter(static_cast<int32_t>((*server)->GetNetworkId())));
  }
};

TEST_F(PlayerSendsOneProcessTest, AQuickSlotTheServerTakesComesBackAndOneItRefusesChangesNeitherEnd) {
  rpgCharacter_c* server = nullptr;
  Player_c* figure = Figure(&server);
  ASSERT_NE(figure, nullptr);
  rpgCharacterInfo_c* client = ClientCharacterRpg(figure);
  ASSERT_NE(client, nullptr);

  ASSERT_TRUE(SetQuickSlot(figure, 3, QuickSlot_t{1, 2, -1, QUICK_SLOT_SPELL}));
  for (int i = 0; i < 3; ++i) Turn();
  EXPECT_EQ(server->m_aaiSpellBelt[3][1], 2);
  EXPECT_EQ(client->m_aaiSpellBelt[3][1], 2) << "the server's answer fills the client's slot";

  // A spell off the table leaves the slot as it was on both ends.
  ASSERT_TRUE(SetQuickSlot(figure, 3, QuickSlot_t{16, 0, -1, QUICK_SLOT_SPELL}));
  // An item the figure does not carry, likewise.
  ASSERT_TRUE(SetQuickSlot(figure, 3, QuickSlot_t{1, 1, 4242, QUICK_SLOT_ITEM_EQUIP}));
  for (int i = 0; i < 3; ++i) Turn();
  EXPECT_EQ(server->m_aaiSpellBelt[3][0], 1);
  EXPECT_EQ(server->m_aaiSpellBelt[3][3], QUICK_SLOT_SPELL);
  EXPECT_EQ(client->m_aaiSpellBelt[3][0], 1);
  EXPECT_EQ(client->m_aaiSpellBelt[3][3], QUICK_SLOT_SPELL);
}

TEST_F(PlayerSendsOneProcessTest, AMemberDugOutOfPlayIsDugInOnTheServer) {
  rpgCharacter_c* server = nullptr;
  Player_c* figure = Figure(&server);
  ASSERT_NE(figure, nullptr);
  PartySelect(figure, false);
  figure->Dig();
  ASSERT_TRUE(figure->m_bDugIn);
  for (int i = 0; i < 3; ++i) Turn();
  EXPECT_EQ(server->m_bDugIn, 1);
}
}  // namespace
