// ServerSpellTableTest.cpp -- the server's spell behaviours: every spell at its place, the lookups
// and their bounds, the saved form of a behaviour pointer, the table's deletion and the reload of
// the records from "spells.csv".
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>
#include <typeinfo>
#include <string>
#include <vector>

#include "core/CallbackLists.h"
#include "core/File.h"
#include "core/FileSystem.h"
#include "core/FileTable.h"
#include "core/Serialize.h"
#include "rpg/SpellPages.h"
#include "spells/ServerSpellMembers.h"
#include "spells/ServerSpellTable.h"
#include "spells/SpellInfoClasses.h"
#include "spells/SpellInfoAir.h"
#include "spells/SpellInfoCat.h"
#include "spells/SpellInfoPerk.h"
#include "spells/SpellInfoTel.h"
#include "spells/SpellInfoUnofficial.h"
#include "spells/SpellInfoVictor.h"
#include "spells/SpellRegistry.h"
#include "spells/SpellTables.h"
#include "spells/hxSpell.h"
#include "spells/rpgSpell.h"
#include "spells/rpgSpellAttaching.h"
#include "spells/rpgSpellHealing.h"
#include "spells/rpgSpellInfo.h"
#include "spells/rpgSpellModifiers.h"
#include "tests/TestSupport.h"
#include "tests/spells/SpellTestSupport.h"

namespace {

// Runs the tests against a small "spells.csv" in the scratch directory, whose one given row is
// fire_splash. The server's table is left to each test to build, while the tear-down deletes it
// for all.
class ServerSpellTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FileSystemClear();
    m_Media = test::ScratchDir() + "/serverspells";
    // The order matters: the file has to exist and its directory has to be on the search path
    // before the tables are opened.
    WriteSpells(6.0f);
    ASSERT_TRUE(FileAddSearchPath(m_Media.c_str(), false, false));
    SpellTablesOpen();
  }
  void TearDown() override {
    // Some tests have already deleted the table by now, so the deletion has to accept an empty
    // one.
    ServerSpellTableDelete();
    SpellTableClose();
    FileSystemClear();
  }
  // The cost goes into the first mana column, so 6.0f is written as "6.000000", and the reload
  // test reads it back as the cost at level 1. The level 20 column stays at 30.
  void WriteSpells(float fireCost) const {
    const std::string text = test::spells::SpellTableText(
        {{"fire_splash",
          {{"target", "target_enemy"}, {"mp_cost1", std::to_string(fireCost)}, {"mp_cost20", "30"}}}});
    ASSERT_TRUE(test::WriteFile(m_Media + "/spells.csv", text));
  }
  std::string m_Media;
};

TEST_F(ServerSpellTableTest, EverySpellHasABehaviourAtItsPlaceAndNothingOutsideThePages) {
  EXPECT_EQ(SpellServerRegisterAll(), kSpellCountAll);
  for (int32_t page = 0; page < kSpellPageCount; ++page)
    for (int32_t index = 0; index < g_spellCountPerPage[page]; ++index) {
      const rpgSpellInfo_c* info = ServerSpellGetInfo(page, index);
      ASSERT_NE(info, nullptr) << page << "," << index;
      EXPECT_EQ(info->m_iPage, page);
      EXPECT_EQ(info->m_iIndex, index);
      EXPECT_EQ(ServerSpellGet(page, index)->m_pInfo, info);
    }
  const struct {
    int32_t page, index;
  } outside[] = {{-1, 0}, {0, -1}, {-1, -1}, {16, 0}, {0, 1}, {12, 79}, {5, 12}, {15, 9}, {INT32_MIN, 0}};
  // The places probe both sides of each bound. Index 78 is the last on page 12, so 79 is the first
  // beyond it; page 15 exists and page 16 doesn't. INT32_MIN checks that a far negative page is
  // refused as well.
  for (const auto& c : outside) {
    EXPECT_EQ(ServerSpellGetInfo(c.page, c.index), nullptr) << c.page << "," << c.index;
    EXPECT_EQ(ServerSpellGet(c.page, c.index), nullptr) << c.page << "," << c.index;
  }
  // The server's information answers the program's getter, the last table built.
  EXPECT_EQ(SpellInfoGet(4, 1), ServerSpellGetInfo(4, 1));
  // Its information is its own: the client's table keeps a second set.
  SpellRegisterAll(nullptr);
  EXPECT_NE(SpellTableGet(4, 1)->m_pInfo, ServerSpellGetInfo(4, 1));
  // The tear-down deletes the server's table but not the client's, so the client's set is
  // destroyed here.
  SpellDestroyAll();
}

TEST_F(ServerSpellTableTest, EachMemberOfTheTablesIsTheBehaviourOfTheSpellItsInformationNames) {
  SpellServerRegisterAll();
  // Each row once more, to learn where it belongs and what it is.
  std::set<int32_t> places;
  int32_t rows = 0;
  for (int32_t t = 0; t < kServerSpellMemberTableCount; ++t) {
    const ServerSpellMemberTable_t* table = kServerSpellMemberTables[t];
    for (int32_t row = 0; row < table->m_iCount; ++row, ++rows) {
      // A row is a function that makes a new behaviour. This one belongs to the test and is freed
      // at the end of the round, apart from the one filed in the table.
      std::unique_ptr<rpgSpell_c> made(table->m_pRows[row]());
      ASSERT_NE(made->m_pInfo, nullptr) << t << "," << row;
      const int32_t page = made->m_pInfo->m_iPage, index = made->m_pInfo->m_iIndex;
      ASSERT_TRUE(SpellPlaceValid(page, index)) << made->m_pInfo->m_szName.Get();
      // Page and index are packed into one number, so (12, 78) becomes 1278. That stays unique as
      // long as an index is below 100. A failed insert means two rows claim the same place.
      EXPECT_TRUE(places.insert(page * 100 + index).second)
          << "two members of " << made->m_pInfo->m_szName.Get();
      // Its information is the spell's own class, as the school's row makes it.
      const SpellInfoRow_t* schoolRow = SpellInfoRowAt(page, index);
      ASSERT_NE(schoolRow, nullptr);
      std::unique_ptr<rpgSpellInfo_c> plain(schoolRow->m_pfnMake());
      // typeid compares the exact classes of the objects, where dynamic_cast would also let a
      // derived class pass.
      EXPECT_EQ(typeid(*made->m_pInfo), typeid(*plain)) << made->m_pInfo->m_szName.Get();
      // The table files this behaviour's class there.
      rpgSpell_c* filed = ServerSpellGet(page, index);
      ASSERT_NE(filed, nullptr);
      // Catches a behaviour that was made but then filed wrongly, or replaced by another class at
      // its place.
      EXPECT_EQ(typeid(*filed), typeid(*made)) << made->m_pInfo->m_szName.Get();
    }
  }
  // With empty tables the loops above would check nothing and pass, so at least one row is
  // required.
  EXPECT_GT(rows, 0);
}

TEST_F(ServerSpellTableTest, EachSpellTakesItsMembersBehaviourOverItsOwnInformationClass) {
  SpellServerRegisterAll();
  using Check_t = bool (*)(rpgSpell_c*);
  const struct {
    int32_t page, index;
    Check_t is;
  } cases[] = {
      {13, 1,
       [](rpgSpell_c* s) { return !!dynamic_cast<rpgSpell_Heal_c<rpgSpellInfo_tel_tear_of_eva_c>*>(s); }},
      {15, 2,
       [](rpgSpell_c* s) { return !!dynamic_cast<rpgSpell_DOT_c<rpgSpellInfo_Unofficial_DOT_c>*>(s); }},
      // The bleeding shares the damage spell's tech name; its class tells them apart.
      {15, 5,
       [](rpgSpell_c* s) { return !!dynamic_cast<rpgSpell_DOT_c<rpgSpellInfo_Unofficial_Bleeding_c>*>(s); }},
      {2, 6,
       [](rpgSpell_c* s) {
         auto* boost = dynamic_cast<rpgSpellCastDamageBoost_c*>(s);
         // The class alone isn't enough for this spell, so its specialization is compared too,
         // after the null check that makes reading it possible.
         return boost && boost->m_uSpecialization == 256;
       }},
      {12, 0,
       [](rpgSpell_c* s) {
         return !!dynamic_cast<rpgSpell_Passive_ModifyCaracteristics_c<rpgSpellInfo_perk_str_1_c>*>(s);
       }},
      {12, 58, [](rpgSpell_c* s) { return !!dynamic_cast<rpgSpellMastery_c*>(s); }},
      {12, 75,
       [](rpgSpell_c* s) {
         return !!dynamic_cast<rpgSpell_Trader_c<rpgSpellInfo_perk_good_trader_3_c>*>(s);
       }},
      {12, 76,
       [](rpgSpell_c* s) {
         return !!dynamic_cast<rpgSpell_Perk_ExpGain_c<rpgSpellInfo_perk_good_exp_gain_3_c>*>(s);
       }},
      {12, 78,
       [](rpgSpell_c* s) {
         return !!dynamic_cast<rpgSpell_Passive_ModifyCaracteristics_c<rpgSpellInfo_perk_expert_c>*>(s);
       }},
      {7, 7,
       [](rpgSpell_c* s) { return !!dynamic_cast<rpgSpell_Summon_c<rpgSpellInfo_cat_summon_beast_c>*>(s); }},
      {14, 0, [](rpgSpell_c* s) { return !!dynamic_cast<rpgSpell_Victor_Ultima_c*>(s); }},
  };
  // Most of the classes tested take the information class as a template argument, so the right
  // behaviour over the wrong information fails as well.
  for (const auto& c : cases) {
    rpgSpell_c* spell = ServerSpellGet(c.page, c.index);
    ASSERT_NE(spell, nullptr);
    EXPECT_TRUE(c.is(spell)) << c.page << "," << c.index << " " << spell->m_pInfo->m_szName.Get();
  }
}

TEST_F(ServerSpellTableTest, FindsByTechNameInAnyCase) {
  SpellServerRegisterAll();
  EXPECT_EQ(ServerSpellFindByName("Fire_Splash"), ServerSpellGet(4, 1));
  EXPECT_EQ(ServerSpellFindByName("fire_light"), ServerSpellGet(4, 0));
  EXPECT_EQ(ServerSpellFindByName("no_such_spell"), nullptr);
  EXPECT_EQ(ServerSpellFindByName(""), nullptr);
  EXPECT_EQ(ServerSpellFindByName(nullptr), nullptr);
  // A name of 600 characters has to come back as not found, just like a short unknown one.
  EXPECT_EQ(ServerSpellFindByName(std::string(600, 'a').c_str()), nullptr);
}

TEST_F(ServerSpellTableTest, APointerIsSavedAsItsPlaceAndAPlaceOutsideThePagesReadsAsNone) {
  SpellServerRegisterAll();
  std::vector<uint8_t> bytes;
  {
    test::spells::BytesStream_c out(&bytes, false);
    rpgSpell_c* spell = ServerSpellGet(12, 78);
    SerializeServerSpellPointer(out, spell);
    spell = nullptr;
    SerializeServerSpellPointer(out, spell);
  }
  // Two pointers were saved, each as two 32-bit numbers of 4 bytes, which makes 16.
  ASSERT_EQ(bytes.size(), 16u);
  // Page comes first, then index, and a null pointer is saved as -1 in both.
  const int32_t expected[] = {12, 78, -1, -1};
  EXPECT_EQ(std::memcmp(bytes.data(), expected, sizeof(expected)), 0);
  // The saved pairs, then places no spell has.
  const int32_t stored[][2] = {
      {12, 78}, {-1, -1}, {3, 5}, {12, 79}, {16, 0}, {-1, 3}, {3, -1}, {INT32_MAX, INT32_MAX}};
  bytes.assign(reinterpret_cast<const uint8_t*>(stored),
               reinterpret_cast<const uint8_t*>(stored) + sizeof(stored));
  test::spells::BytesStream_c in(&bytes, true);
  for (size_t i = 0; i < std::size(stored); ++i) {
    // Starts from a real spell, so a null afterwards shows that the read itself cleared the
    // pointer.
    rpgSpell_c* spell = ServerSpellGet(1, 1);
    // The first three rows are good reads, including (-1, -1), which returns true and gives null
    // because it is how none is saved. The rest return false; a single -1, as in (-1, 3), doesn't
    // count as none.
    EXPECT_EQ(SerializeServerSpellPointer(in, spell), i < 3) << i;
    EXPECT_EQ(spell, i == 0 ? ServerSpellGet(12, 78) : i == 2 ? ServerSpellGet(3, 5) : nullptr) << i;
  }
  // A bad place is not a stream error: its 8 bytes are consumed and the next pair is read from the
  // right spot.
  EXPECT_FALSE(in.HasError());
  // A stream cut short reads no spell either.
  rpgSpell_c* spell = ServerSpellGet(1, 1);
  // All 64 bytes of the eight pairs are used up by now, so this read runs past the end, and here
  // the stream does report an error.
  EXPECT_FALSE(SerializeServerSpellPointer(in, spell));
  EXPECT_EQ(spell, nullptr);
  EXPECT_TRUE(in.HasError());
}

// A behaviour that counts its deletions.
struct CountedSpell_c : rpgSpell_c {
  explicit CountedSpell_c(int* deleted) : m_piDeleted(deleted) {}
  ~CountedSpell_c() override { ++*m_piDeleted; }
  // Points to the test's counter, because the count has to be read after the object is gone.
  int* m_piDeleted;
};

TEST_F(ServerSpellTableTest, DeletingATableFilledWithOneBehaviourDeletesItOnce) {
  int deleted = 0;
  // The table takes ownership of the behaviour, so the test doesn't delete it.
  ServerSpellTableFill(new CountedSpell_c(&deleted));
  EXPECT_NE(ServerSpellGet(0, 0), nullptr);
  // Different places hold the same pointer, so a deletion that went place by place without
  // noticing would delete the object again and again.
  EXPECT_EQ(ServerSpellGet(0, 0), ServerSpellGet(12, 78));
  ServerSpellTableDelete();
  EXPECT_EQ(deleted, 1);
  EXPECT_EQ(ServerSpellGet(12, 78), nullptr);
  // Filled with none, the table deletes nothing.
  ServerSpellTableFill(nullptr);
  ServerSpellTableDelete();
  EXPECT_EQ(deleted, 1);
}

TEST_F(ServerSpellTableTest, OnlyAReloadOfSpellsCsvByItsExactNameRereadsTheServersRecords) {
  SpellServerRegisterAll();
  SpellRegisterAll(SpellTableReader());
  // Taken once and read after every run: a reload rewrites the record in place and leaves the
  // information object where it is.
  const rpgSpellInfo_c* server = ServerSpellGetInfo(4, 1);
  const rpgSpellInfo_c& client = *SpellTableGet(4, 1)->m_pInfo;
  ASSERT_FLOAT_EQ(server->m_Record.GetManaCost(1.0f), 6.0f);
  // The file changes and is reloaded in place, as the media watch does before it runs the list.
  WriteSpells(12.0f);
  File_c* file = FileOpen("spells.csv");
  ASSERT_NE(file, nullptr);
  // From here the file says 12, yet the records keep 6 until the callbacks run with the right
  // name.
  file->Reload();
  FileClose(file);
  // The names that must not match come first: another case, a trailing space and a different file.
  // The exact name has to be last, since after it the cost is 12 and a wrong match could no longer
  // be seen.
  const struct {
    const char* name;
    float cost;
  } reloads[] = {
      {"Spells.csv", 6.0f}, {"spells.csv ", 6.0f}, {"spellscoef.csv", 6.0f}, {"spells.csv", 12.0f}};
  for (const auto& c : reloads) {
    g_FileReloadCallbacks.Run(c.name);
    EXPECT_FLOAT_EQ(server->m_Record.GetManaCost(1.0f), c.cost) << c.name;
  }
  EXPECT_FLOAT_EQ(client.m_Record.GetManaCost(1.0f), 6.0f) << "the client's records are not reloaded";
  // A deleted table is off the list.
  ServerSpellTableDelete();
  // The information behind server is deleted by now, so nothing is read through it after this run.
  // A callback left on the list would work on those deleted records.
  g_FileReloadCallbacks.Run("spells.csv");
  SpellDestroyAll();
}

}  // namespace
