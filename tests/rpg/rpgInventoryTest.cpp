// rpgInventoryTest.cpp -- the 200 slots of a server character's inventory: stacks join by exact
// name, removal closes the gap with bits and places, rings take two places, a taken place refuses
// the wearing, the weapon kind follows the worn weapon, ammunition fits its weapon, lookup by
// name finds the lower slot, and the items move from world to world.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/Serialize.h"
#include "core/Serializer.h"
#include "objects/ServerWorld.h"
#include "rpg/rpgItemTable.h"
#include "rpg/rpgServerItem.h"
#include "rpg/rpgVocabulary.h"
#include "tests/rpg/StoryStreamSupport.h"

namespace {
// Builds five item records over three subclasses and hands out items of them for one inventory.
// The quiver subclass packs, so arrows and bolts stack, while weapons and rings do not. The
// fixture owns the items and the inventory only points at them, so a test may add, merge, remove
// or move an item and still look at it afterwards.
class rpgInventoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_Quiver.m_uSlots = kRpgEquipAmmunition;
    m_Quiver.m_bPack = 1;
    m_Hand.m_uSlots = kRpgEquipWeapon;
    m_Finger.m_uSlots = kRpgEquipRing;
    Record(&m_Arrows, "arrows", &m_Quiver, RpgStrToItemClassOrNone("WC_ARROW"));
    Record(&m_Bolts, "bolts", &m_Quiver, RpgStrToItemClassOrNone("WC_BOLT"));
    Record(&m_Crossbow, "crossbow", &m_Hand, RpgStrToItemClassOrNone("WC_CROSSBOW"));
    // This must come after the bolts' Record call, which sets the class copied here.
    m_Crossbow.m_uAmmunitionClass = m_Bolts.m_uClass;
    Record(&m_Sword, "sword", &m_Hand, 0);
    Record(&m_Ring, "ring", &m_Finger, 0);
    // Registered records are what a saved inventory finds again: items read back point at these
    // same members.
    for (const rpgItemClass_t* record : {&m_Arrows, &m_Bolts, &m_Crossbow, &m_Sword, &m_Ring})
      ASSERT_TRUE(rpgItemClassRegister(record));
  }
  // The registry holds addresses of this fixture's members, so it is emptied before they go.
  void TearDown() override { rpgItemClassesClear(); }
  static void Record(rpgItemClass_t* record, const char* name, const ItemSubclassRecord_t* subclass,
                     uint32_t itemClass) {
    record->m_szName = name;
    record->m_pSubclass = subclass;
    // Whether an item stacks is taken from its subclass, so m_bPack must be set before Record is
    // called.
    record->m_bStackable = subclass->m_bPack;
    record->m_uClass = itemClass;
  }
  // The number given to an item is the count of items made so far, so no two share one. The caller
  // gets a plain pointer, which stays good when the vector grows because only the owning pointers
  // move.
  rpgServerItem_c* Item(const rpgItemClass_t* record, int32_t count = 1) {
    m_Items.push_back(std::make_unique<rpgServerItem_c>(static_cast<uint32_t>(m_Items.size()), record));
    m_Items.back()->m_iCount = count;
    return m_Items.back().get();
  }

  ItemSubclassRecord_t m_Quiver, m_Hand, m_Finger;
  rpgItemClass_t m_Arrows, m_Bolts, m_Crossbow, m_Sword, m_Ring;
  std::vector<std::unique_ptr<rpgServerItem_c>> m_Items;
  // Declared after the items, so it is destroyed before them and does not outlast what it points
  // at.
  rpgCharacterItems_c m_Inventory;
};

TEST_F(rpgInventoryTest, AStackJoinsTheFirstOfItsExactNameAndAnotherTakesTheFirstFreeSlot) {
  rpgServerItem_c* quiver = Item(&m_Arrows, 10);
  // It starts as true so that the first add has to write false itself.
  bool merged = true;
  ASSERT_TRUE(m_Inventory.AddItemToInventory(Item(&m_Sword), &merged));
  EXPECT_FALSE(merged);
  ASSERT_TRUE(m_Inventory.AddItemToInventory(quiver, &merged));
  EXPECT_FALSE(merged);
  rpgServerItem_c* more = Item(&m_Arrows, 5);
  ASSERT_TRUE(m_Inventory.AddItemToInventory(more, &merged));
  EXPECT_TRUE(merged);
  EXPECT_EQ(quiver->m_iCount, 15);
  // After a merge the second item is in no slot; only its 5 went over to the first stack, 10 + 5 =
  // 15. The item itself stays with the caller.
  EXPECT_EQ(m_Inventory.FindInventorySlot(more), -1) << "its count joined, not the item";
  EXPECT_EQ(m_Inventory.GetCount(), 2);
  // A second sword does not stack, and neither does a record of another name.
  ASSERT_TRUE(m_Inventory.AddItemToInventory(Item(&m_Sword), &merged));
  ASSERT_TRUE(m_Inventory.AddItemToInventory(Item(&m_Bolts, 3), &merged));
  EXPECT_FALSE(merged);
  EXPECT_EQ(m_Inventory.GetCount(), 4);
}

TEST_F(rpgInventoryTest, AFullInventoryTakesNothingButAStackStillJoins) {
  // Swords fill all slots but one and the quiver takes the last.
  for (int32_t i = 0; i < kInventorySlots - 1; ++i) ASSERT_TRUE(m_Inventory.AddToInventory(Item(&m_Sword)));
  rpgServerItem_c* quiver = Item(&m_Arrows, 10);
  ASSERT_TRUE(m_Inventory.AddToInventory(quiver));
  bool merged = false;
  EXPECT_FALSE(m_Inventory.AddItemToInventory(Item(&m_Sword), &merged));
  // Joining a stack needs no free slot, so it works where the sword was refused: 10 + 2 = 12.
  EXPECT_TRUE(m_Inventory.AddItemToInventory(Item(&m_Arrows, 2), &merged));
  EXPECT_TRUE(merged);
  EXPECT_EQ(quiver->m_iCount, 12);
}

TEST_F(rpgInventoryTest, RemovalMovesTheLaterSlotsDownWithTheirBitsAndPlaces) {
  rpgServerItem_c* items[10];
  for (rpgServerItem_c*& item : items) {
    item = Item(&m_Ring);
    ASSERT_TRUE(m_Inventory.AddToInventory(item));
  }
  // The worn rings lie above the slot to be removed, so both must move: slot 5 goes to 4 and slot
  // 7 to 6, each keeping its bits and its place.
  ASSERT_TRUE(m_Inventory.Equip(5, 0));
  ASSERT_TRUE(m_Inventory.Equip(7, 1));
  ASSERT_TRUE(m_Inventory.RemoveItemFromInventory(items[4]));
  for (int32_t slot = 4; slot < 9; ++slot)
    EXPECT_EQ(m_Inventory.m_apInventory[slot], items[slot + 1]) << slot;
  EXPECT_EQ(m_Inventory.m_auEquipBits[4], kRpgEquipRing);
  EXPECT_EQ(m_Inventory.m_aiPlace[4], 0);
  EXPECT_EQ(m_Inventory.m_auEquipBits[6], kRpgEquipRing);
  EXPECT_EQ(m_Inventory.m_aiPlace[6], 1);
  // The last used slot is cleared in all three arrays, or it would repeat the item that moved
  // down. An item that is not worn has bits 0 and place -1.
  EXPECT_EQ(m_Inventory.m_apInventory[9], nullptr);
  EXPECT_EQ(m_Inventory.m_auEquipBits[9], 0);
  EXPECT_EQ(m_Inventory.m_aiPlace[9], -1);
  EXPECT_EQ(m_Inventory.GetCount(), 9);
  EXPECT_FALSE(m_Inventory.RemoveItemFromInventory(items[4])) << "held no more";
}

TEST_F(rpgInventoryTest, ATakenPlaceRefusesTheWearingAndAnItemWithoutSlotsIsNeverWorn) {
  rpgItemClass_t bare;  // no subclass: no slots
  bare.m_szName = "stone";
  // The list is evaluated from left to right, so the rings are in slots 0 and 1 and the stone in
  // slot 2.
  for (rpgServerItem_c* item : {Item(&m_Ring), Item(&m_Ring), Item(&bare)})
    ASSERT_TRUE(m_Inventory.AddToInventory(item));
  EXPECT_TRUE(m_Inventory.Equip(0, 1));
  EXPECT_FALSE(m_Inventory.Equip(1, 1)) << "a ring sits at place 1";
  // The refused ring was left unworn, so it can still go on at the free place.
  EXPECT_TRUE(m_Inventory.Equip(1, 0));
  EXPECT_FALSE(m_Inventory.Equip(2, 0));
  EXPECT_EQ(m_Inventory.m_auEquipBits[2], 0);
  // Slot numbers are checked before use: an empty slot, -1 and the number just past the last slot
  // are refused.
  EXPECT_FALSE(m_Inventory.Equip(3, 0)) << "an empty slot";
  EXPECT_FALSE(m_Inventory.Equip(-1, 0));
  EXPECT_FALSE(m_Inventory.Equip(kInventorySlots, 0));
  EXPECT_FALSE(m_Inventory.Unequip(kInventorySlots));
}

TEST_F(rpgInventoryTest, TheWeaponKindFollowsTheWornWeaponAndIsOneWithoutOne) {
  ASSERT_TRUE(m_Inventory.AddToInventory(Item(&m_Crossbow)));
  ASSERT_TRUE(m_Inventory.AddToInventory(Item(&m_Sword)));
  // Carrying a weapon is not enough; the kind changes only when one is worn.
  EXPECT_EQ(m_Inventory.m_iWeaponKind, 1);
  ASSERT_TRUE(m_Inventory.Equip(0, 0));
  EXPECT_EQ(m_Inventory.m_iWeaponKind, 2) << "a crossbow";
  ASSERT_TRUE(m_Inventory.Unequip(0));
  EXPECT_EQ(m_Inventory.m_iWeaponKind, 1) << "the last weapon came off";
}

TEST_F(rpgInventoryTest, AmmunitionFitsOnlyTheWornWeaponThatNeedsIt) {
  rpgServerItem_c* crossbow = Item(&m_Crossbow);
  rpgServerItem_c* sword = Item(&m_Sword);
  rpgServerItem_c* arrows = Item(&m_Arrows, 10);
  rpgServerItem_c* bolts = Item(&m_Bolts, 10);
  // The slots used below follow this order: crossbow 0, sword 1, arrows 2, bolts 3.
  for (rpgServerItem_c* item : {crossbow, sword, arrows, bolts})
    ASSERT_TRUE(m_Inventory.AddToInventory(item));
  EXPECT_TRUE(m_Inventory.HasAmmunition()) << "no weapon";
  ASSERT_TRUE(m_Inventory.Equip(1, 0));
  EXPECT_TRUE(m_Inventory.HasAmmunition()) << "a sword needs none";
  // The sword comes off before the crossbow goes on, since both are worn at weapon place 0. The
  // arrows make room for the bolts in the same way further down.
  ASSERT_TRUE(m_Inventory.Unequip(1));
  ASSERT_TRUE(m_Inventory.Equip(0, 0));
  EXPECT_FALSE(m_Inventory.HasAmmunition()) << "a crossbow without bolts";
  ASSERT_TRUE(m_Inventory.Equip(2, 0));
  // The arrows are worn as ammunition, but their class is not the one the crossbow's record names.
  EXPECT_FALSE(m_Inventory.HasAmmunition()) << "arrows are not bolts";
  ASSERT_TRUE(m_Inventory.Unequip(2));
  ASSERT_TRUE(m_Inventory.Equip(3, 0));
  EXPECT_TRUE(m_Inventory.HasAmmunition());
  // The search goes by what is worn: the arrows lie in a lower slot but are off, so the bolts are
  // found.
  EXPECT_EQ(m_Inventory.FindItemWithEquipBit(kRpgEquipAmmunition), bolts);
}

TEST_F(rpgInventoryTest, LookupByNameFindsTheLowerSlotOfExactlyThatName) {
  rpgServerItem_c* first = Item(&m_Sword);
  // The ring takes slot 0 and the two swords slots 1 and 2, so the name has two matches and the
  // lower one must be returned.
  for (rpgServerItem_c* item : {Item(&m_Ring), first, Item(&m_Sword)})
    ASSERT_TRUE(m_Inventory.AddToInventory(item));
  EXPECT_EQ(m_Inventory.FindByName("sword"), first);
  EXPECT_EQ(m_Inventory.FindByName("Sword"), nullptr);
  EXPECT_EQ(m_Inventory.FindByName("swor"), nullptr);
  EXPECT_EQ(m_Inventory.FindByName(nullptr), nullptr);
}

TEST_F(rpgInventoryTest, TheItemsMoveFromWorldToWorld) {
  auto from = std::make_unique<ServerWorld_c>();
  auto to = std::make_unique<ServerWorld_c>();
  rpgServerItem_c* items[2] = {Item(&m_Sword), Item(&m_Ring)};
  for (rpgServerItem_c* item : items) {
    ASSERT_TRUE(m_Inventory.AddToInventory(item));
    // AddObject takes over a reference and adds none, so one is made for it here. Without it the
    // world would later release the one the test holds.
    item->AddRef();  // the world's own
    from->AddObject(static_cast<ServerObject_c*>(item));
  }
  m_Inventory.MoveToWorld(from.get(), to.get());
  for (rpgServerItem_c* item : items) {
    EXPECT_EQ(item->m_pWorld, to.get());
    // The inventory still lists the item but counts no reference of its own. The old world's
    // reference is gone and the new world's has taken its place.
    EXPECT_EQ(item->GetRefCount(), 2u) << "the test's and the new world's";
  }
  // With no world to go to, the items leave the old one, which gives up its reference, and only
  // the test's remains.
  m_Inventory.MoveToWorld(to.get(), nullptr);
  for (rpgServerItem_c* item : items) {
    EXPECT_EQ(item->m_pWorld, nullptr);
    EXPECT_EQ(item->GetRefCount(), 1u);
  }
}
}  // namespace

namespace {
TEST_F(rpgInventoryTest, TheSavedBlockComesBackClosedUpAndADamagedOneLeavesTheOldInventory) {
  rpgCharacterItems_c saved;
  rpgServerItem_c* ring = Item(&m_Ring);
  rpgServerItem_c* arrows = Item(&m_Arrows, 12);
  ASSERT_TRUE(saved.AddToInventory(ring));
  ASSERT_TRUE(saved.AddToInventory(arrows));
  ASSERT_TRUE(saved.Equip(0, 1));
  // A gap the reader closes up.
  saved.m_apInventory[5] = saved.m_apInventory[1];
  saved.m_apInventory[1] = nullptr;
  // The same SerializeInventory writes here and reads below; the stream decides the direction.
  const std::string bytes =
      test::StoryBytes([&](Serializeable_c* s) { return SerializeInventory(*s, &saved, nullptr); });
  SerializerTableClear();
  ASSERT_FALSE(bytes.empty());

  rpgServerItem_c* old = Item(&m_Sword);
  ASSERT_TRUE(m_Inventory.AddToInventory(old));
  // The cut is at the very end, so most of the block can be read before the failure shows. Even
  // then nothing of it may have reached the inventory.
  std::string damaged = bytes.substr(0, bytes.size() - 3);
  EXPECT_FALSE(test::ReadStory(
      damaged, [&](Serializeable_c* s) { return SerializeInventory(*s, &m_Inventory, nullptr); }));
  SerializerTableClear();
  EXPECT_EQ(m_Inventory.m_apInventory[0], old) << "the old inventory stays";
  EXPECT_EQ(m_Inventory.GetCount(), 1);

  ASSERT_TRUE(test::ReadStory(
      bytes, [&](Serializeable_c* s) { return SerializeInventory(*s, &m_Inventory, nullptr); }));
  SerializerTableClear();
  // A good read replaces the contents and does not add to them: the old sword is gone and two
  // items remain.
  ASSERT_EQ(m_Inventory.GetCount(), 2);
  EXPECT_EQ(m_Inventory.m_apInventory[0]->m_pClass, &m_Ring);
  EXPECT_EQ(m_Inventory.m_auEquipBits[0], kRpgEquipRing);
  EXPECT_EQ(m_Inventory.m_aiPlace[0], 1);
  // The arrows were saved in slot 5 and come back in slot 1, right behind the ring, with their
  // count and still not worn.
  EXPECT_EQ(m_Inventory.m_apInventory[1]->m_pClass, &m_Arrows);
  EXPECT_EQ(m_Inventory.m_apInventory[1]->m_iCount, 12);
  EXPECT_EQ(m_Inventory.m_auEquipBits[1], 0);
  saved.m_apInventory[5] = nullptr;
  ServerItemsRelease(nullptr);
}
}  // namespace
