// ServerGroundItemsTest.cpp -- generated items put on the ground of a server world: a generation
// list's loot at one place (and a victim's death loot), items scattered over the map, the map
// items of the generating client through the item script, and a character adopting and
// releasing a child.
#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/CsvReader.h"
#include "core/LuaStateMachine.h"
#include "net/GameNetCharacterMessages.h"
#include "net/GameNetItemMessages.h"
#include "net/GameNetWorldObjectMessages.h"
#include "objects/ServerObjectClasses.h"
#include "objects/ServerWorld.h"
#include "platform/crt/CrtRandom.h"
#include "rpg/rpgCharacter.h"
#include "rpg/rpgCharacterTable.h"
#include "rpg/rpgContainer.h"
#include "rpg/rpgGroundItems.h"
#include "rpg/rpgItemGenerate.h"
#include "rpg/rpgItemTable.h"
#include "rpg/rpgServerItem.h"
#include "tests/net/GameServerTestSupport.h"

namespace {
// The three item tables refer to each other by name: the sword item names short_sword, which names
// WC_SWORD_1H. The money subclass has pack 1, and money is the item made with a count below.
constexpr char kClasses[] = "@head,inventory_orientation\nWC_SWORD_1H,vertical\nIC_MONEY,horizontal\n";
constexpr char kSubclasses[] = "@head,item_class,pack\nshort_sword,WC_SWORD_1H,0\nmoney,IC_MONEY,1\n";
constexpr char kItems[] = "@head,item_subclass,Color\nsword,short_sword,WHITE\nmoney,money,WHITE\n";
// The last column names the Lua function run for the wolf's death loot. SetUp() defines wolf_drop
// in the generator's script.
constexpr char kCharacters[] = "@head;Class;Level;LUA_CreateDeath\nwolf;ANIMAL;3;wolf_drop\n";

// Runs one table's read function over a literal held in memory. A failed open is reported but does
// not stop the test here; the callers assert on the returned result.
bool Read(bool (*read)(CsvReader_c&), const char* text) {
  CsvReader_c reader;
  EXPECT_TRUE(reader.OpenMemory(text, static_cast<uint32_t>(std::strlen(text)), 2));
  return read(reader);
}

// Sets up a server world with small item tables and an item generator whose Lua functions are the
// loot lists. The tests name these functions, then check both sides of the outcome: the items
// lying in the world through GroundItems() and the messages sent through ToClient().
class ServerGroundItemsTest : public GameServerTest {
 protected:
  void SetUp() override {
    // The object classes and the world factory are registered before the game starts, so that its
    // world is built as a ServerWorld_c. The dynamic_cast further down fails the setup if it is
    // not.
    ServerObjectClassesRegister();
    ServerWorldInstallFactory();
    GameServerTest::SetUp();
    // Classes are read first, then subclasses, then items, since the rows of each table name rows
    // of the one before.
    ASSERT_TRUE(Read(ItemClassTableRead, kClasses));
    ASSERT_TRUE(Read(ItemSubclassTableRead, kSubclasses));
    ASSERT_TRUE(Read(ItemTableRead, kItems));
    ASSERT_TRUE(RpgCharacterTableLoadMemory(kCharacters, sizeof(kCharacters) - 1));
    ASSERT_TRUE(StartGame());
    // The virtual call reaches the derived fixture's answer because SetUp() runs after
    // construction is complete.
    if (GeneratesMap()) GenerateMap();
    ToClient();
    m_pWorld = dynamic_cast<ServerWorld_c*>(Game()->GetWorld(0));
    ASSERT_NE(m_pWorld, nullptr);
    // Script() works on the generator's own state machine, so the generator has to be running
    // before the functions are loaded.
    ItemGeneratorStart();
    ASSERT_NE(ItemGenerator(), nullptr);
    Script(
        "function loot() Generate.CreateItemByName('sword') Generate.CreatePackedItemByName('money', 7) end\n"
        "function two_swords() Generate.CreateItemByName('sword') Generate.CreateItemByName('sword') end\n"
        "function wolf_drop() Generate.CreateItemByName('sword') end\n");
    TakeLines();
  }
  void TearDown() override {
    // The generator goes first, then the items, and the tables last, because the items were made
    // from the table records and must not outlive them.
    ItemGeneratorStop();
    ServerItemsRelease(Game());
    RpgCharacterTableFree();
    ItemTablesFree();
    GameServerTest::TearDown();
  }
  // The map is generated before each test, unless the test's client is still generating it.
  virtual bool GeneratesMap() const { return true; }
  static void Script(const std::string& text) {
    LuaStateMachine_c* lua = ItemGenerator()->GetStateMachine();
    // Loading compiles the text and Run() executes it, which only defines the functions. Their
    // bodies run later, when a list or a record names them.
    ASSERT_TRUE(lua->LoadBuffer(text.data(), text.size(), "@test.lua"));
    ASSERT_TRUE(lua->Run());
  }
  static rpgCharacter_c* Hero() { return static_cast<rpgCharacter_c*>(Game()->GetGameClient().m_Party[0]); }
  // The items of the world's item list.
  std::vector<rpgServerItem_c*> GroundItems() {
    std::vector<rpgServerItem_c*> items;
    // Walks every id handed out so far and skips those no longer in the list. The result is in
    // order of creation, which lets a test look at the new items by starting from an earlier
    // count.
    for (int32_t id = 0; id < static_cast<int32_t>(Game()->m_Items.m_uNextId); ++id)
      if (auto* item = static_cast<rpgServerItem_c*>(FindById(Game()->m_Items, static_cast<uint32_t>(id))))
        if (item->m_pWorld == m_pWorld) items.push_back(item);
    return items;
  }

  ServerWorld_c* m_pWorld = nullptr;
};

TEST_F(ServerGroundItemsTest, AListsLootLiesAtOnePlaceAndItsMoneyIsToldWithTheOwner) {
  const D3DXVECTOR4 at(30.0f, 2.0f, 40.0f, 1.0f);
  // Two blanks between the names give no empty name; a name the script lacks makes nothing.
  EXPECT_EQ(GenerateItemsFromList("loot  no_such_list", m_pWorld, 4.6f, at, 2, Hero()), 2);
  const std::vector<rpgServerItem_c*> items = GroundItems();
  ASSERT_EQ(items.size(), 2u);
  for (rpgServerItem_c* item : items) {
    // The hero passed as owner does not become the items' owner. He is merely named in the message
    // about the money.
    EXPECT_EQ(item->m_iOwnerId, -1) << "lying unowned";
    EXPECT_FLOAT_EQ(item->GetPosition().x, 30.0f);
    EXPECT_FLOAT_EQ(item->GetPosition().z, 40.0f);
    EXPECT_EQ(item->GetRefCount(), 2u) << "the rules' and the world's";
  }
  // One list leads to two kinds of message: the sword is told as a created item, the money as a
  // special drop with its amount.
  const std::vector<Bytes> packets = ToClient();
  NetMsgItemCreate_t sword;
  ASSERT_TRUE(Unpack(packets, NET_MSG_ITEM_CREATE, &sword));
  EXPECT_STREQ(sword.m_szItemName, "sword");
  EXPECT_EQ(sword.m_iDropKind, 2);
  EXPECT_FLOAT_EQ(sword.m_afPosition[1], 2.0f);
  NetMsgDropSpecialItem_t money;
  ASSERT_TRUE(Unpack(packets, NET_MSG_DROP_SPECIAL_ITEM, &money));
  EXPECT_EQ(money.m_iCharacter, static_cast<int32_t>(Hero()->m_uNetworkId));
  EXPECT_EQ(money.m_iAmount, 7);
  EXPECT_EQ(money.m_iThird, 0);
  EXPECT_EQ(money.m_iDropKind, 2);

  // Without an owner the money names none; an item already lying somewhere is not placed again.
  rpgServerItem_c* coins = CreateServerItemByName(Game(), "money", 0, 3);
  // The first placing succeeds and puts the coins in the world, which is what makes the same call
  // fail further down. A null item and a null world are refused without a crash, the latter with a
  // count of 0.
  ASSERT_TRUE(PlaceGeneratedItem(coins, m_pWorld, at, 1, nullptr));
  ASSERT_TRUE(Unpack(ToClient(), NET_MSG_DROP_SPECIAL_ITEM, &money));
  EXPECT_EQ(money.m_iCharacter, -1);
  EXPECT_FALSE(PlaceGeneratedItem(coins, m_pWorld, at, 1, nullptr));
  EXPECT_FALSE(PlaceGeneratedItem(nullptr, m_pWorld, at, 1, nullptr));
  EXPECT_EQ(GenerateItemsFromList("loot", nullptr, 1.0f, at, 2, nullptr), 0);
}

// The spill point is the middle of the container's box: (10 + 12) / 2 = 11, (0 + 3) / 2 = 1.5 and
// (20 + 24) / 2 = 22. Those numbers return in the item positions and in the event lines.
TEST_F(ServerGroundItemsTest, ABrokenContainerIsToldSpillsItsLootAtItsCentreAndFiresItsEventOnce) {
  const float low[3] = {10.0f, 0.0f, 20.0f}, high[3] = {12.0f, 3.0f, 24.0f};
  // This name has 37 characters. The event told has its first 31, in lower case, so the cut falls
  // just before "_Night".
  const std::string longEvent = "Chest_Of_The_Old_King_Opened_At_Night";
  struct Case_t {
    const char* what;
    const char* list;
    std::string event;
    // With 77, which is no character's id here, the event line leaves out "by a character", yet
    // the message to the clients still carries 77.
    int32_t breaker;  // a network id; the hero's when -2
    size_t items;
    std::string told;  // the event line, empty for none
  };
  const Case_t cases[] = {
      {"loot and an event", "loot", "Crate_Broken", -2, 2,
       "crate_broken@-1 world 0 by a character at 11 1.5 22"},
      {"a long event, no breaker", "", longEvent, 77, 0,
       "chest_of_the_old_king_opened_at@-1 world 0 at 11 1.5 22"},
      {"no list, no event", "", "", -2, 0, ""},
  };
  // Each case gets a container with a fresh id, as the broken ones of earlier cases stay in the
  // table.
  uint32_t id = 40;
  for (const Case_t& c : cases) {
    SCOPED_TRACE(c.what);
    auto* container = new rpgContainer_c(id, low, high, c.list, c.event.c_str());
    container->m_iWorld = 0;
    Game()->m_Containers.m_Table.Insert(id, container);
    // Loot of earlier cases still lies in the world, so the new items are those from this index
    // on.
    const size_t before = GroundItems().size();
    Events().clear();
    const int32_t breaker = c.breaker == -2 ? static_cast<int32_t>(Hero()->m_uNetworkId) : c.breaker;
    container->Destroy(Game(), 0, breaker);
    EXPECT_FALSE(container->m_bAlive);
    const std::vector<rpgServerItem_c*> items = GroundItems();
    ASSERT_EQ(items.size(), before + c.items);
    for (size_t i = before; i < items.size(); ++i) {
      EXPECT_FLOAT_EQ(items[i]->GetPosition().x, 11.0f);
      EXPECT_FLOAT_EQ(items[i]->GetPosition().y, 1.5f);
      EXPECT_FLOAT_EQ(items[i]->GetPosition().z, 22.0f);
    }
    EXPECT_EQ(Events(), c.told.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.told});
    NetMsgContainerDestroyed_t destroyed;
    ASSERT_TRUE(Unpack(ToClient(), NET_MSG_CONTAINER_DESTROYED, &destroyed));
    EXPECT_EQ(destroyed.m_iContainer, static_cast<int32_t>(id));
    EXPECT_EQ(destroyed.m_iCharacter, breaker);

    // A second blow finds it broken: nothing is told, made or fired.
    Events().clear();
    // The first call cleared m_bAlive, and the second must stop on that before it makes loot,
    // fires the event or sends the message.
    container->Destroy(Game(), 0, breaker);
    EXPECT_EQ(GroundItems().size(), before + c.items);
    EXPECT_TRUE(Events().empty());
    EXPECT_FALSE(Unpack(ToClient(), NET_MSG_CONTAINER_DESTROYED, &destroyed));
    ++id;
  }
}

// The random places are foreseen by seeding the generator, taking four draws and seeding it again
// with the same number, so the scattering sees the same sequence. Four draws serve two swords. The
// unknown name between them uses none, or the second sword would not match draws 2 and 3.
TEST_F(ServerGroundItemsTest, ScatteredItemsLieOverTheWholeMapAtTheHeightOfTheDrop) {
  crt::srand(7);
  std::vector<float> draws;
  // 32767 is the largest value the C runtime's rand() returns, so a draw becomes a fraction from 0
  // to 1, both ends included.
  for (int i = 0; i < 4; ++i) draws.push_back(static_cast<float>(crt::rand()) / 32767.0f);
  crt::srand(7);
  GrowArray_T<String256_c, 16> names;
  names.Push(String256_c("sword"));
  names.Push(String256_c("no_such_item"));
  names.Push(String256_c("sword"));
  EXPECT_EQ(ScatterItemsOverMap(m_pWorld, names), 2);
  std::vector<NetMsgItemCreate_t> told;
  // Unpack() fills one record, so the packets are tried one by one to collect both swords in the
  // order sent.
  for (const Bytes& packet : ToClient()) {
    NetMsgItemCreate_t record;
    if (Unpack({packet}, NET_MSG_ITEM_CREATE, &record)) told.push_back(record);
  }
  ASSERT_EQ(told.size(), 2u);
  // A tile is 16 units wide, so the fraction is scaled by the whole extent of the map.
  const float width = static_cast<float>(m_pWorld->m_iTilesX) * 16.0f;
  const float depth = static_cast<float>(m_pWorld->m_iTilesZ) * 16.0f;
  ASSERT_GT(width, 0.0f);
  for (size_t i = 0; i < told.size(); ++i) {
    EXPECT_FLOAT_EQ(told[i].m_afPosition[2], draws[2 * i] * depth) << "z is drawn first";
    EXPECT_FLOAT_EQ(told[i].m_afPosition[0], draws[2 * i + 1] * width);
    EXPECT_FLOAT_EQ(told[i].m_afPosition[1], 1024.0f);
    EXPECT_EQ(told[i].m_iDropKind, 2);
  }
}

// The wolf is built by hand with no network id, so the record, the server and the world it needs
// for its loot are set here. The record leads to wolf_drop, which makes one sword. The second call
// must find that the loot was already made.
TEST_F(ServerGroundItemsTest, AVictimsDeathLootLiesWhereItFellOnce) {
  auto* wolf = new rpgCharacter_c(0xFFFFFFFFu, "wolf");
  wolf->m_pCharacterRecord = CharacterTableFind("wolf");
  wolf->m_pServer = Game();
  wolf->SetWorld(0);
  wolf->SetPosition(D3DXVECTOR4(12.0f, 1.0f, 9.0f, 1.0f));
  wolf->GenerateDeathItems();
  wolf->GenerateDeathItems();
  const std::vector<rpgServerItem_c*> items = GroundItems();
  ASSERT_EQ(items.size(), 1u) << "made on the first death only";
  EXPECT_FLOAT_EQ(items[0]->GetPosition().x, 12.0f);
  EXPECT_FLOAT_EQ(items[0]->GetPosition().z, 9.0f);
  EXPECT_EQ(wolf->GetCount(), 0) << "nothing went into its inventory";
  // Gives up the reference that came with new; the character was not handed to the game, so
  // nothing else here frees it.
  wolf->Release();
}

// Leaves the map ungenerated, since the message for map items comes from the client while it is
// still generating.
class ServerMapItemsScriptTest : public ServerGroundItemsTest {
 protected:
  bool GeneratesMap() const override { return false; }
};

// A text is either a script function or the name of an item record. The value caps how many items
// a run may make: two_swords gives 2 with 0 and 1 with 1. An unknown name gives nothing, whatever
// the value.
TEST_F(ServerMapItemsScriptTest, MapItemsComeFromTheItemScriptWithinTheMessagesValue) {
  struct Case {
    const char* text;
    int32_t value;
    int32_t made;
  } const cases[] = {
      {"two_swords", 0, 2},  // no limit
      {"two_swords", 1, 1},  // the value limits the run
      {"sword", 0, 1},       // a record's name makes the record
      {"no_such_item", 3, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const size_t before = GroundItems().size();
    NetMsgItemCreateMap_t map = {NET_MSG_ITEM_CREATE_MAP, 0, {4, 5, 6}, {}, c.value, 1};
    std::snprintf(map.m_szItemText, sizeof(map.m_szItemText), "%s", c.text);
    Send(map);
    // Send() merely delivers the message; the server handles it during this step, so the items can
    // be counted only afterwards.
    Step(0.0);
    EXPECT_EQ(GroundItems().size() - before, static_cast<size_t>(c.made)) << "lying in the world";
    const std::vector<int> ids = MessageIds(ToClient());
    EXPECT_EQ(std::count(ids.begin(), ids.end(), NET_MSG_ITEM_CREATE), c.made);
  }
}

// Parent and child are tied by the child's m_uSummoner, which holds the parent's network id, and
// by the parent's count of summoned characters. Both change together, and each success tells the
// clients once, with m_bAttach saying which way it went.
TEST_F(ServerGroundItemsTest, AChildIsAdoptedAndReleasedOnlyByItsParent) {
  rpgCharacter_c* parent = Hero();
  rpgCharacter_c child(7001, "wolf"), other(7002, "wolf");
  const int32_t summoned = parent->m_iSummoned;
  EXPECT_FALSE(parent->AdoptChild(nullptr));
  ASSERT_TRUE(parent->AdoptChild(&child));
  EXPECT_EQ(parent->m_iSummoned, summoned + 1);
  EXPECT_EQ(child.m_uSummoner, parent->m_uNetworkId);
  NetMsgSetChild_t told;
  ASSERT_TRUE(Unpack(ToClient(), NET_MSG_SET_CHILD, &told));
  EXPECT_EQ(told.m_iChild, 7001);
  EXPECT_EQ(told.m_iParent, static_cast<int32_t>(parent->m_uNetworkId));
  EXPECT_EQ(told.m_bAttach, 1);

  // Two wrong pairs are tried: a stranger releasing the hero's child, and the hero releasing a
  // character he did not adopt. Neither may send a message or touch the count.
  EXPECT_FALSE(other.ReleaseChild(&child)) << "not its child";
  EXPECT_FALSE(parent->ReleaseChild(&other));
  EXPECT_TRUE(ToClient().empty());
  ASSERT_TRUE(parent->ReleaseChild(&child));
  EXPECT_EQ(parent->m_iSummoned, summoned);
  // All bits set stands for no summoner, and this is what makes the repeated release fail.
  EXPECT_EQ(child.m_uSummoner, 0xFFFFFFFFu);
  ASSERT_TRUE(Unpack(ToClient(), NET_MSG_SET_CHILD, &told));
  EXPECT_EQ(told.m_bAttach, 0);
  EXPECT_FALSE(parent->ReleaseChild(&child)) << "released once";
}
}  // namespace
