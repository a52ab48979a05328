// ClientWorldObjectHandlersTest.cpp -- the client's checkpoint, mover and sight handlers: the
// checkpoint over the active party member only, movers put in a state they have, and the seen
// bits of characters, items and maps set once, within their tables only.
#include <string>
#include <vector>

#include "characters/NPC.h"
#include "characters/Party.h"
#include "net/MapInfoTable.h"
#include "characters/ObjectIdTables.h"
#include "gameui/FloatingText.h"
#include "net/GameNetWorldObjectMessages.h"
#include "objects/hxMover.h"
#include "rpg/rpgCharacterTable.h"
#include "rpg/rpgItemTable.h"
#include "scene/SceneObjectClass.h"
#include "tests/gameui/KeyTextsSupport.h"
#include "tests/net/handlers/ClientHandlersTestSupport.h"

namespace {
// Each test sends network messages through the client's dispatcher and then reads the state they
// leave in characters, movers, floating texts and the log. The fixture first loads small in-memory
// tables and files three characters under known ids, because the handlers find their targets by id
// and their limits by table size. Cases within a test share that state and run in order, so a
// later case expects what an earlier one left behind.
constexpr char kCharacters[] =
    "@head;Class;level\n"
    "hero_ann;HERO;1\n"
    "wolf;INSECT;3\n"
    "ghost;INSECT;1\n";
// The items table of five classes.
const char* const kItems[] = {"sword", "shield", "potion_life", "potion_mana", "bow"};
// Map numbers need not follow the rows.
constexpr char kMaps[] =
    "@head;number\n"
    "loc01;10\n"
    "loc02;20\n"
    "cave;7\n";

class ClientWorldObjectHandlersTest : public ClientHandlersTest {
 protected:
  // The base fixture comes up first and goes down last. The loads pass sizeof minus 1 so the
  // string's closing zero is not parsed as table text.
  void SetUp() override {
    ClientHandlersTest::SetUp();
    ASSERT_TRUE(RpgCharacterTableLoadMemory(kCharacters, sizeof(kCharacters) - 1));
    for (int i = 0; i < 5; ++i) {
      m_aItems[i].m_szName = kItems[i];
      ASSERT_TRUE(rpgItemClassRegister(&m_aItems[i]));
    }
    ASSERT_TRUE(MapInfoTableLoadMemory(kMaps, sizeof(kMaps) - 1));
    FloatingTextReset();
    for (NPC_c*& member : m_apMembers) {
      // The id comes from the slot: the reference's offset in the array plus 3, so the members get
      // ids 3, 4 and 5.
      const uint32_t id = static_cast<uint32_t>(&member - m_apMembers) + 3;
      member = new NPC_c(id, "member");
      ASSERT_TRUE(ObjectIdRegister(OBJECT_IDS_CHARACTERS, id, member));
    }
  }
  // Removing a member shortens the party, so the loop takes the first one until none is left. The
  // party and id tables are emptied before the members are released, so neither still leads to a
  // released character.
  void TearDown() override {
    while (PartyCount() > 0) PartyRemove(PartyMember(0));
    ResetObjectIdTables();
    for (NPC_c* member : m_apMembers) member->Release();
    MapInfoTableFree();
    rpgItemClassesClear();
    RpgCharacterTableFree();
    ClientHandlersTest::TearDown();
  }
  NPC_c* m_apMembers[3] = {};
  // Registered by address, so the item classes are cleared in TearDown, before this array goes
  // with the fixture.
  rpgItemClass_t m_aItems[5];
};

TEST_F(ClientWorldObjectHandlersTest, ACheckpointShowsOverTheActivePartyMemberOnly) {
  test::KeyTexts_c texts({"checkpoint_ok"});
  ASSERT_TRUE(texts.Loaded());
  PartyAdd(m_apMembers[0]);
  PartyAdd(m_apMembers[1]);
  PartySetActive(m_apMembers[1]);
  struct Case_t {
    const char* what;
    int32_t id;
    bool shown;
  };
  // Ids 3 and 4 are in the party with 4 active, 5 is filed but never joined, and 99 and -1 belong
  // to nobody.
  const Case_t cases[] = {
      {"the active member", 4, true}, {"another member", 3, false}, {"not in the party", 5, false},
      {"unknown", 99, false},         {"none", -1, false},
  };
  for (const Case_t& c : cases) {
    SCOPED_TRACE(c.what);
    // Texts pile up across the cases, so each case compares with the count just before its own
    // message.
    const int32_t shown = FloatingTextCount();
    Lines().clear();
    Dispatch(NetMsgSpawnPlaceCheckpoint_t{NET_MSG_SPAWNPLACE_CHECKPOINT, c.id, {1, 2, 3}});
    EXPECT_EQ(FloatingTextCount(), shown + (c.shown ? 1 : 0));
    EXPECT_EQ(Logged("\tplayer id=" + std::to_string(c.id) + " error"), !c.shown);
  }
  // Only the first case adds a text, so the last one is still that of member 4.
  const FloatingTextRequest_t& text = LastFloatingText();
  EXPECT_EQ(text.m_iKind, 2);
  EXPECT_EQ(text.m_uColour, 0xFF00FFFFu);
  EXPECT_EQ(text.m_iOwnerId, 4);
  EXPECT_EQ(text.m_fFadeIn, 0.0f);
  EXPECT_EQ(text.m_fFadeOut, 0.5f);
  EXPECT_EQ(text.m_fDisplayTime, 1.7f);
  EXPECT_EQ(text.m_fSpeed, -0.07f);
  EXPECT_STREQ(text.m_szText, "checkpoint_ok");
}

TEST_F(ClientWorldObjectHandlersTest, SeenBitsAreSetOnceInsideTheirTables) {
  NPC_c* ann = m_apMembers[0];
  struct Case_t {
    const char* what;
    uint32_t id;
    int32_t record;
    BitArray_c* seen;
    int32_t size;     // the array's bits afterwards (whole bytes), 0 while it is not made
    int32_t setBits;  // how many of them are set
    int32_t bit;      // the bit that is set, -1 for none
  };
  // The order matters: the refused items come before the last item, while the array is still
  // unmade with size 0. Map number 7 is "cave" in row 2, so bit 2 is set, not bit 7.
  const Case_t cases[] = {
      {"a character", NET_MSG_SEE_CHARACTER, 2, &ann->m_SeenCharacters, 8, 1, 2},
      {"the same character again", NET_MSG_SEE_CHARACTER, 2, &ann->m_SeenCharacters, 8, 1, 2},
      {"an item below the table", NET_MSG_SEE_ITEM, -1, &ann->m_SeenItems, 0, 0, -1},
      {"an item past the table", NET_MSG_SEE_ITEM, 5, &ann->m_SeenItems, 0, 0, -1},
      {"an item far past the table", NET_MSG_SEE_ITEM, 1 << 30, &ann->m_SeenItems, 0, 0, -1},
      {"the last item", NET_MSG_SEE_ITEM, 4, &ann->m_SeenItems, 8, 1, 4},
      {"a map by its number, set at its row", NET_MSG_SEE_MAP, 7, &ann->m_SeenMaps, 8, 1, 2},
      {"a map number no map has", NET_MSG_SEE_MAP, 2, &ann->m_SeenMaps, 8, 1, 2},
  };
  for (const Case_t& c : cases) {
    SCOPED_TRACE(c.what);
    Dispatch(NetMsgSee_t{c.id, 3, c.record});
    EXPECT_EQ(c.seen->GetSize(), c.size);
    int32_t set = 0;
    // Counting the set bits as well as testing the expected one shows that no neighbouring bit was
    // set.
    for (int32_t bit = 0; bit < c.seen->GetSize(); ++bit) set += c.seen->Get(bit) ? 1 : 0;
    EXPECT_EQ(set, c.setBits);
    if (c.bit >= 0) {
      EXPECT_TRUE(c.seen->Get(c.bit));
    }
  }
  // Another character's arrays and a missing character stay as they were.
  Dispatch(NetMsgSee_t{NET_MSG_SEE_ITEM, 99, 1});
  // Item 1 is inside the table, so only the unknown character 99 can stop it. Ann's array has 8
  // bits by now, so bit 1 can be read.
  EXPECT_EQ(m_apMembers[1]->m_SeenItems.GetSize(), 0);
  EXPECT_FALSE(ann->m_SeenItems.Get(1));
}

TEST_F(ClientWorldObjectHandlersTest, AMoverTakesOnlyAStateWithinItsEight) {
  new SceneSpotlitClass_c("hx_mover", 20, &g_SceneObjectClasses);
  auto* mover = new hxMover_c(nullptr);
  D3DXQUATERNION still(0, 0, 0, 1);
  D3DXQUATERNION turned;
  D3DXQuaternionRotationYawPitchRoll(&turned, 1.0f, 0.0f, 0.0f);
  ASSERT_TRUE(mover->AddState(still, D3DXVECTOR4(0, 0, 0, 1)));
  // State 1 moves as well as turns, so the translation row tells it from state 0: _42 is 5 here
  // and 0 at rest.
  ASSERT_TRUE(mover->AddState(turned, D3DXVECTOR4(4, 5, 6, 1)));
  ASSERT_TRUE(ObjectIdRegister(OBJECT_IDS_MOVERS, 9, mover));
  Dispatch(NetMsgMoverState_t{NET_MSG_MOVER_STATE, 9, 1});
  EXPECT_EQ(mover->m_iCurrentState, 1);
  EXPECT_EQ(mover->m_iTargetState, 1);
  EXPECT_EQ(mover->GetTransform()._42, 5.0f);
  const D3DXMATRIX placed = mover->GetTransform();
  // Just below, just past and far past the range; the whole matrix is compared, so a partial
  // change would show too.
  for (const int32_t bad : {-1, kMoverMaxStates, 1 << 30}) {
    SCOPED_TRACE(bad);
    Dispatch(NetMsgMoverState_t{NET_MSG_MOVER_STATE, 9, bad});
    EXPECT_EQ(mover->m_iCurrentState, 1);
    EXPECT_EQ(mover->GetTransform(), placed);
  }
  // A state the level script never added rests at the base.
  Dispatch(NetMsgMoverState_t{NET_MSG_MOVER_STATE, 9, 2});
  EXPECT_EQ(mover->m_iCurrentState, 2);
  EXPECT_EQ(mover->GetTransform()._41, 0.0f);
  // Back to state 1, so a message for id 10 that reached mover 9 would show as state 0.
  Dispatch(NetMsgMoverState_t{NET_MSG_MOVER_STATE, 9, 1});
  Dispatch(NetMsgMoverState_t{NET_MSG_MOVER_STATE, 10, 0});
  EXPECT_EQ(mover->m_iCurrentState, 1) << "no mover of that id";
  Dispatch(NetMsgMoverState_t{NET_MSG_MOVER_STATE, 9, 0});
  EXPECT_EQ(mover->m_iCurrentState, 0);
  EXPECT_EQ(mover->GetTransform()._42, 0.0f);
  // Two states are already in, so the loop starts at 2 to fill the mover exactly; the next one
  // must be refused.
  for (int32_t i = 2; i < kMoverMaxStates; ++i) EXPECT_TRUE(mover->AddState(still, D3DXVECTOR4(0, 0, 0, 1)));
  EXPECT_FALSE(mover->AddState(still, D3DXVECTOR4(0, 0, 0, 1)));
  // The id is withdrawn before the release so it never leads to a released mover; the class list
  // goes last.
  ObjectIdUnregister(OBJECT_IDS_MOVERS, 9);
  mover->Release();
  g_SceneObjectClasses.Clear();
}
}  // namespace
