// RpgPlaceWordsTest.cpp -- the "Rpg" words that find places and put items and characters at them
// on a game with two worlds: picks from the place tags' generator, the world of a map found by its
// exact name, characters spawned from the media's table with the script context kept, and the
// words that need a world context refusing without one.
#include <fstream>
#include <iterator>

#include "core/FileSystem.h"
#include "core/FileTable.h"
#include "core/NamedRandomGenerators.h"
#include "core/RandomLcg.h"
#include "net/GameNetMapMessages.h"
#include "objects/PlaceTags.h"
#include "rpg/CharacterQuestTable.h"
#include "rpg/rpgCharacterTable.h"
#include "tests/scripting/RpgWordsTestSupport.h"

namespace {
// The fixture puts the media's character table, two place tags and a few script globals on top of
// the played map of RpgWordsTest. Each test runs Lua text with Run, reads the script's globals
// back as text with Global, and checks the log lines from Said and the packets from ToClient. Both
// of these hand over what has gathered since they were last called, so a call whose result is
// dropped serves to clear them.
class RpgPlaceWordsTest : public RpgWordsTest {
 protected:
  void SetUp() override {
    RpgWordsTest::SetUp();
    // Binary mode keeps the table's bytes as they are on disk, since the loader is given a buffer
    // and its exact size.
    std::ifstream file(std::string(MORQUIST_SOURCE_DIR) + "/media/characters.csv", std::ios::binary);
    const std::string table((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ASSERT_TRUE(RpgCharacterTableLoadMemory(table.data(), static_cast<uint32_t>(table.size())));
    // The place tags' generator is shared by the whole process, so its state is kept here and put
    // back in TearDown. Otherwise the seed set by one test would steer the picks of the next.
    m_uSavedRandom = *g_PlaceTagRandom.State();
    // Adding under the same name gives one tag with three points, so index i of a pick stands for
    // x = 10 * (i + 1). The single point of "gate" below makes its pick certain, which lets the
    // other tests expect x 40 whatever the generator holds.
    for (const float x : {10.0f, 20.0f, 30.0f})
      ASSERT_EQ(PlaceTagAdd("well", &m_pWorld->m_PlaceTags, D3DXVECTOR4(x, 2.0f, 5.0f, 1.0f)), PLACE_TAG_ADDED);
    ASSERT_EQ(PlaceTagAdd("gate", &m_pWorld->m_PlaceTags, D3DXVECTOR4(40.0f, 0.0f, 40.0f, 1.0f)), PLACE_TAG_ADDED);
    SetCharacter("hero", m_pHero);
    // "nobody" holds a null character, while "ghost" in the scripts is the ended one. The words
    // have to refuse both.
    SetCharacter("nobody", nullptr);
    SetEndedCharacter();
    // Packets and log lines of the setup are dropped, so that a test sees only what its own calls
    // cause.
    ToClient();
    Said();
  }
  void TearDown() override {
    *g_PlaceTagRandom.State() = m_uSavedRandom;
    RpgWordsTest::TearDown();
    RpgCharacterTableFree();
  }
  uint32_t m_uSavedRandom = 0;
};

// The test runs a copy of the generator beside the real one and so knows each pick in advance. A
// draw too many or too few inside GetPlacePos would put the two out of step.
TEST_F(RpgPlaceWordsTest, APlaceIsPickedFromTheTagsGeneratorAndBecomesItsCurrentPoint) {
  *g_PlaceTagRandom.State() = 12345u;
  uint32_t expected = 12345u;
  for (int i = 0; i < 4; ++i) {
    // The script calls GetPlacePos twice, first inside select to count the results and then for
    // the values. The copy therefore draws twice a round, and only the second index is compared:
    // with index 1 the script must read x as "20".
    RandomLcgIndex(&expected, 3);  // the count's call picks too
    ASSERT_TRUE(Run("n = select('#', Rpg.GetPlacePos('well')) x, y, z = Rpg.GetPlacePos('well')"));
    EXPECT_EQ(Global("n"), "3");
    const uint32_t second = RandomLcgIndex(&expected, 3);
    EXPECT_EQ(Global("x"), std::to_string(10 * (second + 1))) << i;
    EXPECT_EQ(Global("y"), "2");
    EXPECT_EQ(Global("z"), "5");
    // The pick is also left in the tag as its current point, where code outside the scripts can
    // read it.
    EXPECT_EQ(PlaceTagFind("well", &m_pWorld->m_PlaceTags)->m_Current.x, 10.0f * static_cast<float>(second + 1));
  }
  // A miss gives one false in place of three numbers. The number 5 is refused although Lua itself
  // would convert it to a string, and an extra argument is an error too.
  const struct {
    const char* m_pszCall;
    std::string m_Said;
  } misses[] = {{"Rpg.GetPlacePos('nowhere')", "Lua GetPlacePos ( nowhere ): no such place found"},
                {"Rpg.GetPlacePos(5)", "Lua GetPlacePos: args error"},
                {"Rpg.GetPlacePos('well', 1)", "Lua GetPlacePos: args error"}};
  for (const auto& m : misses) {
    // Here too the call is made twice, once for the count and once for the value, so only the last
    // line said is compared.
    ASSERT_TRUE(Run(std::string("n = select('#', ") + m.m_pszCall + ") r = " + m.m_pszCall));
    EXPECT_EQ(Global("n"), "1") << m.m_pszCall;
    EXPECT_EQ(Global("r"), "false") << m.m_pszCall;
    EXPECT_EQ(Said().back(), m.m_Said) << m.m_pszCall;
  }
  // A tag without points fails the lookup instead of dividing by nothing.
  PlaceTag_t* gate = PlaceTagFind("gate", &m_pWorld->m_PlaceTags);
  gate->m_Points.Empty();
  ASSERT_TRUE(Run("r = Rpg.GetPlacePos('gate')"));
  EXPECT_EQ(Global("r"), "false");
  // Index -1 stands for no world context. The "well" still has its points, so the false can come
  // only from the missing context.
  m_pScripts->SetCurrentWorld(-1);
  ASSERT_TRUE(Run("r = Rpg.GetPlacePos('well')"));
  EXPECT_EQ(Global("r"), "false") << "no world context, no place";
}

// GenerateItem answers false even when it works, so the test has to tell success from the log
// lines and from the packets that name the item.
TEST_F(RpgPlaceWordsTest, GeneratedItemsLieAtThePlaceAndALongListNameIsCut) {
  ItemGeneratorStart();
  // The generating functions are defined in the item generator's own state machine and not through
  // Run, which works on the scripts' one.
  LuaStateMachine_c* generator = ItemGenerator()->GetStateMachine();
  // With "toolong" added the name has 70 characters. Cutting it to 63 gives back exactly this
  // name, so the function is still found.
  const std::string name63(63, 'g');
  const std::string functions = "function " + name63 + "() Generate.CreateItemByName('ring') end\n"
                                "function short_list() Generate.CreateItemByName('sword') end\n";
  // LoadBuffer only compiles the chunk; the functions exist once Run has executed it. The leading
  // @ in the chunk name is Lua's mark for a file name in messages.
  ASSERT_TRUE(generator->LoadBuffer(functions.data(), functions.size(), "@items.lua"));
  ASSERT_TRUE(generator->Run());
  ASSERT_TRUE(Run("r = Rpg.GenerateItem('short_list', 'gate')"));
  EXPECT_EQ(Global("r"), "false") << "always false";
  EXPECT_TRUE(Said().empty());
  // The name that is too long is reported, yet the call goes on with the cut name, as the ring
  // found below shows.
  ASSERT_TRUE(Run("r = Rpg.GenerateItem('" + name63 + "toolong', 'gate')"));
  EXPECT_EQ(Said(), std::vector<std::string>{"Lua Error: Lua GenerateItem: Too long function's name"});
  int rings = 0, swords = 0;
  // ToClient was not called between the two generating calls, so this one list holds the packets
  // of both. The size is tested first because an empty packet has no first byte to compare with
  // the tag.
  for (const Bytes& packet : ToClient())
    if (packet.size() > 1 && packet[0] == kGameNetMessageTag) {
      // Building the string from the iterators keeps zero bytes inside the packet, so the search
      // covers all of it.
      const std::string text(packet.begin(), packet.end());
      // Each packet adds 0 or 1 however often it names the item, and the checks below ask only for
      // at least one.
      rings += text.find("ring") != std::string::npos;
      swords += text.find("sword") != std::string::npos;
    }
  EXPECT_GE(swords, 1);
  EXPECT_GE(rings, 1) << "the cut name ran";
  ASSERT_TRUE(Run("r = Rpg.GenerateItem('short_list', 'nowhere')"));
  EXPECT_EQ(Said(), std::vector<std::string>{"Lua Error: Lua GenerateItem: no place"});
  // A missing world context is told with the same line as an unknown place.
  m_pScripts->SetCurrentWorld(-1);
  ASSERT_TRUE(Run("r = Rpg.GenerateItem('short_list', 'gate')"));
  EXPECT_EQ(Said(), std::vector<std::string>{"Lua Error: Lua GenerateItem: no place"});
}

// The refusals come first while the hero stays on world 0, then a move within that world, then one
// to a second world.
TEST_F(RpgPlaceWordsTest, AMoveFindsTheWorldByItsExactMapNameAndReplicatesOnTheSameWorld) {
  const std::string map = m_pWorld->GetMapName();
  // A null and an ended character give one line. The other refusals give two, the cause and then a
  // general error, and the order of the lines is part of the check.
  const struct {
    std::string m_Call;
    const char* m_pszResult;
    std::vector<std::string> m_Said;
  } cases[] = {
      {"Rpg.CharacterMove(nobody, '" + map + "', 'gate')", "false", {"Lua Error: Lua MoveCharacter: no character"}},
      {"Rpg.CharacterMove(ghost, '" + map + "', 'gate')", "false", {"Lua Error: Lua MoveCharacter: no character"}},
      {"Rpg.CharacterMove(hero, 'LOC01', 'gate')",
       "false",
       {"Lua MoveCharacter: no world 'LOC01'", "Lua Error: Lua MoveCharacter error"}},
      {"Rpg.CharacterMove(hero, '" + map + "', 'nowhere')",
       "false",
       {"Lua MoveCharacter: no place 'nowhere' in world '" + map + "'", "Lua Error: Lua MoveCharacter error"}},
      {"Rpg.CharacterMove(hero, '" + map + "')",
       "false",
       {"Lua MoveCharacter: args error", "Lua Error: Lua MoveCharacter error"}},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(Run("r = " + c.m_Call)) << c.m_Call;
    EXPECT_EQ(Global("r"), c.m_pszResult) << c.m_Call;
    EXPECT_EQ(Said(), c.m_Said) << c.m_Call;
  }
  // The packets are cleared right before the good move, so that the replication check cannot be
  // met by older ones.
  ToClient();
  ASSERT_TRUE(Run("r = Rpg.CharacterMove(hero, '" + map + "', 'gate')"));
  EXPECT_EQ(Global("r"), "true");
  EXPECT_EQ(m_pHero->GetPosition().x, 40.0f);
  EXPECT_EQ(m_pHero->GetPosition().z, 40.0f);
  bool replicated = false;
  // Any packet that does not start with the game message tag counts as replicated state.
  for (const Bytes& packet : ToClient()) replicated = replicated || (!packet.empty() && packet[0] != kGameNetMessageTag);
  EXPECT_TRUE(replicated) << "the same world's clients get the full state";

  // Another map's world: the character changes worlds there.
  auto* guard = new rpgCharacter_c(0xFFFFFFFFu, "guard");
  // The guard is made by hand, so its server and its world are set here. It starts on world 0,
  // which makes the later world 1 proof of a change.
  guard->m_pServer = Game();
  Game()->KeepCharacter(guard);
  guard->SetWorld(0);
  SetCharacter("guard", guard);
  ASSERT_NE(Game()->StartMapForClient(0, "cave"), nullptr);
  GenerateMap();
  // The checks below use index 1 for the cave, so the index is confirmed before anything relies on
  // it.
  ASSERT_EQ(Game()->FindWorld("cave"), 1);
  auto* cave = dynamic_cast<ServerWorld_c*>(Game()->GetWorld(1));
  ASSERT_NE(cave, nullptr);
  ASSERT_EQ(PlaceTagAdd("door", &cave->m_PlaceTags, D3DXVECTOR4(7.0f, 1.0f, 9.0f, 1.0f)), PLACE_TAG_ADDED);
  // The context is world 0 while the target is world 1. Since "well" exists on world 0 only, the
  // second move fails just because the place is sought on the named map, and the guard stays at
  // the door.
  m_pScripts->SetCurrentWorld(0);
  ASSERT_TRUE(Run("r = Rpg.CharacterMove(guard, 'cave', 'door') w = Rpg.CharacterMove(guard, 'cave', 'well')"));
  EXPECT_EQ(Global("r"), "true");
  EXPECT_EQ(Global("w"), "false") << "the place is looked up on the map's own world";
  EXPECT_EQ(guard->GetWorld(), 1);
  EXPECT_EQ(guard->GetPosition().x, 7.0f);
}

// Three spawns succeed, one for each way of giving the position: map and place, next to a
// character, and plain coordinates. The five after them fail, each for a different reason.
TEST_F(RpgPlaceWordsTest, SpawnedCharactersComeFromTheirRowsAndTheScriptContextIsKept) {
  const std::string map = m_pWorld->GetMapName();
  ASSERT_TRUE(Run("function villager_enter() Rpg.HandleEvent('nothing') end "
                  "a = Rpg.CharacterSpawn('villager', 'miller', '" + map + "', 'gate') "
                  "b = Rpg.CharacterSpawn('villager', 'miller', hero) "
                  "c = Rpg.CharacterSpawnAt('villager', '', 1, 2, 3, false) "
                  "d = Rpg.CharacterSpawn('no_such_row', '', '" + map + "', 'gate') "
                  "e = Rpg.CharacterSpawn('villager', '', '" + map + "', 'nowhere') "
                  "f = Rpg.CharacterSpawn('villager', '', 'LOC01', 'gate') "
                  "g = Rpg.CharacterSpawn('villager', '', nobody) "
                  "h = Rpg.CharacterSpawn('villager', 5) "
                  "alive = Rpg.IsAlive(a) and Rpg.IsAlive(b) and Rpg.IsAlive(c)"));
  EXPECT_EQ(Global("a"), "character");
  EXPECT_EQ(Global("b"), "character");
  EXPECT_EQ(Global("c"), "character");
  // A refused spawn gives a null character, which Global reads as "null", and not Lua's nil.
  for (const char* name : {"d", "e", "f", "g", "h"}) EXPECT_EQ(Global(name), "null") << name;
  EXPECT_EQ(Global("alive"), "true");
  const std::vector<std::string> said = Said();
  // The five failures from d to h leave a pair of lines each, the cause and then the general
  // error, in the order of the calls.
  const std::vector<std::string> expected = {
      "Lua CharacterSpawn: failed to create new character no_such_row", "Lua Error: Lua CharacterSpawn error",
      "Lua CharacterSpawn: place tag nowhere not found",                 "Lua Error: Lua CharacterSpawn error",
      "Lua CharacterSpawn: world LOC01 not found",                       "Lua Error: Lua CharacterSpawn error",
      "Lua CharacterSpawn: bad npc id supplied",                         "Lua Error: Lua CharacterSpawn error",
      "Lua CharacterSpawn: args error",                                  "Lua Error: Lua CharacterSpawn error"};
  // Other words may have written lines in between, so only the lines that name CharacterSpawn are
  // compared.
  std::vector<std::string> spawnTexts;
  for (const std::string& line : said)
    if (line.find("CharacterSpawn") != std::string::npos) spawnTexts.push_back(line);
  EXPECT_EQ(spawnTexts, expected);
  // Successful and failed spawns alike must leave the context at world 0 and player 0, or the
  // script lines after them would act elsewhere.
  EXPECT_EQ(m_pScripts->GetCurrentWorld(), 0);
  EXPECT_EQ(m_pScripts->GetCurrentPlayer(), 0);
  // Without a world context the words that need one refuse.
  m_pScripts->SetCurrentWorld(-1);
  ASSERT_TRUE(Run("c = Rpg.CharacterSpawnAt('villager', '', 1, 2, 3) t = Rpg.CharacterTransmutate(hero, 'villager')"));
  EXPECT_EQ(Global("c"), "null");
  EXPECT_EQ(Global("t"), "null");
  // The spawn tells its cause and then a general error, while the transmutation gives a single
  // line.
  EXPECT_EQ(Said(), (std::vector<std::string>{"CharacterSpawnAt: world context not set", "Lua Error: CharacterSpawnAt: error",
                                              "Lua Error: Lua CharacterTransmutate: no world context"}));
}

TEST_F(RpgPlaceWordsTest, ATransmutedCharacterTakesThePlaceAndKeepsItsName) {
  const std::string map = m_pWorld->GetMapName();
  ASSERT_TRUE(Run("a = Rpg.CharacterSpawn('villager', 'miller', '" + map + "', 'gate')"));
  lua_State* state = m_pScripts->GetStateMachine()->GetState();
  lua_getglobal(state, "a");
  // Reading the pointer straight off the Lua stack works because a character's script value is the
  // pointer itself. The pop keeps the stack balanced.
  auto* before = static_cast<rpgCharacter_c*>(lua_touserdata(state, -1));
  lua_pop(state, 1);
  ASSERT_NE(before, nullptr);
  // The id is read before the change. Afterwards the old pointer is only compared as an address
  // and no longer followed.
  const uint32_t id = before->GetNetworkId();
  ASSERT_TRUE(Run("t = Rpg.CharacterTransmutate(a, 'demo_figure') u = Rpg.CharacterTransmutate(a, 'no_such_row') "
                  "v = Rpg.CharacterTransmutate(ghost, 'villager')"));
  lua_getglobal(state, "t");
  auto* after = static_cast<rpgCharacter_c*>(lua_touserdata(state, -1));
  lua_pop(state, 1);
  ASSERT_NE(after, nullptr);
  EXPECT_NE(after, before);
  EXPECT_EQ(after->GetNetworkId(), id) << "the clients go on addressing the same id";
  EXPECT_EQ(after->GetPosition().x, 40.0f);
  EXPECT_EQ(Global("v"), "null");
  EXPECT_EQ(Said().back(), "Lua Error: Lua CharacterTransmutate: no character");
}

TEST_F(RpgPlaceWordsTest, NavigationNeedsAPlayerCharacterAndBothPortals) {
  auto* guard = new rpgCharacter_c(0xFFFFFFFFu, "guard");
  guard->m_pServer = Game();
  Game()->KeepCharacter(guard);
  SetCharacter("guard", guard);
  // The guard and the hero ask for the same portal. The guard is turned away as no player without
  // a word about the portal, so the character is checked before the entrance is looked for.
  ASSERT_TRUE(Run("a = Rpg.NavigateToMap(guard, 'north_gate') b = Rpg.NavigateToMap(hero, 'north_gate') "
                  "c = Rpg.NavigateToMap(hero)"));
  EXPECT_EQ(Global("a"), "false");
  EXPECT_EQ(Global("b"), "false");
  EXPECT_EQ(Global("c"), "false");
  // Each of the three calls leaves its own cause followed by the general failure line.
  EXPECT_EQ(Said(), (std::vector<std::string>{
                        "Lua Error: Lua NavigateToMap( \"north_gate\" ) given character is not a player",
                        "Lua Error: NavigateToMap: general navigation failure error",
                        "Lua Error: NavigateToMap( \"north_gate\" ) failed because of portal entrance not found.",
                        "Lua Error: NavigateToMap: general navigation failure error", "Lua NavigateToMap: args error",
                        "Lua Error: NavigateToMap: general navigation failure error"}));
}
}  // namespace

TEST_F(RpgPlaceWordsTest, ARandomCharacterOfTheClassComesAtThePlace) {
  // The server's generator is shared too, so its seed is put back at the end of the test.
  const uint32_t seed = g_ServerRandomNumberGenerator.GetSeed();
  ASSERT_TRUE(Run("a = Rpg.CharacterSpawnRandom('HERO', 'wanderer', 'gate') b = Rpg.CharacterSpawnRandom('TRADER', '', 'gate', false) "
                  "c = Rpg.CharacterSpawnRandom('DRAGON', '', 'gate') d = Rpg.CharacterSpawnRandom('HERO', '', 'nowhere') "
                  "e = Rpg.CharacterSpawnRandom('HERO', '') hero_a = a"));
  EXPECT_EQ(Global("a"), "character");
  EXPECT_EQ(Global("b"), "character");
  for (const char* name : {"c", "d", "e"}) EXPECT_EQ(Global(name), "null") << name;
  std::vector<std::string> texts;
  for (const std::string& line : Said())
    if (line.find("CharacterSpawnRandom") != std::string::npos) texts.push_back(line);
  // The unknown class DRAGON is reported with the world text, which carries the place's name. The
  // unknown place gives the second pair, and the call without a place leaves only the closing
  // line.
  EXPECT_EQ(texts, (std::vector<std::string>{"CharacterSpawnRandom: world gate not found", "Lua Error: CharacterSpawnRandom error",
                                             "CharacterSpawnRandom: place tag nowhere not found",
                                             "Lua Error: CharacterSpawnRandom error", "Lua Error: CharacterSpawnRandom error"}));
  lua_State* state = m_pScripts->GetStateMachine()->GetState();
  lua_getglobal(state, "a");
  auto* hero = static_cast<rpgCharacter_c*>(lua_touserdata(state, -1));
  lua_getglobal(state, "b");
  auto* trader = static_cast<rpgCharacter_c*>(lua_touserdata(state, -1));
  // Both globals were pushed one after the other, so two values are popped.
  lua_pop(state, 2);
  ASSERT_TRUE(hero && trader);
  EXPECT_EQ(hero->m_iClass, RPG_CLASS_HERO);
  EXPECT_EQ(trader->m_iClass, RPG_CLASS_TRADER);
  EXPECT_FLOAT_EQ(hero->GetPosition().x, 40.0f) << "at the gate";
  EXPECT_EQ(m_pScripts->GetCurrentWorld(), 0) << "the context kept";
  m_pScripts->SetCurrentWorld(-1);
  ASSERT_TRUE(Run("f = Rpg.CharacterSpawnRandom('HERO', '', 'gate')"));
  EXPECT_EQ(Global("f"), "null");
  g_ServerRandomNumberGenerator.SetSeed(seed);
}

TEST_F(RpgPlaceWordsTest, ASpawnedStoryCharacterCarriesItsQuestRecordAndIsFiledUnderItsKey) {
  FileSystemClear();
  // The quest table is found through the search path, so the path has to be in place before the
  // load. Clearing first leaves the media folder as the only path.
  ASSERT_TRUE(FileAddSearchPath(MORQUIST_SOURCE_DIR "/media", true, false));
  CharacterQuestTableLoad();
  ASSERT_NE(CharacterQuestFind("demo_smith"), nullptr);
  const std::string map = m_pWorld->GetMapName();
  // A name known to the quest table becomes the special name and can be looked up to give the same
  // character. With an unknown name the special name falls back to the row, "villager".
  ASSERT_TRUE(Run("a = Rpg.CharacterSpawn('villager', 'demo_smith', '" + map + "', 'gate') "
                  "name = Rpg.GetCharacterSpecialName(a) same = Rpg.GetCharacterId('demo_smith') == a "
                  "b = Rpg.CharacterSpawn('villager', 'nobody_known', '" + map + "', 'gate') other = Rpg.GetCharacterSpecialName(b)"));
  EXPECT_EQ(Global("name"), "demo_smith");
  EXPECT_EQ(Global("same"), "true");
  EXPECT_EQ(Global("other"), "villager") << "an unknown name gives no quest record";
  CharacterQuestTableFree();
  FileSystemClear();
}
