// rpgItemGenerateTest.cpp -- the item generator's "Generate" library as a script sees it: items
// by name, class and subclass in their level windows, packs, traders' lists, the count of items a
// run may make, wrong arguments, the script's random numbers, money and the generation lists.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "core/CallbackLists.h"
#include "core/CsvReader.h"
#include "core/LuaStateMachine.h"
#include "core/NamedRandomGenerators.h"
#include "core/RandomGenerator.h"
#include "platform/lua/Lua.h"
#include "rpg/rpgCharacter.h"
#include "rpg/rpgItemGenerate.h"
#include "rpg/rpgItemTable.h"
#include "tests/net/GameServerTestSupport.h"

namespace {
// IC_MONEY and WC_BOLT differ from the other classes only through their subclasses below, whose
// pack cell decides whether a count may be asked for.
constexpr char kClasses[] =
    "@head,inventory_orientation\nWC_SWORD_1H,vertical\nWC_BOLT,vertical\nIC_RING,vertical\nIC_MONEY,"
    "vertical\n";
// A pack of 1 lets bolts and money be made as a stack with a count. Swords and rings have 0, which
// is why the packed call for WC_SWORD_1H in the first test gets nothing.
constexpr char kSubclasses[] =
    "@head,item_class,pack\nshort_sword,WC_SWORD_1H,0\nbolts,WC_BOLT,1\nring,IC_RING,0\nmoney,IC_MONEY,1\n";
// Levels and magic effects are spread so that a window or a variation singles out known rows. At
// level 5 with the window 0..5 the swords left are sword_a (1) and sword_b (3): sword_c needs
// level 8 and sword_u is unique. Changing a level here changes the sets the tests expect.
constexpr char kItems[] =
    "@head,item_subclass,available_from_level,Color,magic_effect,unique\n"
    "sword_a,short_sword,1,WHITE,0,0\n"  // 0
    "sword_b,short_sword,3,WHITE,2,0\n"  // 1
    "sword_c,short_sword,8,WHITE,0,0\n"  // 2
    "sword_u,short_sword,1,WHITE,0,1\n"  // 3: unique
    "bolts,bolts,1,WHITE,0,0\n"          // 4
    "ring_a,ring,2,ITEM_BLUE,0,0\n"      // 5
    "ring_b,ring,3,WHITE,2,0\n"          // 6
    "ring_c,ring,4,WHITE,0,0\n"          // 7
    "money,money,0,WHITE,0,0\n";         // 8

std::vector<std::string> g_Warnings;
// The text is copied into a std::string, so the caller's buffer need not outlive the callback.
void CollectWarning(const char* text) { g_Warnings.push_back(text); }

// Hands a table's text to its reader straight from memory. A failed open is reported but does not
// stop the read; the reader's own result goes back for the caller to assert.
bool Read(bool (*read)(CsvReader_c&), const char* text) {
  CsvReader_c reader;
  EXPECT_TRUE(reader.OpenMemory(text, static_cast<uint32_t>(std::strlen(text)), 2));
  return read(reader);
}

// Each test defines Lua functions with Script, runs one with Run or GenerateItem, and then looks
// at three results: the items in the output array, the globals the script set (Global) and the
// collected warnings. The Lua state belongs to the generator, so functions and globals last from
// one run to the next within a test.
class rpgItemGenerateTest : public GameServerTest {
 protected:
  void SetUp() override {
    GameServerTest::SetUp();
    ASSERT_TRUE(StartGame());
    // Classes come first, then subclasses, then items, because a subclass row names its class and
    // an item row names its subclass.
    ASSERT_TRUE(Read(ItemClassTableRead, kClasses));
    ASSERT_TRUE(Read(ItemSubclassTableRead, kSubclasses));
    ASSERT_TRUE(Read(ItemTableRead, kItems));
    g_Warnings.clear();
    // Registered after the tables are read, so that g_Warnings holds what the test itself causes.
    g_WarningCallbacks.Add(CollectWarning);
    // Picks and script numbers come from two separate generators; fixed seeds make the draws
    // repeat from run to run.
    g_ItemTableRandom.SetSeed(1);
    g_ItemGenerateRandom.SetSeed(1);
    m_pGenerator = new rpgItemGenerate_c;
  }
  void TearDown() override {
    // The generator goes before the item tables are freed, and the callback is taken off before
    // the base fixture shuts the game down.
    delete m_pGenerator;
    g_WarningCallbacks.Unregister(CollectWarning);
    ItemTablesFree();
    GameServerTest::TearDown();
  }
  // Defines the script's functions.
  void Script(const std::string& text) {
    LuaStateMachine_c* lua = m_pGenerator->GetStateMachine();
    ASSERT_TRUE(lua->LoadBuffer(text.data(), text.size(), "@test.lua"));
    // Running the chunk executes its top-level statements, which in these tests just assign global
    // functions. A later chunk that defines f again replaces the earlier f, and the case loops
    // rely on that.
    ASSERT_TRUE(lua->Run());
  }
  // Runs the function for a character of the level that may get count items.
  std::vector<std::string> Run(const char* function, int32_t level = 5, int32_t count = 10,
                               rpgCharacter_c* character = nullptr) {
    ServerItemArray_t made;
    m_pGenerator->GenerateItem(level, Game(), character, function, &made, count);
    std::vector<std::string> names;
    // A null entry becomes a name of its own, so it still counts in the size and shows up in a
    // failed comparison instead of crashing the test.
    for (rpgServerItem_c* item : made) names.push_back(item ? item->m_pClass->m_szName.Get() : "(null)");
    m_Made.insert(m_Made.end(), made.begin(), made.end());
    return names;
  }
  // A global the script set: a number as text, "nil", or a boolean.
  std::string Global(const char* name) {
    lua_State* state = m_pGenerator->GetStateMachine()->GetState();
    lua_getglobal(state, name);
    // Booleans are told apart before the conversion to a number, and numbers are cut to whole
    // ones: 1 reads as "1" and 0.5 would read as "0".
    std::string value = lua_isnil(state, -1) ? "nil"
                        : lua_isboolean(state, -1)
                            ? (lua_toboolean(state, -1) ? "true" : "false")
                            : std::to_string(static_cast<long long>(lua_tonumber(state, -1)));
    // lua_getglobal pushed one value, so one is popped to keep the stack level over hundreds of
    // calls.
    lua_pop(state, 1);
    return value;
  }

  rpgItemGenerate_c* m_pGenerator = nullptr;
  std::vector<rpgServerItem_c*> m_Made;
};

// Calls without "Ranged" search from level 0 up to the run's level, while a ranged call takes how
// far below that level it may go. CreateItemByClassRanged('IC_RING', 1) at level 4 covers 3..4 and
// so gives ring_b or ring_c. A range of 0 keeps the exact level: at 8 that leaves sword_c. The
// optional last number is compared with the magic_effect column.
TEST_F(rpgItemGenerateTest, CreatingFunctionsPickInTheirWindowsAndReturnOne) {
  struct Case {
    const char* call;
    int32_t level;
    std::set<std::string> names;
  } cases[] = {
      {"Generate.CreateItemByName('sword_u')", 1, {"sword_u"}},                  // by name, unique or not
      {"Generate.CreateItemByClass('WC_SWORD_1H')", 5, {"sword_a", "sword_b"}},  // 0..5
      {"Generate.CreateItemByClass('WC_SWORD_1H', 2)", 5, {"sword_b"}},          // of magic effect 2
      {"Generate.CreateItemBySubclass('ring')", 3, {"ring_a", "ring_b"}},
      {"Generate.CreateItemByClassRanged('IC_RING', 1)", 4, {"ring_b", "ring_c"}},  // 3..4
      {"Generate.CreateItemBySubclassRanged('ring', 0, 2)", 3, {"ring_b"}},
      {"Generate.CreateRandomItem(2)", 9, {"sword_b", "ring_b"}},  // one numeric argument: variation
      {"Generate.CreateRandomItemRanged(0)", 8, {"sword_c"}},
      {"Generate.CreatePackedItemByClassRanged('WC_SWORD_1H', 2, 9)", 9, {}},  // a count for swords: refused
  };
  for (const Case& c : cases) {
    Script(std::string("function f() r = ") + c.call + " end");
    std::set<std::string> seen;
    // Sixty draws make it practically certain that each of at most two candidates turns up, so the
    // set can be compared for equality: nothing outside the window and nothing in it left out.
    for (int i = 0; i < 60; ++i) {
      const std::vector<std::string> names = Run("f", c.level);
      ASSERT_LE(names.size(), 1u) << c.call;
      if (names.empty()) {
        // A well-formed call that finds no candidate returns no value, which Lua stores as nil. A
        // call with wrong arguments returns 1 instead, as a later test shows.
        EXPECT_EQ(Global("r"), "nil") << c.call << ": nothing made, no value";
      } else {
        EXPECT_EQ(Global("r"), "1") << c.call;
        seen.insert(names[0]);
      }
    }
    EXPECT_EQ(seen, c.names) << c.call;
  }
}

// In the packed calls by name, subclass and class the second argument is the stack's count; the
// ranged one takes its range third. So ('WC_BOLT', 4, 9) at level 5 is a stack of 4 from levels up
// to 5.
TEST_F(rpgItemGenerateTest, PacksKeepTheirCountAndThreeArgumentsConsiderEveryVariation) {
  Script(
      "function packs() Generate.CreatePackedItemByName('bolts', 25) "
      "Generate.CreatePackedItemBySubclass('bolts', 7) "
      "Generate.CreatePackedItemByClassRanged('WC_BOLT', 4, 9) end");
  // GenerateItem is called directly because Run gives back names alone and the stack counts are
  // wanted here.
  ServerItemArray_t made;
  m_pGenerator->GenerateItem(5, Game(), nullptr, "packs", &made, 10);
  ASSERT_EQ(made.Count(), 3);
  EXPECT_EQ(made[0]->m_iCount, 25);
  EXPECT_EQ(made[1]->m_iCount, 7);
  EXPECT_EQ(made[2]->m_iCount, 4);
  std::set<std::string> swords;
  // Without a variation argument the magic effect is not compared. At level 9 with a range of 9
  // the swords of levels 1, 3 and 8 all qualify, and the unique sword_u stays out.
  Script("function ranged() Generate.CreateItemByClassRanged('WC_SWORD_1H', 9) end");
  for (int i = 0; i < 60; ++i)
    for (const std::string& name : Run("ranged", 9)) swords.insert(name);
  EXPECT_EQ(swords, (std::set<std::string>{"sword_a", "sword_b", "sword_c"}))
      << "magic effects 0 and 2 alike";
}

// The count passed to the run is what remains to be made. An ordinary creating call stops once
// nothing remains, whereas a trader's call adds its whole list and may leave the remainder
// negative. A trader's arguments are the range, then the number of different items, then, for
// packs, the count of each stack.
TEST_F(rpgItemGenerateTest, ARunMakesNoMoreThanItsCountButTradersMayPassIt) {
  Script(
      "function three() for i = 1, 5 do Generate.CreateItemByName('sword_a') end end "
      "function none() r = Generate.CreateItemByClass('WC_SWORD_1H') end "
      "function trader() r = Generate.TraderCreateItemsByClassRanged('IC_RING', 9, 5) "
      "after = Generate.CreateItemByName('sword_a') end");
  EXPECT_EQ(Run("three", 5, 3).size(), 3u);
  EXPECT_EQ(Run("none", 5, 0).size(), 0u);
  EXPECT_EQ(Global("r"), "nil") << "remaining 0 stops it though candidates exist";
  // At level 4 the range of 9 reaches all three rings. With 2 allowed and 3 made the remainder is
  // -1, so the CreateItemByName after it makes nothing.
  const std::vector<std::string> stock = Run("trader", 4, 2);
  EXPECT_EQ(stock, (std::vector<std::string>{"ring_a", "ring_b", "ring_c"}))
      << "5 asked, 3 candidates, table order";
  EXPECT_EQ(Global("r"), "1");
  EXPECT_EQ(Global("after"), "nil") << "the trader drove remaining below 0";
  // A range of 0 at level 40 asks for bolts of exactly level 40, and the only bolts are of level
  // 1.
  Script("function empty() r = Generate.TraderCreateItemsBySubclassRanged('bolts', 0, 3, 10) end");
  EXPECT_EQ(Run("empty", 40).size(), 0u);
  EXPECT_EQ(Global("r"), "1") << "1 even when nothing was made";
  // Three different items are asked for but one record matches, so the result is a single stack of
  // 10 and not three stacks.
  Script("function packed() Generate.TraderCreateItemsBySubclassRanged('bolts', 9, 3, 10) end");
  ServerItemArray_t made;
  m_pGenerator->GenerateItem(5, Game(), nullptr, "packed", &made, 1);
  ASSERT_EQ(made.Count(), 1);
  EXPECT_EQ(made[0]->m_iCount, 10);
  EXPECT_EQ(m_pGenerator->m_iRemaining, 0) << "idle after the run";
  EXPECT_EQ(m_pGenerator->m_iLevel, -1);
  // The output array belongs to the caller and is a local here, so the generator must not keep its
  // address once the run is over.
  EXPECT_EQ(m_pGenerator->m_pOutput, nullptr);
}

// The result of 1 is the same as that of a successful call, so a script cannot tell the two apart;
// the warning is the only sign. A number is refused as a name although Lua converts numbers to
// strings readily, and infinities, NaN and 3e10 are refused because they do not fit a 32-bit
// integer. The message texts are compared whole, wording included.
TEST_F(rpgItemGenerateTest, WrongArgumentsWarnCreateNothingAndReturnOne) {
  struct Case {
    const char* call;
    const char* warning;
  } cases[] = {
      {"Generate.CreateItemByName()", "ERROR: rpgItemGenerate_c::CreateItemByName - one arg expected"},
      {"Generate.CreateItemByName(5)", "ERROR: rpgItemGenerate_c::CreateItemByName - one arg expected"},
      {"Generate.CreateItemByClass('WC_SWORD_1H', 'x')",
       "ERROR: rpgItemGenerate_c::CreateItemByClass - one arg expected"},
      {"Generate.CreateItemBySubclassRanged('ring')",
       "ERROR: rpgItemGenerate_c::CreateItemBySubclassRanged - two arg expected"},
      {"Generate.CreatePackedItemByClassRanged('WC_BOLT', 3)",
       "ERROR: rpgItemGenerate_c::CreatePackedItemByClassRanged - three args expected"},
      {"Generate.CreateRandomItem(1, 2)", "ERROR: rpgItemGenerate_c::CreateRandomItem - no args expected"},
      {"Generate.CreateRandomItemRanged(1/0)",
       "ERROR: rpgItemGenerate_c::CreateRandomItemRanged - one arg expected"},
      {"Generate.CreateRandomItemRanged(0/0)",
       "ERROR: rpgItemGenerate_c::CreateRandomItemRanged - one arg expected"},
      {"Generate.CreateRandomItemRanged(3e10)",
       "ERROR: rpgItemGenerate_c::CreateRandomItemRanged - one arg expected"},
      {"Generate.TraderCreateItemsByClassRanged('IC_RING', 9)",
       "ERROR: rpgItemGenerate_c::TraderCreateItemsByClassRanged - two args expected"},
      {"Generate.TraderCreateItemsBySubclassRanged('ring', 9, 1/0)",
       "ERROR: rpgItemGenerate_c::TraderCreateItemsBySubclassRanged - two args expected"},
  };
  for (const Case& c : cases) {
    Script(std::string("function f() r = ") + c.call + " end");
    // Cleared for each case, since the comparison below demands exactly one warning.
    g_Warnings.clear();
    EXPECT_EQ(Run("f", 9).size(), 0u) << c.call;
    EXPECT_EQ(Global("r"), "1") << c.call;
    EXPECT_EQ(g_Warnings, std::vector<std::string>{c.warning}) << c.call;
  }
}

// Both bounds are inclusive: RandomInt(3) gives 0..3, four values. The odd arguments probe that
// span of maximum + 1: it is 0 for -1, negative for -7, and 2147483648 for the largest integer,
// one more than a signed 32-bit number holds.
TEST_F(rpgItemGenerateTest, TheScriptsNumbersStayInTheirRanges) {
  Script(
      "function draw() a = Generate.RandomInt(3) b = Generate.RandomInt(2, 5) c = Generate.RandomInt(-1) "
      "d = Generate.RandomInt(-7) e = Generate.RandomInt(5, 2) f = Generate.RandomInt(2147483647) "
      "g = Generate.RandomFloat() h = Generate.RandomFloat(4) end");
  std::set<std::string> a, b;
  // With four values each, 200 draws leave practically no chance that one of them is missing from
  // a or b.
  for (int i = 0; i < 200; ++i) {
    Run("draw");
    a.insert(Global("a"));
    b.insert(Global("b"));
    EXPECT_EQ(Global("c"), "0");
    EXPECT_EQ(Global("d"), "0") << "no modulo by a negative";
    EXPECT_EQ(Global("e"), "5") << "a maximum below the minimum gives the minimum";
    EXPECT_GE(std::stoll(Global("f")), 0);
  }
  EXPECT_EQ(a, (std::set<std::string>{"0", "1", "2", "3"}));
  EXPECT_EQ(b, (std::set<std::string>{"2", "3", "4", "5"}));

  g_ItemGenerateRandom.SetSeed(77);
  // A second generator with the same seed foretells the next draw, so nothing may draw between
  // SetSeed and Run.
  RandomGenerator_c copy(77, nullptr);
  // 8388608 is 2 to the power 23, so a fraction built from 23 bits becomes a whole number again,
  // equal to the low 23 bits of the draw.
  Script("function unit() u = Generate.RandomFloat() * 8388608 end");
  Run("unit");
  EXPECT_EQ(Global("u"), std::to_string(copy.Next() & 0x7FFFFFu)) << "23 random bits";

  Script("function bad() x = Generate.RandomInt('a') y = Generate.RandomFloat(1, 2, 3) end");
  g_Warnings.clear();
  Run("bad");
  EXPECT_EQ(Global("x"), "0");
  EXPECT_EQ(Global("y"), "0");
  // The order of the warnings follows the order of the calls in the script, and each refused call
  // yields 0.
  EXPECT_EQ(g_Warnings,
            (std::vector<std::string>{"ERROR: rpgItemGenerate_c::GetRandomInt - 1 or 2 args expected",
                                      "ERROR: rpgItemGenerate_c::GetRandomFloat - 0, 1 or 2 args expected"}));
}

// Without a character both bottle calls answer false, and they do so silently: the one warning
// comes from the NpcLevel call with an argument.
TEST_F(rpgItemGenerateTest, LevelBottlesLogAndUnknownFunctions) {
  Script(
      "function misc() l = Generate.NpcLevel() m = Generate.NpcLevel(3) "
      "life = Generate.GiveLifeBottle(1) chi = Generate.GiveChiBottle() log = Generate.Log('x', 2) end");
  g_Warnings.clear();
  EXPECT_EQ(Run("misc", 12).size(), 0u);
  EXPECT_EQ(Global("l"), "12");
  EXPECT_EQ(Global("m"), "12") << "the level is still returned";
  EXPECT_EQ(Global("life"), "false");
  EXPECT_EQ(Global("chi"), "false");
  EXPECT_EQ(Global("log"), "nil");
  EXPECT_EQ(g_Warnings, std::vector<std::string>{"ERROR: rpgItemGenerate_c::GetNpcLevel - no args expected"});
  g_Warnings.clear();
  EXPECT_EQ(Run("no_such_function").size(), 0u);
  ASSERT_FALSE(g_Warnings.empty());
  // The generator's own message is checked as the last one, which leaves room for others before
  // it.
  EXPECT_EQ(g_Warnings.back(), "rpgItemGenerate_c::GenerateItem: ERROR runing lua function no_such_function");
}

TEST_F(rpgItemGenerateTest, GiveMoneyGivesTheCharacterBeingEquipped) {
  auto* guard = new rpgCharacter_c(0xFFFFFFFFu, "guard");
  guard->m_pServer = Game();
  guard->SetWorld(0);
  Game()->KeepCharacter(guard);
  // The comparison is made against the money held beforehand, so it does not depend on what a new
  // character starts with. It also shows that the refused 'x' added nothing to the 40.
  const int32_t before = guard->GetMoney();
  Script("function pay() ok = Generate.GiveMoney(40.9) bad = Generate.GiveMoney('x') end");
  Run("pay", 5, 10, guard);
  EXPECT_EQ(guard->GetMoney(), before + 40) << "the amount truncated";
  EXPECT_EQ(Global("ok"), "true");
  EXPECT_EQ(Global("bad"), "false");
  // The global ok is still true from the run before, so reading false proves that this run set it.
  Run("pay", 5, 10, nullptr);
  EXPECT_EQ(Global("ok"), "false") << "no character, no money";
}

// Three calls share one array: a count of 5 gives neither five items nor a stack of five, a count
// of 0 gives nothing, and neither does an unknown name. The item from the first call stays in the
// array.
TEST_F(rpgItemGenerateTest, ByNameMakesOneItemWhateverTheCount) {
  ServerItemArray_t made;
  m_pGenerator->GenerateItemByName(nullptr, 5, Game(), 3, "bolts", &made);
  m_pGenerator->GenerateItemByName(nullptr, 0, Game(), 3, "bolts", &made);
  m_pGenerator->GenerateItemByName(nullptr, 1, Game(), 3, "no_such_item", &made);
  ASSERT_EQ(made.Count(), 1);
  EXPECT_EQ(made[0]->m_iCount, 1);
}

// Runs of blanks and blanks at either end give no empty names. Tabs and line breaks do not
// separate but stay inside the name, and a name is cut to the 63 characters that fit a String64_c
// beside its terminator.
TEST(SplitGenerationListTest, OnlySingleBlanksSeparate) {
  struct Case {
    std::string text;
    std::vector<std::string> names;
  } cases[] = {
      {"sword  bolts ring", {"sword", "bolts", "ring"}},
      {" a b ", {"a", "b"}},
      {"kit x", {"kit", "x"}},
      {"tab\tname line\nend", {"tab\tname", "line\nend"}},
      {"", {}},
      {std::string(80, 'n'), {std::string(63, 'n')}},
  };
  for (const Case& c : cases) {
    GrowArray_T<String64_c, 16> names;
    SplitGenerationList(c.text.c_str(), &names);
    std::vector<std::string> got;
    for (const String64_c& name : names) got.push_back(name.Get());
    EXPECT_EQ(got, c.names) << c.text;
  }
}
}  // namespace
