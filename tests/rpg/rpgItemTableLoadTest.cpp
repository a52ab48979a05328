// rpgItemTableLoadTest.cpp -- the item class, subclass and items tables read from their rows: an
// item's kind, stacking, place, hit sounds and note from its subclass and class, the first row of
// a name found, a missing subclass warned of, and the names outside the vocabulary fatal.
#include <gtest/gtest.h>

#include <csetjmp>
#include <cstring>
#include <string>
#include <vector>

#include "core/CallbackLists.h"
#include "core/CsvReader.h"
#include "core/Report.h"
#include "rpg/rpgItemTable.h"
#include "rpg/rpgVocabulary.h"

namespace {
// WC_SWORD_1H stands twice, so a lookup can be checked to give the Sword row and not the later
// one.
constexpr char kClasses[] =
    "@head,class_lit_name,inventory_orientation\n"
    "WC_SWORD_1H,Sword,vertical\n"
    "ic_life,Potion,vertical\n"  // the key is upper-cased
    "IC_MONEY,Money,horizontal\n"
    "WC_SWORD_1H,Second sword,vertical\n";
// short_sword has a double space and a tab between its hit sounds, which still give three names.
// life_potion has a chance of 0.9 but no sounds, and its item ends with a chance of 0. orphan
// names a class that kClasses lacks.
constexpr char kSubclasses[] =
    "@head,subclass_lit_name,item_class,slot_name_1,slot_name_2,pack,hit_sound,hit_sound_chance\n"
    "short_sword,Short sword,WC_SWORD_1H,slot_weapon,slot_shield,0,\"clang  ring\tthud\",0.5\n"
    "life_potion,Life potion,IC_LIFE,,,1,,0.9\n"
    "money,Money,IC_MONEY,,,1,,\n"
    "orphan,Orphan,NO_SUCH_CLASS,,,0,,\n";
// Five rows with four names: the second sword has another subclass than the first, so the two can
// be told apart, and letter names a subclass that kSubclasses lacks.
constexpr char kItems[] =
    "@head,item_mesh,item_lit_name,item_subclass,quest_item\n"
    "sword,sword.msh,Short sword,short_sword,0\n"
    "life_potion,potion.msh,Life potion,life_potion,0\n"
    "money,coins.msh,Money,money,0\n"
    "letter,,Sealed letter,no_such_subclass,1\n"
    "sword,other.msh,Second sword,life_potion,0\n";

std::vector<std::string> g_Warnings;
void CollectWarning(const char* text) { g_Warnings.push_back(text); }

// The reader lives only for this call, while the tests use the tables after it. A failed open is
// recorded but does not stop the read.
bool Read(bool (*read)(CsvReader_c&), const char* text) {
  CsvReader_c reader;
  EXPECT_TRUE(reader.OpenMemory(text, static_cast<uint32_t>(std::strlen(text)), 2));
  return read(reader);
}

class rpgItemTableLoadTest : public testing::Test {
 protected:
  void SetUp() override {
    g_Warnings.clear();
    // Registered before the tables are read, since the warning under test is raised while they
    // load.
    g_WarningCallbacks.Add(CollectWarning);
    // Each table names rows of the one before it, so classes come first and items last. A failed
    // assertion here skips the test body, but TearDown still runs.
    ASSERT_TRUE(Read(ItemClassTableRead, kClasses));
    ASSERT_TRUE(Read(ItemSubclassTableRead, kSubclasses));
    ASSERT_TRUE(Read(ItemTableRead, kItems));
  }
  void TearDown() override {
    g_WarningCallbacks.Unregister(CollectWarning);
    ItemTablesFree();
  }
};

TEST_F(rpgItemTableLoadTest, AnItemTakesItsKindStackingPlaceAndHitSoundsFromItsSubclass) {
  struct Case {
    const char* name;
    uint32_t itemClass;
    bool stackable;
    int32_t place;
    int32_t hitSounds;
    float chance;
    const char* mesh;
    const char* displayName;
  } cases[] = {
      {"sword", 0x2, false, 0, 3, 0.5f, "sword.msh", "Short sword"},
      {"life_potion", IC_LIFE, true, -1, 0, 0.0f, "potion.msh", "Life potion"},
      {"money", IC_MONEY, true, -1, 0, 0.0f, "coins.msh", "Money"},
  };
  for (const Case& c : cases) {
    const rpgItemClass_t* item = rpgItemClassFind(c.name);
    ASSERT_NE(item, nullptr) << c.name;
    EXPECT_EQ(item->m_uClass, c.itemClass) << c.name;
    EXPECT_EQ(item->m_bStackable != 0, c.stackable) << c.name;
    EXPECT_EQ(item->m_iPlace, c.place) << c.name;
    EXPECT_EQ(item->m_iHitSounds, c.hitSounds) << c.name;
    EXPECT_FLOAT_EQ(item->m_fHitSoundChance, c.chance) << c.name;
    EXPECT_STREQ(item->m_szMesh.Get(), c.mesh) << c.name;
    EXPECT_STREQ(item->m_szDisplayName.Get(), c.displayName) << c.name;
    EXPECT_EQ(item->m_bNote, 0) << c.name;
  }
  const rpgItemClass_t* sword = rpgItemClassFind("sword");
  EXPECT_STREQ(sword->m_aszHitSounds[0].Get(), "clang");
  EXPECT_STREQ(sword->m_aszHitSounds[1].Get(), "ring");
  EXPECT_STREQ(sword->m_aszHitSounds[2].Get(), "thud");
  const ItemSubclassRecord_t* shortSword = ItemSubclassFind("short_sword");
  ASSERT_NE(shortSword, nullptr);
  EXPECT_EQ(shortSword->m_uSlots, 1u | 2u);
  EXPECT_STREQ(shortSword->m_pClass->m_szLitName.Get(), "Sword") << "the first row of a class";
  // The missing class leaves a null pointer and gives no warning: the whole load is expected to
  // give just one, for letter.
  EXPECT_EQ(ItemSubclassFind("orphan")->m_pClass, nullptr);
  EXPECT_EQ(ItemClassFind("IC_LIFE")->m_uClass, IC_LIFE);
}

TEST_F(rpgItemTableLoadTest, TheFirstRowOfANameIsFoundAndEveryRowKeepsItsNumber) {
  ASSERT_EQ(rpgItemClassCount(), 5);
  EXPECT_EQ(rpgItemClassFind("sword"), rpgItemClassAt(0));
  EXPECT_STREQ(rpgItemClassAt(4)->m_szDisplayName.Get(), "Second sword");
  // A repeated name does not borrow from the first row: row 4 is set up from its own subclass,
  // life_potion.
  EXPECT_EQ(rpgItemClassAt(4)->m_uClass, IC_LIFE);
}

TEST_F(rpgItemTableLoadTest, AMissingSubclassIsWarnedOfAndTheFirstIsTaken) {
  ASSERT_EQ(g_Warnings.size(), 1u);
  EXPECT_EQ(g_Warnings[0],
            "rpgItemInfo_t::SetupItem : subclass [no_such_subclass] not found for item [letter]");
  const rpgItemClass_t* letter = rpgItemClassFind("letter");
  ASSERT_NE(letter, nullptr);
  // The first subclass of the table's slots (not of its rows): money here.
  EXPECT_EQ(letter->m_pSubclass, ItemSubclassFind("money"));
  EXPECT_EQ(letter->m_uClass, IC_MONEY);
  EXPECT_EQ(letter->m_bNote, 1) << "a quest item is noted when it is destroyed";
}

TEST_F(rpgItemTableLoadTest, ATableThatCannotBeOpenedIsEmpty) {
  // SetUp has filled the table with five rows, so a failed load must also drop what was there, not
  // only return false.
  EXPECT_FALSE(ItemTableLoad("no_such_items.csv"));
  EXPECT_EQ(rpgItemClassCount(), 0);
  EXPECT_EQ(rpgItemClassFind("sword"), nullptr);
  EXPECT_FALSE(ItemClassTableLoad("no_such_item_classes.csv"));
  EXPECT_EQ(ItemClassFind("IC_LIFE"), nullptr);
}

std::jmp_buf g_FatalJump;
std::string g_sFatal;
// Keeps the text, then jumps to the setjmp in the test instead of returning to the code that
// reported the error. longjmp runs no destructors, so put no object that needs one between the
// setjmp and the failing call.
void JumpBack(const char* text) {
  g_sFatal = text;
  std::longjmp(g_FatalJump, 1);
}

TEST(rpgVocabularyTest, ItemClassesAndSlotsByNameAndTheNamesOutsideTheTablesAreFatal) {
  EXPECT_EQ(StrToItemClass("wc_bow"), 0x800u);
  EXPECT_EQ(StrToItemClass("IC_MONEY"), IC_MONEY);
  // An empty class name gives 0 here, while StrToItemClass takes it as fatal, as a case below
  // shows.
  EXPECT_EQ(RpgStrToItemClassOrNone(""), 0u);
  EXPECT_EQ(StrToEquipSlot("slot_ring"), 512u);
  EXPECT_EQ(StrToEquipSlot(""), 0u);
  // Names are matched whole: a leading space is not trimmed, and neither a bare RING nor another
  // prefix stands for slot_ring.
  struct Case {
    const char* text;
    bool itemClass;
    const char* fatal;
  } cases[] = {
      {" IC_LIFE", true, "StrToItemClass : invalid class [ IC_LIFE]"},
      {"", true, "StrToItemClass : invalid class []"},
      {"RING", false, "StrToEquipSlot : Invalid slot name: RING"},
      {"EQUIP_SLOT_RING", false, "StrToEquipSlot : Invalid slot name: EQUIP_SLOT_RING"},
  };
  SetFatalErrorHook(JumpBack);
  for (const Case& c : cases) {
    g_sFatal.clear();
    // setjmp gives 0 at first and 1 when JumpBack comes back here, which skips the block and goes
    // on to the comparison.
    if (setjmp(g_FatalJump) == 0) {
      if (c.itemClass)
        StrToItemClass(c.text);
      else
        StrToEquipSlot(c.text);
      ADD_FAILURE() << "returned for " << c.text;
    }
    EXPECT_EQ(g_sFatal, c.fatal);
  }
  // The hook is global, and its jump buffer is of no use once this function has returned.
  SetFatalErrorHook(nullptr);
}
}  // namespace
