// FrameGrabTest.cpp -- a run by the fixed clock draws the same on every start: the goods a list
// makes do not follow the time of day that seeded the generators at the program's start.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/CsvReader.h"
#include "core/NamedRandomGenerators.h"
#include "core/RandomGenerator.h"
#include "core/LuaStateMachine.h"
#include "game/FrameGrab.h"
#include "rpg/rpgItemGenerate.h"
#include "rpg/rpgItemTable.h"
#include "rpg/rpgServerItem.h"
#include "tests/net/GameServerTestSupport.h"

namespace {
// The three tables chain by name: an item row names a subclass and a subclass row names a class,
// as sword_a names short_sword, which names WC_SWORD_1H. Three swords and three rings leave the
// random picks something to differ in.
constexpr char kClasses[] = "@head,inventory_orientation\nWC_SWORD_1H,vertical\nWC_BOLT,vertical\nIC_RING,vertical\n";
constexpr char kSubclasses[] =
    "@head,item_class,pack\nshort_sword,WC_SWORD_1H,0\nbolts,WC_BOLT,1\nring,IC_RING,0\n";
constexpr char kItems[] =
    "@head,item_subclass,available_from_level,Color,magic_effect,unique\n"
    "sword_a,short_sword,1,WHITE,0,0\nsword_b,short_sword,2,WHITE,0,0\nsword_c,short_sword,3,WHITE,0,0\n"
    "bolts,bolts,1,WHITE,0,0\nring_a,ring,1,WHITE,0,0\nring_b,ring,2,WHITE,0,0\nring_c,ring,3,WHITE,0,0\n";

// False when the text does not open or the table's reader refuses it; the reader is not called
// after a failed open.
bool Read(bool (*read)(CsvReader_c&), const char* text) {
  CsvReader_c reader;
  return reader.OpenMemory(text, static_cast<uint32_t>(std::strlen(text)), 2) && read(reader);
}

// The generators are globals shared with other tests, so the fixture notes their seeds before the
// game starts and puts them back at the end.
class FrameGrabTest : public GameServerTest {
 protected:
  void SetUp() override {
    GameServerTest::SetUp();
    for (RandomGeneratorNode_t* node = RandomGeneratorList(); node; node = node->m_pNext)
      m_Saved.push_back(node->m_pGenerator->GetSeed());
    ASSERT_TRUE(StartGame());
    // Classes go first, then subclasses, then items, since each later table names rows of the one
    // before.
    ASSERT_TRUE(Read(ItemClassTableRead, kClasses));
    ASSERT_TRUE(Read(ItemSubclassTableRead, kSubclasses));
    ASSERT_TRUE(Read(ItemTableRead, kItems));
  }
  void TearDown() override {
    FrameGrabReset();
    ItemTablesFree();
    // Seeds go back by position, so this relies on the list keeping the order it had in SetUp; the
    // bound on i keeps a longer list from reading past the saved seeds.
    size_t i = 0;
    for (RandomGeneratorNode_t* node = RandomGeneratorList(); node && i < m_Saved.size(); node = node->m_pNext)
      node->m_pGenerator->SetSeed(m_Saved[i++]);
    GameServerTest::TearDown();
  }
  // A stock as a trader's list draws it: items of random kinds and a pack of a random size.
  std::vector<std::string> Stock() {
    // A new generator and Lua state for each call, so no script state passes from one start to the
    // next.
    rpgItemGenerate_c generator;
    LuaStateMachine_c* lua = generator.GetStateMachine();
    const std::string script =
        "function stock() for i = 1, 8 do Generate.CreateRandomItem(0) end "
        "Generate.CreateItemByClass('IC_RING') Generate.TraderCreateItemsBySubclassRanged('bolts', 3, 10, 60) end";
    EXPECT_TRUE(lua->LoadBuffer(script.data(), script.size(), "@stock.lua"));
    EXPECT_TRUE(lua->Run());
    ServerItemArray_t made;
    generator.GenerateItem(3, Game(), nullptr, "stock", &made, 20);
    std::vector<std::string> names;
    // Name and count go into one string, so comparing the lists checks kind, pack size and order;
    // a null item keeps its place.
    for (rpgServerItem_c* item : made)
      names.push_back(item ? item->m_pClass->m_szName.Get() + std::string(" x") + std::to_string(item->m_iCount)
                           : "(null)");
    return names;
  }
  std::vector<uint32_t> m_Saved;
};
}  // namespace

TEST_F(FrameGrabTest, TwoStartsByTheFixedClockDrawOneStock) {
  std::vector<std::string> stocks[2];
  // Each start's generators seeded as by another time of day.
  const uint32_t times[2] = {1136100000u, 1767225600u};
  for (int start = 0; start < 2; ++start) {
    // Seeding comes before the switches are read, as a later SetSeed would put the differing times
    // back.
    for (RandomGenerator_c* timed : {&g_ItemTableRandom, &g_ItemGenerateRandom, &g_DropTableRandom,
                                     &g_CharacterRandom, &g_ServerRandom, &g_ServerWorldRandom})
      timed->SetSeed(times[start]);
    FrameGrabReadSwitches("morquist --frame-time 0.1");
    stocks[start] = Stock();
    FrameGrabReset();
  }
  // Two empty stocks would also compare equal.
  ASSERT_FALSE(stocks[0].empty());
  EXPECT_EQ(stocks[0], stocks[1]);
}
