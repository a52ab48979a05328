// PlayScreenDropsTest.cpp -- drops on the play screen: a gift on a portrait near and far, a stack
// through the transfer box, the ground, the belt's drop zones by item kind, the portraits'
// reordering, and drops from windows the screen takes nothing from.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "characters/ObjectIdTables.h"
#include "characters/Party.h"
#include "characters/Player.h"
#include "gameui/PlayScreen.h"
#include "net/GameNetItemMessages.h"
#include "objects/hxItem.h"
#include "rpg/rpgItemTable.h"
#include "scene/SceneObjectClass.h"
#include "tests/net/handlers/ClientHandlersTestSupport.h"

namespace {
using namespace mq;

// A source window of a kind that drags one item of its character.
class Source_c : public UIDragDropBase_c {
 public:
  explicit Source_c(uint32_t kind) : m_uKind(kind) {}
  // Bit 0 of the drag's bits has to be set for the window to accept it, and a window of kind 3
  // refuses whatever the bits say.
  bool AcceptsKind(uint32_t bits) override { return (bits & 1u) != 0 && m_uKind != 3; }
  uint32_t GetDragDropKind() override { return m_uKind; }
  // The ASSERT returns from this helper alone: a refused BeginDrag marks the test failed, but the
  // calling test runs on.
  void Drag(uint32_t character, int32_t item) {
    ASSERT_TRUE(BeginDrag(this, new DragObject_c(character, DRAG_KIND_ITEM, item, nullptr)));
  }
  uint32_t m_uKind;
};

class PlayScreenDropsTest : public ClientHandlersTest {
 protected:
  void SetUp() override {
    ClientHandlersTest::SetUp();
    // The items' class, as the game's start registers it.
    if (!g_SceneObjectClasses.FindClass("hx_item"))
      new SceneSpotlitClass_c("hx_item", 17, &g_SceneObjectClasses);
    m_Sword.m_uClass = 0x10;  // a weapon
    m_Potion.m_uClass = IC_LIFE;
    m_Potion.m_bStackable = 1;
    m_Ring.m_uClass = 0x80000;  // a wearable
    // The one class here that the belt is expected to refuse, which the zone cases try through
    // item 504.
    m_Junk.m_uClass = 0x3;
    for (uint32_t id : {7u, 8u, 9u}) {
      auto* player = new Player_c(id, "member");
      // Drags name a character by its id, as DragObject_c(7, ...) does, and this table leads from
      // the id to the player.
      ASSERT_TRUE(ObjectIdRegister(OBJECT_IDS_CHARACTERS, id, player));
      m_Players.push_back(player);
    }
    m_pScreen = PlayScreenCreate();
    for (Player_c* player : m_Players) PartyAdd(player);
    PartySetActive(m_Players[0]);
    // The order of adding gives the portrait numbers: object names ending in 1, 2 and 3 stand for
    // the members 7, 8 and 9.
    for (Player_c* player : m_Players) m_pScreen->m_PlayersIcons.AddPlayer(player);
    Give(m_Players[0], 0, 501, &m_Sword, 1);
    // A count of 5 makes 502 the stack that opens the transfer box, while 503 is the same class
    // with a single piece and goes through directly.
    Give(m_Players[0], 1, 502, &m_Potion, 5);
    Give(m_Players[0], 2, 503, &m_Potion, 1);
    Give(m_Players[0], 3, 504, &m_Junk, 1);
    Give(m_Players[0], 4, 505, &m_Ring, 1);
    // 3 units is near enough for a gift and 10.5 is not; the distance tests rest on these two
    // places.
    m_Players[1]->PlaceAt(D3DXVECTOR4(3.0f, 0.0f, 0.0f, 1.0f));
    m_Players[2]->PlaceAt(D3DXVECTOR4(10.5f, 0.0f, 0.0f, 1.0f));
    // Sent() hands out the recorded messages and empties the record, so what the setup sent cannot
    // show up in a test's comparison.
    Sent();
  }
  void TearDown() override {
    // The drag, the pending mark and the transfer box are reached through free functions and
    // outlive the fixture. A test that stopped halfway would leave them to the next one, so all
    // three are ended here; 1 is the box's cancel answer.
    DragDropCancel(false);
    DragDropSetPending(false);
    UIDropPackAnswer(1);
    PlayScreenDestroy();
    while (PartyCount() > 0) PartyRemove(PartyMember(0));
    for (Player_c* player : m_Players) {
      // Each slot is set to null before its item is released, so the player no longer points at an
      // item that may be gone.
      for (CharacterInventoryEntry_t& entry : player->m_aInventory)
        if (entry.m_pItem) std::exchange(entry.m_pItem, nullptr)->Release();
      // The id is read before Release, which may destroy the player.
      ObjectIdUnregister(OBJECT_IDS_CHARACTERS, player->m_uNetworkId);
      player->Release();
    }
    ClientHandlersTest::TearDown();
  }
  // The slot takes over the reference the new item starts with, and TearDown releases it from
  // there. The slot must be empty, because an earlier item would be overwritten without a Release.
  // The class is kept by pointer, so it has to outlive the item, as the fixture's own members do.
  static void Give(Player_c* player, int slot, int32_t id, const rpgItemClass_t* cls, int32_t count) {
    auto* item = new hxItem_c(nullptr);
    item->m_iNetworkId = id;
    item->m_pClass = cls;
    item->m_iCount = count;
    player->m_aInventory[slot] = {-1, item};
  }
  // Builds the expected bytes for one piece. A gift of 501 from 7 to 8 is PickDrop(false, 7, 501)
  // followed by PickDrop(true, 8, 501).
  static Bytes PickDrop(bool pick, int32_t character, int32_t item) {
    return Packed(NetMsgPickDropItem_t{NET_MSG_PICKDROP_ITEM, pick, 0, character, item, 1, -1, 0});
  }
  UIPlayScreenDragDrop_c& Drops() { return m_pScreen->m_DragDrop; }

  rpgItemClass_t m_Sword, m_Potion, m_Ring, m_Junk;
  std::vector<Player_c*> m_Players;
  UIPlayScreen_c* m_pScreen = nullptr;
};
}  // namespace

TEST_F(PlayScreenDropsTest, AGiftOnANearPortraitSendsTheDropThenThePickAndAFarOneIsTakenWithoutEffect) {
  Source_c inventory(1);
  inventory.Drag(7, 501);
  EXPECT_TRUE(Drops().DropFirstPass("item", "player_pic2"));
  // Comparing whole vectors checks the order too: the giver's drop has to go out before the
  // receiver's pick.
  EXPECT_EQ(Sent(), (std::vector<Bytes>{PickDrop(false, 7, 501), PickDrop(true, 8, 501)}));
  EXPECT_EQ(CurrentDragObject(), nullptr) << "accepted";

  // 10.5 away: taken (the item does not fly back), nothing sent.
  inventory.Drag(7, 501);
  // Several kinds of object belong to one portrait: health_pic3 leads to the third member just as
  // player_pic2 leads to the second.
  EXPECT_TRUE(Drops().DropFirstPass("item", "health_pic3"));
  EXPECT_TRUE(Sent().empty());
  EXPECT_EQ(CurrentDragObject(), nullptr);
  // On its own portrait: the same.
  inventory.Drag(7, 501);
  EXPECT_TRUE(Drops().DropFirstPass("item", "player_frame1"));
  EXPECT_TRUE(Sent().empty());

  // From the merchant's window nothing is taken.
  Source_c merchant(3);
  // Called directly instead of through Drag, so that a refused start ends this test.
  ASSERT_TRUE(BeginDrag(&merchant, new DragObject_c(7, DRAG_KIND_ITEM, 501, nullptr)));
  EXPECT_FALSE(Drops().DropFirstPass("item", "player_pic2"));
  EXPECT_NE(CurrentDragObject(), nullptr);
}

TEST_F(PlayScreenDropsTest, AStackGoesThroughTheTransferBoxWhoseAnswerEndsThePendingDrop) {
  Source_c inventory(1);
  inventory.Drag(7, 502);
  EXPECT_TRUE(Drops().DropFirstPass("item", "player_pic2"));
  // The drop counts as taken although nothing is sent yet; the outcome waits for the box's answer.
  EXPECT_TRUE(DragDropPending());
  EXPECT_EQ(UIDropPackWaitingItem(), 502);
  EXPECT_TRUE(Sent().empty());
  EXPECT_FALSE(BeginDrag(&inventory, new DragObject_c(7, DRAG_KIND_ITEM, 501, nullptr))) << "pending";
  EXPECT_TRUE(UIDropPackAnswer(3));
  // Answer 3 sends the receiver's pick for one piece, with no drop by the giver before it, unlike
  // the direct gift.
  EXPECT_EQ(Sent(), std::vector<Bytes>{PickDrop(true, 8, 502)});
  EXPECT_FALSE(DragDropPending());
  EXPECT_EQ(CurrentDragObject(), nullptr);

  // A cancel in the box: nothing sent, the drag ends unaccepted.
  inventory.Drag(7, 502);
  EXPECT_TRUE(Drops().DropFirstPass("item", "player_pic2"));
  EXPECT_TRUE(UIDropPackAnswer(1));
  EXPECT_TRUE(Sent().empty());
  EXPECT_EQ(CurrentDragObject(), nullptr);
}

TEST_F(PlayScreenDropsTest, TheGroundTakesTheItemOfAPartyMemberAndTheBeltZoneEverything) {
  Source_c doll(4);
  doll.Drag(7, 503);
  // A name the first pass does not know is refused there, which leaves the second pass to take the
  // drop as one on the ground.
  EXPECT_FALSE(Drops().DropFirstPass("item", "somewhere"));
  EXPECT_TRUE(Drops().DropSecondPass("item", "playscreen_drop_zone"));
  // Other messages may come before the drop, so the last one is compared and the record must not
  // be empty.
  const std::vector<Bytes> sent = Sent();
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(sent.back(), Packed(NetMsgPickDropItem_t{NET_MSG_PICKDROP_ITEM, 0, 0, 7, 503, 1, -1, 0}));
  // The messages are recorded and do not change the inventory, so 503 still lies in its slot and
  // can be dragged again.
  doll.Drag(7, 503);
  EXPECT_TRUE(Drops().DropSecondPass("item", "combo_drop_zone"));
  EXPECT_TRUE(Sent().empty());
}

TEST_F(PlayScreenDropsTest, BeltDropZonesTakeItemsByTheirKindAndOnlySlots0To9) {
  Source_c inventory(1);
  const struct {
    int32_t item;
    const char* zone;
    bool taken;
  } cases[] = {{501, "combo_dropzone_3", true}, {505, "combo_dropzone_4", true},
               {503, "combo_dropzone_5", true}, {504, "combo_dropzone_6", false},
               {501, "combo_dropzone_", false}, {501, "combo_dropzone_12", false}};
  // The last two cases use the sword, which zone 3 takes, so their refusal comes from the zone's
  // number: it is missing in one and 12 in the other.
  for (const auto& c : cases) {
    inventory.Drag(7, c.item);
    EXPECT_EQ(Drops().DropFirstPass("item", c.zone), c.taken) << c.zone << " " << c.item;
    // Whatever a taken item sent is thrown away; this loop is about the return value.
    Sent();
    DragDropCancel(false);
  }
  // Highlights while an item the belt can take is dragged.
  inventory.Drag(7, 505);
  // Starting the drag is enough to set the highlights, with no drop tried, and the cancel clears
  // them again.
  EXPECT_TRUE(Drops().m_bBeltHighlights);
  DragDropCancel(false);
  EXPECT_FALSE(Drops().m_bBeltHighlights);
  inventory.Drag(7, 504);
  EXPECT_FALSE(Drops().m_bBeltHighlights);
}

TEST_F(PlayScreenDropsTest, APortraitDraggedOnADropZoneMovesRightAfterThatPortrait) {
  // Taken before the first drag as the mark to compare with at the end, since a dragged portrait
  // holds a reference to its player.
  const uint32_t references = m_Players[1]->GetRefCount();
  EXPECT_TRUE(Drops().StartDrag("player_drag3", nullptr));
  EXPECT_EQ(Drops().m_pDraggedPortrait, m_Players[2]);
  // The row 7, 8, 9 becomes 7, 9, 8: the third portrait leaves its place and goes in behind the
  // first.
  EXPECT_TRUE(Drops().DropFirstPass("player_drag3", "player_drop1"));
  UIPlayersIcons_c& row = m_pScreen->m_PlayersIcons;
  EXPECT_EQ(row.At(0), m_Players[0]);
  EXPECT_EQ(row.At(1), m_Players[2]);
  EXPECT_EQ(row.At(2), m_Players[1]);
  EXPECT_EQ(CurrentDragObject(), nullptr);
  // No portrait there: to the head. The third portrait is the second member's now.
  EXPECT_TRUE(Drops().StartDrag("player_drag3", nullptr));
  // There is no seventh portrait, so the row 7, 9, 8 becomes 8, 7, 9.
  EXPECT_TRUE(Drops().DropFirstPass("player_drag3", "player_drop7"));
  EXPECT_EQ(row.At(0), m_Players[1]);
  EXPECT_EQ(row.At(1), m_Players[0]);
  EXPECT_EQ(m_Players[1]->GetRefCount(), references) << "the drag's reference went with it";
}
