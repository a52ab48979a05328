// EquipmentDollTest.cpp -- the equipment doll on the game's own layout for a party character: the
// slots its worn items show in (a two-handed weapon locking the shield, a ring by its place, a
// later entry winning), the ammunition count, drops from the inventory and within the doll, the
// highlights of a drag, drags that do not start, and the dismissal for a story hero and on "no".
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "characters/ObjectIdTables.h"
#include "characters/Party.h"
#include "characters/Player.h"
#include "core/FileTable.h"
#include "gameui/EquipmentDoll.h"
#include "gameui/MessageBox.h"
#include "net/GameNetCharacterMessages.h"
#include "net/GameNetItemMessages.h"
#include "objects/hxItem.h"
#include "rpg/rpgCharacterInfo.h"
#include "rpg/rpgCharacterTable.h"
#include "rpg/rpgItemTable.h"
#include "scene/SceneObjectClass.h"
#include "tests/gameui/LayoutMediaSupport.h"
#include "tests/net/handlers/ClientHandlersTestSupport.h"
#include "ui/FrameDescription.h"
#include "ui/FrameEngine.h"
#include "ui/FrameTextWidgets.h"
#include "ui/FrameWidgets.h"

namespace {

class Source_c : public mq::UIDragDropCapable_i {
 public:
  explicit Source_c(uint32_t kind) : m_uKind(kind) {}
  uint32_t GetDragDropKind() override { return m_uKind; }
  uint32_t m_uKind;
};

// Runs the doll on the game's layout file with one party member, whose id 7 returns in the drag
// objects and in the expected messages. The base class collects what the client sends, and Sent()
// hands it over and empties the collection.
class EquipmentDollTest : public ClientHandlersTest {
 protected:
  void SetUp() override {
    ClientHandlersTest::SetUp();
    // A failed ASSERT inside a helper only leaves that helper; the macro ends SetUp as well.
    ASSERT_NO_FATAL_FAILURE(test::AddLayoutMedia(
        "equipment_doll", {{"mq_kukla.ui", test::ReadFile(std::string(MORQUIST_SOURCE_DIR) + "/media/ui/mq_kukla.ui")}}));
    if (!g_SceneObjectClasses.FindClass("hx_item")) new SceneSpotlitClass_c("hx_item", 17, &g_SceneObjectClasses);
    // The masks do not follow the doll's slot numbers throughout: 4 is bit 2 and the helm is slot
    // 2, but 512 is bit 9 and a ring shows in slot 7 or 8. The axe's 3 is weapon and shield in
    // one.
    const struct {
      rpgItemClass_t* m_pRecord;
      ItemSubclassRecord_t* m_pSubclass;
      uint32_t m_uSlots;
    } records[] = {{&m_Sword, &m_Swords, 1}, {&m_Axe, &m_Axes, 3}, {&m_Helm, &m_Helms, 4},
                   {&m_Ring, &m_Rings, 512}, {&m_Bolts, &m_Ammo, 1024}};
    for (const auto& r : records) {
      r.m_pSubclass->m_uSlots = r.m_uSlots;
      r.m_pRecord->m_pSubclass = r.m_pSubclass;
    }
    m_pHero = new Player_c(7, "hero");
    m_pRules = new rpgCharacterInfo_c;
    m_pRules->m_fHealth = 10.0f;
    m_pHero->m_pRpgData = m_pRules;
    ASSERT_TRUE(ObjectIdRegister(OBJECT_IDS_CHARACTERS, 7, m_pHero));
    PartyAdd(m_pHero);
    PartySetActive(m_pHero);
    EquipmentDollCreate();
    m_pDoll = GetEquipmentDoll();
    ASSERT_NE(m_pDoll, nullptr);
    // Drops whatever the setup sent, so that each test sees only its own messages.
    Sent();
  }
  void TearDown() override {
    // The drag goes before the frames, because a test may end with the doll itself as the source
    // of a running drag.
    DragDropCancel(false);
    GetYesNoMessageBox()->Reset();
    while (FrameListNode_t* head = FramesGetListHead()) delete head->m_pFrame;
    FrameDescriptionReset();
    while (PartyCount() > 0) PartyRemove(PartyMember(0));
    for (CharacterInventoryEntry_t& entry : m_pHero->m_aInventory)
      if (entry.m_pItem) std::exchange(entry.m_pItem, nullptr)->Release();
    // The party, the inventory and the id table let go of the hero first; the last reference is
    // released after them.
    ObjectIdUnregister(OBJECT_IDS_CHARACTERS, 7);
    m_pHero->Release();
    FileSystemClear();
    ClientHandlersTest::TearDown();
  }
  // Puts a new item in an inventory entry. worn is the place it is worn in, or -1 for the bag. An
  // item already there is released first, so a test can swap one item for another in the same
  // entry.
  void Give(int slot, int32_t id, const rpgItemClass_t* record, int32_t worn, int32_t count = 1) {
    auto* item = new hxItem_c(nullptr);
    item->m_iNetworkId = id;
    item->m_pClass = record;
    item->m_iCount = count;
    if (SceneObject_c* old = m_pHero->m_aInventory[slot].m_pItem) old->Release();
    m_pHero->m_aInventory[slot] = {worn, item};
  }
  // The item id each slot shows, by slot.
  std::vector<int32_t> Slots() {
    std::vector<int32_t> ids;
    for (const DollSlot_t& slot : m_pDoll->m_aSlots) ids.push_back(slot.m_iItem);
    return ids;
  }
  // The layout must have an object of this name, as the result is used at once.
  bool Shown(const char* name) { return m_pDoll->FindObject(name, true)->IsShown(); }

  ItemSubclassRecord_t m_Swords, m_Axes, m_Helms, m_Rings, m_Ammo;
  rpgItemClass_t m_Sword, m_Axe, m_Helm, m_Ring, m_Bolts;
  Player_c* m_pHero = nullptr;
  rpgCharacterInfo_c* m_pRules = nullptr;
  UIDoll_c* m_pDoll = nullptr;
};

TEST_F(EquipmentDollTest, WornItemsFillTheirSlotsAndATwoHandedWeaponLocksTheShield) {
  Give(0, 100, &m_Sword, 0);
  Give(1, 101, &m_Ring, 1);   // the second ring place
  Give(2, 102, &m_Helm, 0);
  Give(3, 103, &m_Helm, -1);  // in the bag
  Give(4, 104, &m_Helm, 0);   // a later helm wins
  m_pDoll->Show(true, true);
  m_pDoll->Update(0.0);
  // Entry 4 comes after entry 2, so helm 104 replaces 102 in slot 2. The ring's place 1 gives slot
  // 7 + 1 = 8, helm 103 is not worn and appears nowhere, and -1 marks an empty slot.
  EXPECT_EQ(Slots(), (std::vector<int32_t>{100, -1, 104, -1, -1, -1, -1, -1, 101, -1}));
  EXPECT_FALSE(Shown("shield_slot_locked"));
  EXPECT_FALSE(Shown("shield_slot_locked_bg"));
  EXPECT_STREQ(m_pDoll->m_pAmmoCount->GetText(), "") << "no ammunition worn";
  EXPECT_FALSE(Shown("mesh_shield"));
  EXPECT_TRUE(Shown("mesh_helm"));
  // The axe takes the sword's entry. Its mask covers the shield as well, and that brings up both
  // lock pictures.
  Give(0, 110, &m_Axe, 0);
  Give(5, 105, &m_Bolts, 0, 20);
  // The entries were changed directly, so the doll is told to read them again.
  m_pDoll->Refresh();
  m_pDoll->Update(0.0);
  EXPECT_EQ(m_pDoll->m_aSlots[0].m_iItem, 110);
  EXPECT_TRUE(Shown("shield_slot_locked"));
  EXPECT_TRUE(Shown("shield_slot_locked_bg"));
  EXPECT_STREQ(m_pDoll->m_pAmmoCount->GetText(), "20");
}

TEST_F(EquipmentDollTest, DropsWearFromTheInventoryAndMoveOnlyRingsWithinTheDoll) {
  Give(0, 100, &m_Ring, 1);
  Give(1, 101, &m_Helm, 0);
  Give(2, 102, &m_Sword, -1);
  m_pDoll->Show(true, true);
  Sent();
  // The kind tells where a drag comes from: 1 the inventory, 3 the merchant, 4 the doll itself; 5
  // is one the doll turns down. As -1 is a place that is really sent, for the sword, "no message"
  // needs another value, -2.
  struct Case {
    uint32_t m_uKind;
    int32_t m_iItem;
    const char* m_pszObject;
    int32_t m_iAnswer;
    int32_t m_iSentSlot;  // the equip request's place, -2 none
  } const cases[] = {
      {4, 100, "clipper_ring_1", mq::DROP_ACCEPTED, 0},  // ring 2 onto ring 1: place 0
      {4, 100, "clipper_ring_2", mq::DROP_REFUSED + 1, -2},  // where it is worn already
      {4, 101, "mesh_helm", mq::DROP_ACCEPTED, -2},      // a helm within the doll: nothing
      {1, 102, "mesh_weapon", mq::DROP_ACCEPTED, -1},    // from the inventory: worn
      {3, 102, "mesh_weapon", mq::DROP_ACCEPTED, -2},    // from the merchant: the trade's
      {5, 102, "mesh_weapon", mq::DROP_REFUSED, -2},
      {1, 999, "mesh_weapon", mq::DROP_REFUSED, -2},     // not in the inventory
      {1, -1, "mesh_weapon", mq::DROP_ACCEPTED, -2},
  };
  // All rows share one inventory. No server answers here, so a request changes nothing: ring 100
  // is still worn in place 1 in the second row, although the first asked for place 0.
  for (const Case& c : cases) {
    Source_c source(c.m_uKind);
    // The drop is called directly with no drag begun, so the dragged object can live on the stack.
    mq::DragObject_c dragged(7, mq::DRAG_KIND_ITEM, c.m_iItem, nullptr);
    EXPECT_EQ(m_pDoll->DropOnObject(&source, &dragged, c.m_pszObject), c.m_iAnswer) << c.m_uKind << " " << c.m_iItem;
    const std::vector<Bytes> sent = Sent();
    if (c.m_iSentSlot == -2) {
      EXPECT_TRUE(sent.empty()) << c.m_uKind << " " << c.m_iItem;
    } else {
      // This has to stop the test, since back() on an empty vector is undefined.
      ASSERT_FALSE(sent.empty()) << c.m_uKind << " " << c.m_iItem;
      EXPECT_EQ(sent.back(), Packed(NetMsgEquipItem_t{NET_MSG_EQUIP_ITEM, 1, 7, c.m_iItem, c.m_iSentSlot}));
      // A worn ring is taken off first; the client learns its new place from the server.
      EXPECT_EQ(sent.size(), c.m_uKind == 4 ? 2u : 1u);
    }
  }
}

TEST_F(EquipmentDollTest, ADraggedItemLightsTheSlotsOfItsKindUntilTheDragEnds) {
  Give(0, 100, &m_Ring, -1);
  Give(1, 101, &m_Axe, -1);
  m_pDoll->Show(true, true);
  Source_c inventory(1);
  // Gives the numbers of the slots whose highlight is visible, in rising order.
  const auto lit = [&] {
    std::vector<int32_t> slots;
    for (int32_t s = 0; s < kDollSlots; ++s)
      if (m_pDoll->m_aSlots[s].m_pHighlight->IsShown()) slots.push_back(s);
    return slots;
  };
  // Highlights are hidden by hand first, so that lit() counts only what a drag switches on.
  for (DollSlot_t& slot : m_pDoll->m_aSlots) slot.m_pHighlight->SetFlag(FRAME_HIDDEN, true);
  ASSERT_TRUE(mq::BeginDrag(&inventory, new mq::DragObject_c(7, mq::DRAG_KIND_ITEM, 100, nullptr)));
  EXPECT_EQ(lit(), (std::vector<int32_t>{7, 8})) << "both ring slots";
  DragDropCancel(false);
  EXPECT_TRUE(lit().empty());
  // The axe's mask also holds the shield's bit, yet only slot 0 lights.
  ASSERT_TRUE(mq::BeginDrag(&inventory, new mq::DragObject_c(7, mq::DRAG_KIND_ITEM, 101, nullptr)));
  EXPECT_EQ(lit(), (std::vector<int32_t>{0})) << "a two-handed weapon: the weapon slot";
  DragDropCancel(false);
}

TEST_F(EquipmentDollTest, DragsStartOnlyFromAFilledSlotOfAnUntransformedCharacter) {
  Give(0, 100, &m_Helm, 0);
  m_pDoll->Show(true, true);
  m_pDoll->BeginDragFrom("mesh_shield");
  EXPECT_EQ(mq::CurrentDragObject(), nullptr) << "an empty slot";
  // The helm slot is filled, so this fails because of the object's name: the underlay starts no
  // drag here, though its click is taken further down.
  m_pDoll->BeginDragFrom("helm_underlay");
  EXPECT_EQ(mq::CurrentDragObject(), nullptr) << "no slot";
  m_pHero->m_OwnPersName = "wolf";
  m_pDoll->BeginDragFrom("mesh_helm");
  EXPECT_EQ(mq::CurrentDragObject(), nullptr) << "transformed";
  m_pHero->m_OwnPersName = "";
  // The same call failed a moment ago; only the emptied name differs, so the name alone had held
  // it back.
  m_pDoll->BeginDragFrom("mesh_helm");
  ASSERT_NE(mq::CurrentDragObject(), nullptr);
  EXPECT_EQ(mq::CurrentDragObject()->m_iValue, 100);
  EXPECT_EQ(mq::CurrentDragSource(), m_pDoll);
  EXPECT_TRUE(m_pDoll->OnCommand("helm_underlay")) << "an underlay's click is taken";
  EXPECT_FALSE(m_pDoll->OnCommand("helm_hl"));
}

TEST_F(EquipmentDollTest, DismissalAsksAndSendsOnlyForAMemberThatIsNoStoryHero) {
  // The rules keep a pointer to this local record, so it is taken out again at the end, before the
  // record goes out of scope and TearDown runs.
  RpgCharacterRecord_t record = {};
  m_pDoll->Show(true, true);
  struct Case {
    int32_t m_iClass;
    int32_t m_iAnswer;
    bool m_bSent;
  } const cases[] = {{RPG_CLASS_HERO, 1, true}, {RPG_CLASS_HERO, 0, false}, {RPG_CLASS_STORYHERO, 1, false}};
  for (const Case& c : cases) {
    record.m_iClass = c.m_iClass;
    m_pRules->m_pCharacterRecord = &record;
    // The button's visibility follows the record's class at the next update.
    m_pDoll->Update(0.0);
    EXPECT_EQ(Shown("btn_dismiss"), c.m_iClass != RPG_CLASS_STORYHERO);
    // The command is given directly, so it arrives even when the button is hidden. For a story
    // hero the question still opens, and a yes must send nothing.
    EXPECT_TRUE(m_pDoll->OnCommand("btn_dismiss"));
    EXPECT_TRUE(GetYesNoMessageBox()->IsVisible());
    GetYesNoMessageBox()->Answer(c.m_iAnswer);
    const std::vector<Bytes> sent = Sent();
    if (c.m_bSent)
      EXPECT_EQ(sent, (std::vector<Bytes>{Packed(NetMsgCharacter_t{NET_MSG_CHARACTER_PARTY_REMOVE, 7})}));
    else
      EXPECT_TRUE(sent.empty()) << c.m_iClass << " " << c.m_iAnswer;
  }
  m_pRules->m_pCharacterRecord = nullptr;
}

}  // namespace
