// ItemSpellRoadOneProcessTest.cpp -- the road of a player's item and spell requests in one process,
// over the media's rules tables: the level's map item reaches the client while it builds the map,
// then in play the hero picks the sword up (worn in its place), drops it again, drops money and
// casts a spell; each request goes through the game server's handler and its answer through the
// client's.
#include <algorithm>

#include "HXWorld/TesselWorld.h"
#include "characters/CharacterClasses.h"
#include "characters/Party.h"
#include "core/FileSystem.h"
#include "core/FileTable.h"
#include "game/ModuleRpg.h"
#include "characters/ObjectIdTables.h"
#include "gameui/InputBlock.h"
#include "gameui/PlayerCerebellum.h"
#include "net/GameClient.h"
#include "net/GameNetItemMessages.h"
#include "net/GameNetSpellMessages.h"
#include "net/handlers/ClientMapHandlers.h"
#include "net/handlers/ClientMessageHandlers.h"
#include "objects/hxItem.h"
#include "rpg/rpgCharacter.h"
#include "rpg/rpgCharacterInfo.h"
#include "rpg/rpgItemTable.h"
#include "scene/SceneMotion.h"
#include "scene/SceneSpotlitObject.h"
#include "spells/ServerSpellTable.h"
#include "spells/hxSpell.h"
#include "tests/net/GameServerTestSupport.h"
#include "tools/WorldFixtures.h"
#include "spells/SpellRegistry.h"

namespace {
class ItemSpellRoadOneProcessTest : public GameServerTest {
 protected:
  void SetUp() override {
    GameServerTest::SetUp();
    FileSystemClear();
    ASSERT_TRUE(FileAddSearchPath(MORQUIST_SOURCE_DIR "/media", true, false));
    ASSERT_TRUE(GetModuleRpg()->Init());
    // The misc module registers the spells from the table the rules module opened.
    SpellRegisterAll(SpellTableReader());
    WorldFixtureRegisterClasses();
    new SceneSpotlitClass_c("hx_item", 17, &g_SceneObjectClasses);
    // A dropped item is thrown and falls as a body.
    new SceneObjectClass_Motion_c(10, &g_SceneObjectClasses);
    m_pWorld = new TesselWorld_c(2, 2);
    SetCurrentTesselWorld(m_pWorld, false);
    ClientRegisterMessageHandlers();
    ResetObjectIdTables();
    m_SavedMapHooks = g_ClientMapHooks;
    // The level's item command: a sword lies on the map.
    g_ClientMapHooks.m_pfnRunLevelScript = [](const char*) {
      NetMsgItemCreateMap_t item = {NET_MSG_ITEM_CREATE_MAP, 0, {10.0f, 0.0f, 12.0f}, "sword", 0, 1};
      g_pGameClient->SendMessage(&item);
      return true;
    };
    // No world is made here, so the level is not built: the road is what is tested.
    g_ClientMapHooks.m_pfnBuildLevel = [] { return true; };
    InputBlockReset();
    NetworkStop();
    ASSERT_TRUE(NetworkStartLocal());
    CreateGameClient();
    ASSERT_TRUE(g_pGameClient->ConnectToServer("hero"));
  }
  void TearDown() override {
    if (m_pHero) {
      PartyRemove(m_pHero);
      m_pHero->Release();
    }
    if (g_pGameClient) g_pGameClient->Release();
    g_pGameClient = nullptr;
    g_ClientMapHooks = m_SavedMapHooks;
    InputBlockReset();
    GameServerTest::TearDown();
    ResetObjectIdTables();
    SetCurrentTesselWorld(nullptr, false);
    m_pWorld->Release();
    SpellDestroyAll();
    GetModuleRpg()->Shutdown();
    g_SceneObjectClasses.Clear();
    FileSystemClear();
  }
  void Turns(int count) {
    for (int i = 0; i < count; ++i) {
      Step();
      g_pGameClient->Pump();
    }
  }
  static hxItem_c* ClientItem(int32_t id) {
    return static_cast<hxItem_c*>(ObjectIdFind(OBJECT_IDS_ITEMS, static_cast<uint32_t>(id)));
  }
  static rpgServerItem_c* ServerItem(int32_t id) {
    auto* entry = Game()->m_Items.m_Table.Lookup(static_cast<uint32_t>(id));
    return entry ? static_cast<rpgServerItem_c*>(entry->m_Value) : nullptr;
  }
  // The game starts, the client builds the map and plays; the hero is the party's first character,
  // on the client a selected member under the same id.
  void Play() {
    Turns(2);
    ASSERT_EQ(g_pGameClient->m_iConnectionState, GAME_CLIENT_LOGGED_IN);
    NetMsgText_t start = {NET_MSG_GAME_START, "loc01"};
    g_pGameClient->SendMessage(&start);
    Turns(8);
    SetClientGameState(GAME_STATE_PLAYING);
    Turns(3);
    m_pServerHero = dynamic_cast<rpgCharacter_c*>(Game()->GetGameClient().m_Party[0]);
    ASSERT_NE(m_pServerHero, nullptr);
    m_iHero = static_cast<int32_t>(m_pServerHero->GetNetworkId());
    m_pHero = new Player_c(static_cast<uint32_t>(m_iHero), "hero");
    m_pHero->m_pRpgData = new rpgCharacterInfo_c;
    ASSERT_TRUE(ObjectIdRegister(OBJECT_IDS_CHARACTERS, static_cast<uint32_t>(m_iHero), m_pHero));
    PartyAdd(m_pHero);
    m_pHero->m_uPartyFlags |= NPC_PARTY_SELECTED;
    PartySetActive(m_pHero);
  }

  TesselWorld_c* m_pWorld = nullptr;
  ClientMapHooks_t m_SavedMapHooks = {};
  rpgCharacter_c* m_pServerHero = nullptr;
  Player_c* m_pHero = nullptr;
  int32_t m_iHero = -1;
};

TEST_F(ItemSpellRoadOneProcessTest, TheHeroPicksUpAndDropsTheMapsSwordDropsMoneyAndCastsASpell) {
  ASSERT_NO_FATAL_FAILURE(Play());
  // The map item: made by the server, told to the client that built the map.
  ASSERT_EQ(Game()->m_Items.m_Table.Count(), 1);
  const int32_t swordId = static_cast<int32_t>(Game()->m_Items.m_Table.First()->m_Key);
  rpgServerItem_c* sword = ServerItem(swordId);
  hxItem_c* shown = ClientItem(swordId);
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->m_pClass, rpgItemClassFind("sword"));
  EXPECT_TRUE(shown->IsLinked()) << "on the ground";
  EXPECT_FLOAT_EQ(shown->GetTransform()._43, 12.0f);

  // The click on the sword: the hero picks it up and wears it in its class's place.
  NetMsgPickDropItem_t pick = {NET_MSG_PICKDROP_ITEM, 1, 0, m_iHero, swordId, 0, -1, 0};
  g_pGameClient->SendMessage(&pick);
  Turns(2);
  const int32_t held = m_pServerHero->FindInventorySlot(sword);
  ASSERT_GE(held, 0);
  EXPECT_EQ(m_pServerHero->m_aiPlace[held], 0);
  EXPECT_EQ(sword->m_iOwnerId, m_iHero);
  EXPECT_EQ(m_pHero->InventoryIndexOf(shown), 0);
  EXPECT_EQ(m_pHero->m_aInventory[0].m_iValue, 0) << "worn in the place the server told";
  EXPECT_FALSE(shown->IsLinked());

  // Dropped from the inventory: back on the ground at the hero's feet, on both sides.
  NetMsgPickDropItem_t drop = {NET_MSG_PICKDROP_ITEM, 0, 0, m_iHero, swordId, held, -1, 0};
  g_pGameClient->SendMessage(&drop);
  Turns(2);
  EXPECT_LT(m_pServerHero->FindInventorySlot(sword), 0);
  EXPECT_EQ(sword->m_iOwnerId, -1);
  EXPECT_EQ(m_pHero->InventoryIndexOf(shown), -1);
  EXPECT_EQ(shown->m_iOwnerId, -1);
  EXPECT_TRUE(shown->IsLinked());

  // Money dropped: the hero pays, the server makes the media's "money" and the client shows it.
  m_pServerHero->AddMoney(40);
  NetMsgDropSpecialItem_t money = {NET_MSG_DROP_SPECIAL_ITEM, m_iHero, -1, 0, {}, 25, 2};
  g_pGameClient->SendMessage(&money);
  Turns(2);
  EXPECT_EQ(m_pServerHero->m_iMoney, 15);
  ASSERT_EQ(Game()->m_Items.m_Table.Count(), 2);
  hxItem_c* coins = nullptr;
  for (auto* entry = Game()->m_Items.m_Table.First(); entry; entry = Game()->m_Items.m_Table.Next())
    if (entry->m_Key != static_cast<uint32_t>(swordId))
      coins = ClientItem(static_cast<int32_t>(entry->m_Key));
  ASSERT_NE(coins, nullptr);
  EXPECT_EQ(coins->m_pClass, rpgItemClassFind("money"));
  EXPECT_EQ(coins->m_iCount, 25);

  // The steam shield cast on the hero: the server's cast takes the media's spell.
  const hxSpell_c* shield = SpellTableGet(1, 3);
  ASSERT_NE(shield, nullptr);
  EXPECT_STREQ(shield->m_pInfo->m_szName.Get(), "water_steam_shield");
  // The server's own table of the same spells casts it, at the level the hero learned.
  ASSERT_EQ(SpellServerRegisterAll(), kSpellCountAll);
  m_pServerHero->CreateSpellBook();
  m_pServerHero->m_SpellBook.Change(1, 3, 1.0f);
  ASSERT_TRUE(m_pServerHero->IsSpellReady(1, 3));
  NetMsgRequestCast_t cast = {NET_MSG_REQUEST_CAST, m_iHero, {1, 2, 3}, {4, 5, 6}, m_iHero, 1, 3, 0, 0};
  g_pGameClient->SendMessage(&cast);
  Turns(2);
  EXPECT_FALSE(m_pServerHero->IsSpellReady(1, 3)) << "the cast's delay runs";
  ServerSpellTableDelete();
}

TEST_F(ItemSpellRoadOneProcessTest, TheMachinesPickOfTheSwordReachesTheServer) {
  ASSERT_NO_FATAL_FAILURE(Play());
  const int32_t swordId = static_cast<int32_t>(Game()->m_Items.m_Table.First()->m_Key);
  hxItem_c* sword = ClientItem(swordId);
  ASSERT_NE(sword, nullptr);
  // The hero stands just short of the sword, facing it.
  m_pHero->PlaceAt(D3DXVECTOR4(9.7f, 0.0f, 12.0f, 1.0f));
  m_pHero->TurnTo(D3DXVECTOR4(1, 0, 0, 0), 0.0);
  PlayerCerebellum_c machine(m_pHero);
  sword->AddRef();
  m_pHero->m_Order.m_pObject = sword;
  machine.Run();
  ASSERT_EQ(machine.GetStateKind(), PLAYER_STATE_PICK_ITEMS);
  machine.Update(0.05);
  EXPECT_EQ(machine.GetStateKind(), PLAYER_STATE_IDLE) << "in reach: the pick went out";
  Turns(2);
  EXPECT_EQ(ServerItem(swordId)->m_iOwnerId, m_iHero) << "the server took the machine's pick";
}
}  // namespace
