// rpgItemRecordTest.cpp -- what an item row sets in its record (requirements, bonuses, resistances,
// colour, lists), what class and subclass rows set, the fatal names of the tables, the reload of
// the four item files, the random picks by class, subclass and level, and the money of drops.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "core/CallbackLists.h"
#include "core/CsvReader.h"
#include "core/FileSystem.h"
#include "core/FileTable.h"
#include "core/NamedRandomGenerators.h"
#include "core/RandomGenerator.h"
#include "rpg/rpgItemTable.h"
#include "rpg/rpgVocabulary.h"
#include "tests/TestSupport.h"

namespace {
// Only the sword has an animation tag and only the crossbow lies horizontally, so the tests can
// tell a set field from a default one.
constexpr char kClasses[] =
    "@head,class_lit_name,inventory_orientation,animation_tag\n"
    "WC_SWORD_1H,Sword,vertical,att1\n"
    "WC_CROSSBOW,Crossbow,horizontal,\n"
    "WC_BOLT,Bolts,vertical,\n"
    "IC_RING,Ring,vertical,\n";
// The crossbow's ammo_type names a class of the table above, so the classes have to be read first.
// Only long_sword has a variation; the empty cells of the others stand for "none", stored as -1.
constexpr char kSubclasses[] =
    "@head,subclass_lit_name,item_class,slot_name_1,slot_name_2,pack,ammo_type,variation\n"
    "short_sword,Short sword,WC_SWORD_1H,slot_weapon,,0,,\n"
    "long_sword,Long sword,WC_SWORD_1H,slot_weapon,,0,,3\n"
    "crossbow,Crossbow,WC_CROSSBOW,slot_weapon,,0,WC_BOLT,\n"
    "bolts,Bolts,WC_BOLT,slot_ammo,,1,,\n"
    "ring,Ring,IC_RING,slot_ring,,0,,\n";

std::vector<std::string> g_Warnings;
void CollectWarning(const char* text) { g_Warnings.push_back(text); }

// Passes the reader the exact length of the text; the string has to live until the read is done,
// which it does as the caller's argument.
bool Read(bool (*read)(CsvReader_c&), const std::string& text) {
  CsvReader_c reader;
  EXPECT_TRUE(reader.OpenMemory(text.data(), static_cast<uint32_t>(text.size()), 2));
  return read(reader);
}

// Class and subclass tables are read for each test, and the item rows are added by the test
// through Items. The warning callback is in place before the tables are read, so a test that
// counts warnings also depends on these two tables causing none.
class rpgItemRecordTest : public testing::Test {
 protected:
  void SetUp() override {
    g_Warnings.clear();
    g_WarningCallbacks.Add(CollectWarning);
    ASSERT_TRUE(Read(ItemClassTableRead, kClasses));
    ASSERT_TRUE(Read(ItemSubclassTableRead, kSubclasses));
  }
  void TearDown() override {
    g_WarningCallbacks.Unregister(CollectWarning);
    ItemTablesFree();
  }
  // The item's name is always the first column; head gives the columns after it, so a test can
  // leave out a column to see its default.
  static void Items(const std::string& rows, const char* head) {
    ASSERT_TRUE(Read(ItemTableRead, std::string("@head,") + head + "\n" + rows));
  }
};

// Columns are applied in a fixed order and a later one replaces the value of an earlier one. The
// second parameter list first sets the critical multiplier to 1.5, then its own column makes it
// 2.5, not 4. The 0 in physical_def counts as absent, so the listed defence of 3 stays.
TEST_F(rpgItemRecordTest, ARowSetsRequirementsBonusesAndResistancesInItsOrder) {
  Items(
      "blade,short_sword,STR LEVEL,5 10,STR CON,2 1,PHYSICAL_DEFENSE CRITICAL_MULTIPLIER,3 1.5,0,2.5,"
      "MAGIC_DAMAGE FIRE_DAMAGE PHYSICAL_DAMAGE,10 5 7,4,9,ITEM_GREEN,7,1,0,\"fire_ball heal\",\"2 3\"\n"
      "plain,short_sword,,,,,,,,,,,,,,,,,,\n",
      "item_subclass,use_char_required,use_char_value,parameter,parameter_value,second_parameter,"
      "second_parameter_value,physical_def,critical_multiplier,resist,resist_value,magic_dmg_min,"
      "magic_dmg_max,Color,available_from_level,unique,quest_item,skill,skill_value");
  const rpgItemClass_t* blade = ItemTableFind("blade");
  ASSERT_NE(blade, nullptr);
  ASSERT_EQ(blade->m_iRequirements, 2);
  EXPECT_EQ(blade->m_aRequirements[0].m_iStat, RPG_REQUIRED_STAT_STR);
  // The row asks for 5, and 5 times 4 is 20. The level beside it is not scaled.
  EXPECT_EQ(blade->m_aRequirements[0].m_iValue, 20) << "stats in quarter points";
  EXPECT_EQ(blade->m_aRequirements[1].m_iStat, RPG_REQUIRED_STAT_LEVEL);
  EXPECT_EQ(blade->m_aRequirements[1].m_iValue, 10) << "a level as written";
  EXPECT_EQ(blade->m_aiStatBonus[RPG_STAT_STR], 2);
  EXPECT_EQ(blade->m_aiStatBonus[RPG_STAT_CON], 1);
  EXPECT_FLOAT_EQ(blade->m_afCharacteristicBonus[RPG_PHYSICAL_DEFENSE], 3.0f)
      << "a physical_def of 0 leaves it";
  EXPECT_FLOAT_EQ(blade->m_afCharacteristicBonus[RPG_CRITICAL_MULTIPLIER], 2.5f);
  EXPECT_FLOAT_EQ(blade->m_afCharacteristicBonus[RPG_RESIST_MAGIC], 10.0f);
  EXPECT_FLOAT_EQ(blade->m_afCharacteristicBonus[RPG_RESIST_FIRE], 5.0f);
  EXPECT_FLOAT_EQ(blade->m_afCharacteristicBonus[RPG_MAGIC_DAMAGE_MIN], 4.0f);
  EXPECT_FLOAT_EQ(blade->m_afCharacteristicBonus[RPG_MAGIC_DAMAGE_MAX], 9.0f);
  // PHYSICAL_DAMAGE 7 stands in the resistance list but has no resistance to raise, so neither the
  // physical damage bounds nor the neighbouring entries may move.
  for (int32_t index : {RPG_MAX_HP, RPG_PHYSICAL_DAMAGE_MIN, RPG_PHYSICAL_DAMAGE_MAX, RPG_RESIST_EARTH})
    EXPECT_EQ(blade->m_afCharacteristicBonus[index], 0.0f)
        << "a physical resistance changes nothing: " << index;
  EXPECT_EQ(blade->m_uColor, kItemColorGreen);
  EXPECT_EQ(blade->m_iAvailableFromLevel, 7);
  EXPECT_EQ(blade->m_bUnique, 1);
  EXPECT_EQ(blade->m_bQuest, 0);
  ASSERT_EQ(blade->m_iSkills, 2);
  // Names and values are paired by position: heal is second and takes the second value, 3.
  EXPECT_STREQ(blade->m_aSkills[1].m_szName.Get(), "heal");
  EXPECT_EQ(blade->m_aSkills[1].m_iValue, 3);
  // Empty cells everywhere must leave a usable record with no requirements and not make the read
  // fail.
  const rpgItemClass_t* plain = ItemTableFind("plain");
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->m_uColor, 0xFF000000u) << "an empty colour cell is black";
  EXPECT_EQ(plain->m_iRequirements, 0);
}

// Three stat names meet two values, so LUC is dropped and two requirements remain. PER takes the
// second value: 4 in quarter points is 16.
TEST_F(rpgItemRecordTest, AnItemWithoutAColourColumnIsBlackAndAStatWithoutValueIsSkipped) {
  Items("bow,crossbow,DEX PER LUC,3 4,bolt text\n",
        "item_subclass,use_char_required,use_char_value,item_lit_desc");
  const rpgItemClass_t* bow = ItemTableFind("bow");
  ASSERT_NE(bow, nullptr);
  EXPECT_EQ(bow->m_uColor, 0xFF000000u);
  ASSERT_EQ(bow->m_iRequirements, 2);
  EXPECT_EQ(bow->m_aRequirements[1].m_iStat, RPG_REQUIRED_STAT_PER);
  EXPECT_EQ(bow->m_aRequirements[1].m_iValue, 16);
  EXPECT_STREQ(bow->m_szDescription.Get(), "bolt text");
  // The mask is reached through the subclass: crossbow names WC_BOLT as its ammunition, and that
  // class has this bit.
  EXPECT_EQ(bow->m_uAmmunitionClass, 0x80000u) << "the crossbow fires bolts";
  EXPECT_EQ(ItemVariation(bow), -1);
  EXPECT_EQ(ItemEquipSlots(bow), 1u);
}

TEST_F(rpgItemRecordTest, ClassAndSubclassRowsSetTheirFields) {
  const ItemClassRecord_t* sword = ItemClassFind("WC_SWORD_1H");
  ASSERT_NE(sword, nullptr);
  EXPECT_EQ(sword->m_iOrientation, 0);
  // The four characters of "att1" are packed with the first in the highest byte, which gives
  // 0x61747431.
  EXPECT_EQ(sword->m_uAnimationTag,
            (uint32_t('a') << 24) | (uint32_t('t') << 16) | (uint32_t('t') << 8) | '1');
  EXPECT_EQ(sword->m_uEquipClass, 0x2u);
  // vertical is stored as 0 and horizontal as 1.
  EXPECT_EQ(ItemClassFind("WC_CROSSBOW")->m_iOrientation, 1);
  EXPECT_EQ(ItemClassFind("IC_RING")->m_uEquipClass, 0u) << "the IC_ classes form no mask";
  EXPECT_EQ(ItemSubclassFind("long_sword")->m_iVariation, 3);
  EXPECT_EQ(ItemSubclassFind("short_sword")->m_iVariation, -1);
  EXPECT_EQ(ItemSubclassFind("crossbow")->m_uAmmunitionClass, 0x80000u);
  EXPECT_EQ(ItemSubclassFind("bolts")->m_bPack, 1);
}

// A table without subclasses leaves its items without one: they neither stack nor are worn, and
// nothing reads through the missing subclass.
TEST_F(rpgItemRecordTest, AnItemOfATableWithoutSubclassesIsPlain) {
  // A reader that was never opened has no rows, so this read replaces the fixture's subclasses
  // with an empty table.
  CsvReader_c none;
  ItemSubclassTableRead(none);
  Items("stone,pebbles\n", "item_subclass");
  const rpgItemClass_t* stone = ItemTableFind("stone");
  ASSERT_NE(stone, nullptr);
  EXPECT_EQ(stone->m_pSubclass, nullptr);
  EXPECT_EQ(stone->m_bStackable, 0);
  EXPECT_EQ(stone->m_iPlace, -1);
  EXPECT_EQ(stone->m_uAmmunitionClass, 0u);
  EXPECT_EQ(ItemEquipSlots(stone), 0u);
  EXPECT_EQ(ItemVariation(stone), -1);
  // The single warning is about the item row, whose subclass cannot be found; it is not fatal and
  // the item is kept.
  ASSERT_EQ(g_Warnings.size(), 1u);
  EXPECT_EQ(ItemPickRandom("stone", 0, ITEM_PICK_BY_SUBCLASS, 5, -1), nullptr);
  // With no level column the item is available from level 0, so the window 0..0 finds it, and a
  // pick of any kind has to get past the missing subclass.
  EXPECT_EQ(ItemPickRandom("", 0, ITEM_PICK_ANY, 5, -1), stone);
}

// Unknown classes, orientations and stats end the process with code 1. An orientation is required:
// an empty cell and a missing column are as fatal as a wrong word. The class appears in lower case
// in its message, while the stat name is shown as written.
TEST(rpgItemTableFatalTest, NamesOutsideTheVocabularyAreFatal) {
  struct Case {
    bool (*read)(CsvReader_c&);
    const char* text;
    const char* message;
  } cases[] = {
      {ItemClassTableRead, "@head,inventory_orientation\nWC_SPOON,vertical\n",
       "invalid class \\[wc_spoon\\]"},
      {ItemClassTableRead, "@head,inventory_orientation\nWC_BOW,\n", "invalid orientation \\[\\]"},
      {ItemClassTableRead, "@head,inventory_orientation\nWC_BOW,upright\n",
       "invalid orientation \\[upright\\]"},
      {ItemClassTableRead, "@head,class_lit_name\nWC_BOW,Bow\n", "invalid orientation"},
      {ItemTableRead, "@head,use_char_required,use_char_value\nbow,STRENGTH,3\n",
       "Invalid stat name: STRENGTH"},
  };
  // Each read runs in a death test, so the exit ends a child process and not the test program. The
  // message is a regular expression, hence the escaped brackets.
  for (const Case& c : cases)
    EXPECT_EXIT(
        {
          CsvReader_c reader;
          reader.OpenMemory(c.text, static_cast<uint32_t>(std::strlen(c.text)), 2);
          c.read(reader);
        },
        testing::ExitedWithCode(1), c.message)
        << c.text;
  ItemTablesFree();
}

// Writes the four item files to a scratch folder and makes it a search path, so the loaders find
// them by bare name as they do in the game. The file system is cleared before and after, so no
// search path leaks into or out of a test.
class rpgItemFilesTest : public testing::Test {
 protected:
  void SetUp() override {
    FileSystemClear();
    m_Media = test::ScratchDir() + "/itemtables";
    Write("item_classes.csv", "@head,class_lit_name,inventory_orientation\nWC_SWORD_1H,Sword,vertical\n");
    Write("item_subclasses.csv",
          "@head,subclass_lit_name,item_class,pack,hit_sound\nblade,Blade,WC_SWORD_1H,0,clang\n");
    Write("items.csv", "@head,item_subclass,item_price\nsword,blade,20\nknife,blade,5\n");
    Write("drops.csv", "@head,money_min,money_max\nnone,0,0\nwolf,7,7\n");
    ASSERT_TRUE(FileAddSearchPath(m_Media.c_str(), false, false));
  }
  void TearDown() override {
    ItemTablesFree();
    FileSystemClear();
  }
  void Write(const char* name, const std::string& text) const {
    ASSERT_TRUE(test::WriteFile(m_Media + "/" + name, text));
  }
  std::string m_Media;
};

// A reload reads the records already there again, in place, from the rows of their keys: added
// rows are not added, a record whose row went keeps its values, and each table reads its own file.
TEST_F(rpgItemFilesTest, AReloadReadsTheRecordsAlreadyThereAgain) {
  // Other code may have handlers of its own, so the count is compared with what was there before.
  // The four loads together add one handler, and freeing the tables takes it away again.
  const int handlers = g_FileReloadCallbacks.Count();
  ASSERT_TRUE(ItemClassTableLoad("item_classes.csv"));
  ASSERT_TRUE(ItemSubclassTableLoad("item_subclasses.csv"));
  ASSERT_TRUE(ItemTableLoad("items.csv"));
  ASSERT_TRUE(DropsTableLoad("drops.csv"));
  EXPECT_EQ(g_FileReloadCallbacks.Count(), handlers + 1);
  const rpgItemClass_t* sword = ItemTableFind("sword");
  const rpgItemClass_t* knife = ItemTableFind("knife");
  ASSERT_NE(sword, nullptr);
  ASSERT_NE(knife, nullptr);
  // Equal bounds of 7 make the result certain without depending on a random draw.
  EXPECT_EQ(DropMoney(1), 7);

  // Changing the files alone changes nothing in memory; the records follow once the reload
  // callbacks run with the file's name.
  Write("item_classes.csv", "@head,class_lit_name,inventory_orientation\nWC_SWORD_1H,Blade kind,vertical\n");
  Write("item_subclasses.csv",
        "@head,subclass_lit_name,item_class,pack,hit_sound\nblade,Blade,WC_SWORD_1H,1,\"ring thud\"\n");
  Write("items.csv", "@head,item_subclass,item_price\nsword,blade,35\naxe,blade,9\n");
  Write("drops.csv", "@head,money_min,money_max\nnone,0,0\nwolf,12,12\n");
  g_FileReloadCallbacks.Run("characters.csv");
  EXPECT_EQ(sword->m_iPrice, 20) << "another file's change";

  // Run in the order of dependence: the item file comes after the subclass file, because an item
  // takes its stackable flag from the subclass at the moment its own row is read.
  g_FileReloadCallbacks.Run("item_classes.csv");
  EXPECT_STREQ(ItemClassFind("WC_SWORD_1H")->m_szLitName.Get(), "Blade kind");
  EXPECT_EQ(sword->m_iPrice, 20);
  g_FileReloadCallbacks.Run("item_subclasses.csv");
  EXPECT_EQ(ItemSubclassFind("blade")->m_bPack, 1);
  // The list had one sound and now has two. Appending to the old list would have given three.
  EXPECT_EQ(ItemSubclassFind("blade")->m_iHitSounds, 2) << "the sound list is read anew";
  g_FileReloadCallbacks.Run("items.csv");
  // The same address as before the reload: pointers to records held elsewhere, such as by items in
  // play, stay valid.
  EXPECT_EQ(ItemTableFind("sword"), sword);
  EXPECT_EQ(sword->m_iPrice, 35);
  EXPECT_EQ(sword->m_bStackable, 1) << "from the reread subclass";
  EXPECT_EQ(knife->m_iPrice, 5) << "its row went";
  // A new row in the file needs a fresh load, so axe is missing and the count stays at two.
  EXPECT_EQ(ItemTableFind("axe"), nullptr);
  EXPECT_EQ(rpgItemClassCount(), 2);
  g_FileReloadCallbacks.Run("drops.csv");
  EXPECT_EQ(DropMoney(1), 12);

  ItemTablesFree();
  EXPECT_EQ(g_FileReloadCallbacks.Count(), handlers);
}

// Picks: a fixture of records by level, colour and kind.
constexpr char kPickItems[] =
    "@head,item_subclass,available_from_level,Color,unique,quest_item,magic_effect\n"
    "sword_a,short_sword,1,WHITE,0,0,0\n"       // 0
    "sword_b,short_sword,3,ITEM_BLUE,0,0,2\n"   // 1
    "sword_c,long_sword,5,WHITE,0,0,2\n"        // 2
    "sword_d,long_sword,9,WHITE,0,0,0\n"        // 3
    "sword_e,short_sword,4,YELLOW,0,0,0\n"      // 4
    "unique_sword,short_sword,1,WHITE,1,0,0\n"  // 5
    "quest_sword,short_sword,1,WHITE,0,1,0\n"   // 6
    "bow,crossbow,2,WHITE,0,0,0\n"              // 7
    "bolt_pack,bolts,1,,0,0,0\n"                // 8: black, never listed
    "ring_g,ring,1,ITEM_GREEN,0,0,0\n"          // 9
    "sword_a,ring,1,WHITE,0,0,0\n";             // 10: a second row of a name

// Adds a table of eleven rows to the classes and subclasses of the base fixture, which have to be
// read first. The seed makes the draws repeatable.
class rpgItemPickTest : public rpgItemRecordTest {
 protected:
  void SetUp() override {
    rpgItemRecordTest::SetUp();
    ASSERT_TRUE(Read(ItemTableRead, kPickItems));
    g_ItemTableRandom.SetSeed(12345);
  }
  // Every record ItemPickRandom can give, over many draws.
  static std::set<int32_t> Reachable(const char* name, int32_t level, int32_t kind, int32_t range,
                                     int32_t variation) {
    // Rows and not names are collected, because rows 0 and 10 share the name sword_a. The largest
    // set expected has four members, so 400 draws leave practically no chance of missing one.
    std::set<int32_t> rows;
    for (int i = 0; i < 400; ++i)
      if (const rpgItemClass_t* item = ItemPickRandom(name, level, kind, range, variation))
        rows.insert(item->m_iRow);
    return rows;
  }
};

// The window runs from level minus range up to level. For swords at level 5 with a range of 2 that
// is 3..5: rows 1, 4 and 2 with levels 3, 4 and 5. Unique and quest items are left out unless
// asked for by name, and a name ignores level and variation and gives its first row. Class names
// match in either case, and an unknown kind gives nothing.
TEST_F(rpgItemPickTest, ARandomPickKeepsToKindLevelWindowAndVariation) {
  struct Case {
    const char* name;
    int32_t level, kind, range, variation;
    std::set<int32_t> rows;
  } cases[] = {
      {"sword_a", 50, ITEM_PICK_BY_NAME, 0, 7, {0}},       // by name, whatever the level
      {"unique_sword", 0, ITEM_PICK_BY_NAME, 0, -1, {5}},  // a unique item is found by name
      {"quest_sword", 0, ITEM_PICK_BY_NAME, 0, -1, {6}},
      {"WC_SWORD_1H", 5, ITEM_PICK_BY_CLASS, 2, -1, {1, 2, 4}},  // available 3..5
      {"wc_sword_1h", 9, ITEM_PICK_BY_CLASS, 0, -1, {3}},
      {"long_sword", 20, ITEM_PICK_BY_SUBCLASS, 20, -1, {2, 3}},
      {"WC_SWORD_1H", 9, ITEM_PICK_BY_CLASS, 9, 2, {1, 2}},  // of magic effect 2
      {"", 1, ITEM_PICK_ANY, 0, -1, {0, 8, 9, 10}},          // the second sword_a too
      {"", 2, ITEM_PICK_ANY, 0, -1, {7}},
      {"WC_SWORD_1H", 0, ITEM_PICK_BY_CLASS, 0, -1, {}},
      {"no_such_class", 5, ITEM_PICK_BY_CLASS, 5, -1, {}},
      {"short_sword", 5, 4, 5, -1, {}},  // no such kind
  };
  for (const Case& c : cases)
    EXPECT_EQ(Reachable(c.name, c.level, c.kind, c.range, c.variation), c.rows)
        << c.name << " level " << c.level << " kind " << c.kind << " range " << c.range;
}

// A pick takes one number and uses its remainder by the number of candidates, counted in table
// order. Three swords fall in 3..5, so the index is x % 3; a change in the order or number of
// draws would show here.
TEST_F(rpgItemPickTest, APickDrawsTheIndexFromTheItemTableGenerator) {
  g_ItemTableRandom.SetSeed(7);
  RandomGenerator_c copy(7, nullptr);
  const uint32_t x = copy.Next();
  const int32_t rows[] = {1, 2, 4};
  const rpgItemClass_t* item = ItemPickRandom("WC_SWORD_1H", 5, ITEM_PICK_BY_CLASS, 2, -1);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->m_iRow, rows[x % 3]);
}

// Reduces a list to row numbers so that its order can be compared too.
std::vector<int32_t> Rows(const GrowArray_T<const rpgItemClass_t*, 16>& list) {
  std::vector<int32_t> rows;
  for (const rpgItemClass_t* item : list) rows.push_back(item->m_iRow);
  return rows;
}

// When there are more candidates than the maximum, random ones are removed and the rest keep their
// table order. From rows 0 to 3 with a maximum of 3 one is dropped, which allows four different
// lists. The array is refilled at each call and is left empty for a negative maximum or an unknown
// kind.
TEST_F(rpgItemPickTest, AListKeepsAtMostItsMaximumInTableOrder) {
  GrowArray_T<const rpgItemClass_t*, 16> list;
  ItemPickList("WC_SWORD_1H", 9, ITEM_PICK_BY_CLASS, 9, 10, &list);
  EXPECT_EQ(Rows(list), (std::vector<int32_t>{0, 1, 2, 3})) << "yellow, unique and quest items are left out";
  std::set<std::vector<int32_t>> seen;
  for (int i = 0; i < 200; ++i) {
    ItemPickList("WC_SWORD_1H", 9, ITEM_PICK_BY_CLASS, 9, 3, &list);
    const std::vector<int32_t> rows = Rows(list);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_TRUE(std::is_sorted(rows.begin(), rows.end()));
    seen.insert(rows);
  }
  EXPECT_EQ(seen.size(), 4u) << "each of the four may be the one removed";
  // By name neither the maximum of 0 nor the unique flag keeps the record out.
  ItemPickList("unique_sword", 0, ITEM_PICK_BY_NAME, 0, 0, &list);
  EXPECT_EQ(Rows(list), (std::vector<int32_t>{5})) << "by name: the record alone";
  ItemPickList("WC_SWORD_1H", 9, ITEM_PICK_BY_CLASS, 9, -2, &list);
  EXPECT_EQ(list.Count(), 0);
  ItemPickList("", 0, 9, 9, 5, &list);
  EXPECT_EQ(list.Count(), 0);
}

// Lists treat colours differently from single picks: a green item is let in by chance, a yellow
// one never. The maximum of 5 exceeds the two rings of level 1, so it cannot be what removes the
// green one.
TEST_F(rpgItemPickTest, AGreenItemIsOnAboutHalfTheListsAndAYellowOneOnNone) {
  GrowArray_T<const rpgItemClass_t*, 16> list;
  int green = 0;
  for (int i = 0; i < 1000; ++i) {
    ItemPickList("IC_RING", 1, ITEM_PICK_BY_CLASS, 0, 5, &list);
    for (const rpgItemClass_t* item : list) {
      EXPECT_NE(item->m_uColor, 0xFFFFFF00u);
      if (item->m_iRow == 9) ++green;
    }
  }
  // 500 of 1000 are expected with a standard deviation of about 16, so the bounds lie some five
  // deviations away on either side.
  EXPECT_GT(green, 420);
  EXPECT_LT(green, 580);
  for (int i = 0; i < 1000; ++i) {
    // A range of 0 at level 4 leaves sword_e as the only short sword, so an empty list shows that
    // its colour excluded it.
    ItemPickList("short_sword", 4, ITEM_PICK_BY_SUBCLASS, 0, 5, &list);
    EXPECT_EQ(Rows(list), std::vector<int32_t>{}) << "the yellow sword_e never";
  }
  EXPECT_EQ(Reachable("short_sword", 4, ITEM_PICK_BY_SUBCLASS, 0, -1), (std::set<int32_t>{4}))
      << "a yellow item can still be picked alone";
}

// Builds 101 rows, one more than the table has entries for. Rows 0 to 3 carry the cases, rows 4 to
// 98 are zero, row 99 is the last one kept, and row 100 with its 50 must never be seen.
class rpgDropsTest : public testing::Test {
 protected:
  void SetUp() override {
    g_Warnings.clear();
    g_WarningCallbacks.Add(CollectWarning);
    std::string text = "@head,money_min,money_max\nr0,10,10\nr1,10,20\nr2,30,20\nr3,-5,5\n";
    for (int row = 4; row < 99; ++row) text += "r,0,0\n";
    text += "r99,3,3\nr100,50,50\n";
    ASSERT_TRUE(Read(DropsTableRead, text));
  }
  void TearDown() override {
    g_WarningCallbacks.Unregister(CollectWarning);
    DropsTableFree();
  }
};

// The minimum can be drawn and the maximum cannot, unless they are equal: 10..20 gives 10 to 19.
// Row numbers outside the table are moved to the nearest end, so 150 gives row 99 with 3 and -4
// gives row 0 with 10.
TEST_F(rpgDropsTest, DropMoneyDrawsBelowTheMaximumAndMendsBadRows) {
  EXPECT_EQ(DropMoney(0), 10);
  std::set<int32_t> drawn;
  for (int i = 0; i < 500; ++i) drawn.insert(DropMoney(1));
  EXPECT_EQ(*drawn.begin(), 10);
  EXPECT_EQ(*drawn.rbegin(), 19) << "the maximum itself is never drawn";
  // Cleared so that the one warning counted below comes from the draw and not from reading the
  // table.
  g_Warnings.clear();
  EXPECT_EQ(DropMoney(2), 30) << "a maximum below the minimum gives the minimum";
  ASSERT_EQ(g_Warnings.size(), 1u);
  EXPECT_NE(g_Warnings[0].find("row 2"), std::string::npos) << g_Warnings[0];
  for (int i = 0; i < 100; ++i) {
    const int32_t money = DropMoney(3);
    EXPECT_GE(money, -5);
    EXPECT_LT(money, 5);
  }
  EXPECT_EQ(DropMoney(150), 3) << "rows past the table take its last";
  EXPECT_EQ(DropMoney(-4), 10) << "and rows below it its first";
  // Started at -1 so that the sum of 0 at the end proves that row 98 was written to both.
  int32_t min = -1, max = -1;
  EXPECT_FALSE(DropRow(100, &min, &max)) << "only the first 100 rows have entries";
  EXPECT_TRUE(DropRow(98, &min, &max));
  EXPECT_EQ(min + max, 0);
}

// A draw is the minimum plus the remainder by the width: 10 + x % 10 for the bounds 10 and 20. The
// generator's seed after a draw is the number just drawn, so finding x there after DropMoney(0)
// shows that no second number was taken.
TEST_F(rpgDropsTest, ADrawStepsTheDropsGenerator) {
  g_DropTableRandom.SetSeed(99);
  RandomGenerator_c copy(99, nullptr);
  const uint32_t x = copy.Next();
  EXPECT_EQ(DropMoney(1), static_cast<int32_t>(10 + x % 10));
  EXPECT_EQ(DropMoney(0), 10);
  EXPECT_EQ(g_DropTableRandom.GetSeed(), x) << "equal bounds draw nothing";
}
}  // namespace
