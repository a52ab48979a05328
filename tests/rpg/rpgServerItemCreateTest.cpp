// rpgServerItemCreateTest.cpp -- the creation of server items: money of no count drawn from the
// drops row, a count refused for a record that does not stack, items by name, and traders' lists.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/CsvReader.h"
#include "core/NamedRandomGenerators.h"
#include "rpg/rpgItemTable.h"
#include "rpg/rpgServerItem.h"
#include "tests/net/GameServerTestSupport.h"

namespace {
bool Read(bool (*read)(CsvReader_c&), const char* text) {
  CsvReader_c reader;
  EXPECT_TRUE(reader.OpenMemory(text, static_cast<uint32_t>(std::strlen(text)), 2));
  return read(reader);
}

class rpgServerItemCreateTest : public GameServerTest {
 protected:
  void SetUp() override {
    GameServerTest::SetUp();
    ASSERT_TRUE(StartGame());
    ASSERT_TRUE(
        Read(ItemClassTableRead,
             "@head,inventory_orientation\nWC_SWORD_1H,vertical\nWC_BOLT,vertical\nIC_MONEY,vertical\n"));
    ASSERT_TRUE(Read(ItemSubclassTableRead,
                     "@head,item_class,pack\nblade,WC_SWORD_1H,0\nbolts,WC_BOLT,1\nmoney,IC_MONEY,1\n"));
    ASSERT_TRUE(
        Read(ItemTableRead,
             "@head,item_subclass,Color,available_from_level\nsword,blade,WHITE,1\nbolts,bolts,WHITE,1\n"
             "money,money,WHITE,0\n"));
    ASSERT_TRUE(Read(DropsTableRead, "@head,money_min,money_max\nnone,0,0\nfew,3,3\nsome,10,20\n"));
  }
  void TearDown() override {
    ItemTablesFree();
    GameServerTest::TearDown();
  }
};

TEST_F(rpgServerItemCreateTest, CountsByKindOfRecord) {
  struct Case {
    const char* name;
    int32_t dropsKey, count;
    bool made;
    int32_t madeCount;
  } cases[] = {
      {"money", 1, 0, true, 3},  // drawn from the drops row
      {"money", 1, 7, true, 7},  // a count is kept
      {"money", 0, 0, true, 1},  // a draw of nothing leaves the count of one item
      {"sword", 0, 0, true, 1},   {"sword", 0, 3, false, 0},  // a count for a record that does not stack
      {"sword", 0, 1, false, 0},  {"bolts", 0, 0, true, 1},         {"bolts", 0, 90000, true, 65535},
      {"bolts", 0, -4, false, 0}, {"no_such_item", 0, 0, false, 0},
  };
  for (const Case& c : cases) {
    rpgServerItem_c* item = CreateServerItemByName(Game(), c.name, c.dropsKey, c.count);
    EXPECT_EQ(item != nullptr, c.made) << c.name << " " << c.count;
    if (item) {
      EXPECT_EQ(item->m_iCount, c.madeCount) << c.name << " " << c.count;
    }
  }
  EXPECT_EQ(CreateServerItem(nullptr, ItemTableFind("sword"), 0, 0), nullptr);
  EXPECT_EQ(CreateServerItem(Game(), nullptr, 0, 0), nullptr);
  for (int i = 0; i < 50; ++i) {
    rpgServerItem_c* money = CreateServerItemByName(Game(), "money", 2, 0);
    ASSERT_NE(money, nullptr);
    EXPECT_GE(money->m_iCount, 10);
    EXPECT_LT(money->m_iCount, 20);
  }
}

TEST_F(rpgServerItemCreateTest, GeneratedItemsAreOnePerPickedRecord) {
  ServerItemArray_t made;
  const rpgItemGenerationArgs_t bolts = {"bolts", ITEM_PICK_BY_SUBCLASS, 3, 5, 4, 12};
  EXPECT_EQ(CreateGeneratedItems(Game(), bolts, &made), 1);
  ASSERT_EQ(made.Count(), 1);
  ASSERT_NE(made[0], nullptr);
  EXPECT_EQ(made[0]->m_iCount, 12);
  const rpgItemGenerationArgs_t swords = {"WC_SWORD_1H", ITEM_PICK_BY_CLASS, 3, 5, 4, 12};
  EXPECT_EQ(CreateGeneratedItems(Game(), swords, &made), 1);
  ASSERT_EQ(made.Count(), 2);
  EXPECT_EQ(made[1], nullptr) << "a pack of swords is refused, its place kept";
}
}  // namespace
