// RpgQueryWordsTest.cpp -- the "Rpg" words that ask about characters on a played map: removed
// and ended characters, health at 0, levels rounded half away from zero, names looked up trimmed
// and lower-cased, distances with and without height, and a party's closeness.
#include <cmath>

#include "core/FileSystem.h"
#include "core/FileTable.h"
#include "objects/PlaceTags.h"
#include "rpg/RpgSpellLinks.h"
#include "spells/rpgAttachedCast.h"
#include "spells/rpgCast.h"
#include "spells/rpgSpell.h"
#include "spells/rpgSpellInfo.h"
#include "spells/ServerSpellTable.h"
#include "spells/hxSpell.h"
#include "spells/SpellTables.h"
#include "tests/scripting/RpgWordsTestSupport.h"

namespace {
// The fixture adds a guard outside the party to the played map and gives the scripts the hero, the
// guard, a null character and an ended one. The tests change the characters' fields directly in
// C++ and then ask through Lua, so they show which field a word reads and how it turns it into an
// answer.
class RpgQueryWordsTest : public RpgWordsTest {
 protected:
  void SetUp() override {
    RpgWordsTest::SetUp();
    // Words that take a place's name may draw from this shared generator, so TearDown puts its
    // state back for the tests that follow.
    m_uSavedRandom = *g_PlaceTagRandom.State();
    m_pGuard = Make("guard", false);
    SetCharacter("hero", m_pHero);
    SetCharacter("guard", m_pGuard);
    SetCharacter("nobody", nullptr);
    SetEndedCharacter();
    ToClient();
    Said();
  }
  void TearDown() override {
    *g_PlaceTagRandom.State() = m_uSavedRandom;
    RpgWordsTest::TearDown();
  }
  static void Place(rpgCharacter_c* character, float x, float y, float z) {
    character->SetPosition(D3DXVECTOR4(x, y, z, 1.0f));
  }

  rpgCharacter_c* m_pGuard = nullptr;
  uint32_t m_uSavedRandom = 0;
};

TEST_F(RpgQueryWordsTest, EachWordChecksItsArgumentsAndGivesItsDefault) {
  // The defaults differ from word to word and scripts can depend on them: 2 for the alignment,
  // true for IsPartyClose, a null character from PlayerId but nil from GetCharacterId. With 0/0
  // SetSpellLevel complains of its arguments and not of the unknown spell, so the number is
  // checked first.
  const struct {
    const char* m_pszCall;
    const char* m_pszResult;
    const char* m_pszSaid;
  } cases[] = {
      {"Rpg.GetStrength()", "0", "Lua Error: Lua GetStrength: args error"},
      {"Rpg.GetIntelligence(ghost)", "0", "Lua Error: Lua GetIntelligence: no character"},
      {"Rpg.GetVitality(nobody)", "0", "Lua Error: Lua GetVitality: no character"},
      {"Rpg.GetLuck(1)", "0", "Lua Error: Lua GetLuck: args error"},
      {"Rpg.GetAlignment(ghost)", "2", "Lua Error: Lua GetAlignment: no character"},
      {"Rpg.IsPlayer(ghost)", "false", "Lua Error: Lua IsPlayer error"},
      {"Rpg.PlayerId(hero)", "null", "Lua Error: Lua PlayerId: args error"},
      {"Rpg.GetCharacterId(5)", "nil", "Lua Error: ServerScriptSystem_c::GetCharacterId: no such character"},
      {"Rpg.IsValid()", "false", "Lua Error: ServerScriptSystem_c::IsValid: args error"},
      {"Rpg.IsAlive('hero')", "false", "Lua Error: ServerScriptSystem_c::IsAlive: args error"},
      {"Rpg.IsDigged()", "false", "Lua Error: ServerScriptSystem_c::IsDigged: args error"},
      {"Rpg.IsCurrent(hero, 1)", "false", "Lua Error: ServerScriptSystem_c::IsCurrent: args error"},
      {"Rpg.GetCharacterSpecialName(ghost)", "nil",
       "Lua Error: ServerScriptSystem_c::GetCharacterSpecialName: bad character"},
      {"Rpg.GetMapName()", "nil", "Lua Error: Rpg.GetMapName: args error"},
      {"Rpg.GetLevel(ghost)", "0", "Lua Error: Lua GetLevel error"},
      {"Rpg.GetSpellLevel(hero, 'no_such_spell')", "0", "Lua Error: Lua GetSpellLevel  error"},
      {"Rpg.SetSpellLevel(hero, 'no_such_spell', 25)", "false", "Lua SetSpellLevel: no character or spell"},
      {"Rpg.SetSpellLevel(hero, 'x', 0/0)", "false", "Lua SetSpellLevel: args error"},
      {"Rpg.GiveExp(ghost, 5)", "false", "Lua Error: Lua GiveExp: no character"},
      {"Rpg.GetDistance2D(hero)", "0", "Lua GetDistance2D: args error"},
      {"Rpg.GetDistance2D(hero, ghost)", "0", "Lua GetDistance2D: no second character"},
      {"Rpg.GetDistance3D(ghost, hero)", "0", "Lua GetDistance3D: no first character"},
      {"Rpg.GetDistance3D(hero, 'nowhere')", "0", "Lua GetDistance3D: no such placetag"},
      {"Rpg.IsPartyClose()", "true", "Lua Error: Lua IsPartyClose: args error"},
      {"Rpg.IsPartyClose(ghost)", "true", "Lua Error: Lua IsPartyClose: no character"},
      {"Rpg.GetScaryPoints(ghost)", "0", "Lua Error: Lua GetScaryPoints : no character"},
  };
  for (const auto& c : cases) {
    const std::vector<std::string> said = CallTwice(c.m_pszCall, c.m_pszResult);
    ASSERT_FALSE(said.empty()) << c.m_pszCall;
    // Only the last line is compared, because a call may leave more than one.
    EXPECT_EQ(said.back(), c.m_pszSaid) << c.m_pszCall;
  }
}

TEST_F(RpgQueryWordsTest, ARemovedCharacterIsNoLongerValidButStillTheSameValue) {
  ASSERT_TRUE(Run("kept = guard a = Rpg.IsValid(guard) b = Rpg.IsAlive(guard) c = Rpg.IsValid(ghost)"));
  EXPECT_EQ(Global("a"), "true");
  EXPECT_EQ(Global("b"), "true");
  EXPECT_EQ(Global("c"), "false") << "an ended character is none";
  // Setting the flag is enough to make the guard invalid. The object stays, so the value kept by
  // the script still equals the global.
  m_pGuard->m_bDeleted = 1;
  ASSERT_TRUE(Run("a = Rpg.IsValid(kept) same = kept == guard b = Rpg.IsAlive(kept)"));
  EXPECT_EQ(Global("a"), "false");
  EXPECT_EQ(Global("same"), "true");
  EXPECT_EQ(Global("b"), "false");
  // The removal is undone first, so that the next false from IsAlive can come only from the
  // health.
  m_pGuard->m_bDeleted = 0;
  m_pGuard->m_fHealth = 0.0f;
  ASSERT_TRUE(Run("b = Rpg.IsAlive(guard) p = Rpg.IsPlayer(hero) q = Rpg.IsPlayer(guard) "
                  "cur = Rpg.IsCurrent(hero) dug = Rpg.IsDigged(guard) first = Rpg.PlayerId() == hero"));
  EXPECT_EQ(Global("b"), "false") << "health 0 is dead";
  EXPECT_EQ(Global("p"), "true");
  EXPECT_EQ(Global("q"), "false");
  // The expected answer is worked out from bit 4 of the hero's selection flags, so the test does
  // not depend on whether he happens to be selected.
  EXPECT_EQ(Global("cur"), (m_pHero->GetSelectionFlags() & 4u) ? "true" : "false");
  EXPECT_EQ(Global("dug"), "false");
  EXPECT_EQ(Global("first"), "true");
}

TEST_F(RpgQueryWordsTest, ASpellsLevelIsSetAndReadBackByTheSpellsName) {
  FileSystemClear();
  // The order matters here: the search path, the tables read through it, the spells registered
  // from them, and then the links. The end of the test undoes these steps in reverse.
  ASSERT_TRUE(FileAddSearchPath(MORQUIST_SOURCE_DIR "/media", true, false));
  SpellTablesOpen();
  ASSERT_GT(SpellServerRegisterAll(), 0);
  // The characters find a spell's place in the book through the spell links, as in the game.
  RpgSpellLinksInstall();
  // The pair 15 and 8 names the spell here and again in GetSpellLevel below, so the level set by
  // name in the script is read back by place in C++.
  const rpgSpell_c* spell = ServerSpellGet(15, 8);
  ASSERT_NE(spell, nullptr);
  ASSERT_NE(spell->m_pInfo, nullptr);
  // The name is taken from the loaded table, so the test goes on working when the media names the
  // spell differently.
  const std::string name = spell->m_pInfo->m_szName.Get();
  // The guard gets his book before the script runs, as the level is to be kept there.
  m_pGuard->CreateSpellBook();
  ASSERT_TRUE(Run("before = Rpg.GetSpellLevel(guard, '" + name + "') set = Rpg.SetSpellLevel(guard, '" + name +
                  "', 3) after = Rpg.GetSpellLevel(guard, '" + name + "')"));
  EXPECT_EQ(Global("before"), "0") << name;
  EXPECT_EQ(Global("set"), "true");
  EXPECT_EQ(Global("after"), "3");
  EXPECT_EQ(m_pGuard->GetSpellLevel(15, 8), 3.0f);
  RpgSpellLinksReset();
  ServerSpellTableDelete();
  SpellTableClose();
  FileSystemClear();
}

TEST_F(RpgQueryWordsTest, LevelsRoundHalfAwayFromZeroAndAttributesReadWholePoints) {
  const struct {
    float m_fLevel;
    const char* m_pszRounded;
  } levels[] = {{4.5f, "5"}, {4.4f, "4"}, {-4.5f, "-5"}, {0.49999997f, "0"}, {NAN, "0"}};
  for (const auto& l : levels) {
    m_pGuard->m_fLevel = l.m_fLevel;
    ASSERT_TRUE(Run("r = Rpg.GetLevel(guard)"));
    EXPECT_EQ(Global("r"), l.m_pszRounded) << l.m_fLevel;
  }
  // Attributes are stored in quarter points. 4 * 12 + 3 is 51, which reads as 12 with the three
  // quarters dropped, and 28 reads as 7.
  m_pGuard->m_aiStats[RPG_STAT_STR] = 4 * 12 + 3;
  m_pGuard->m_aiStats[RPG_STAT_LUC] = 4 * 7;
  m_pGuard->m_iAlignment = 1;
  // Scary points are passed on with their fraction, unlike the level and the attributes.
  m_pGuard->m_fScaryPoints = 2.5f;
  ASSERT_TRUE(Run("s = Rpg.GetStrength(guard) l = Rpg.GetLuck(guard) a = Rpg.GetAlignment(guard) "
                  "f = Rpg.GetScaryPoints(guard) e = Rpg.GiveExp(guard, 0/0)"));
  EXPECT_EQ(Global("s"), "12");
  EXPECT_EQ(Global("l"), "7");
  EXPECT_EQ(Global("a"), "1");
  EXPECT_EQ(Global("f"), "2.5");
  // GiveExp answers true even for a NaN amount, where SetSpellLevel refuses one.
  EXPECT_EQ(Global("e"), "true");
}

TEST_F(RpgQueryWordsTest, NamesAreLookedUpTrimmedAndLowerCasedOnTheWorldContextsServer) {
  ASSERT_TRUE(Game()->FileNamedCharacter("old_smith", m_pGuard));
  // The doubled backslash leaves \t for Lua to read, so the name ends in a real tab, which is
  // trimmed like the spaces.
  ASSERT_TRUE(Run("a = Rpg.GetCharacterId('  Old_SMITH \\t') == guard b = Rpg.GetCharacterId('stranger') "
                  "m = Rpg.GetMapName(guard)"));
  EXPECT_EQ(Global("a"), "true");
  EXPECT_EQ(Global("b"), "nil");
  EXPECT_EQ(Global("m"), m_pWorld->GetMapName()) << "the player's map, whoever is passed";
  // The name is still filed, so the nil comes from the missing world context alone.
  m_pScripts->SetCurrentWorld(-1);
  ASSERT_TRUE(Run("a = Rpg.GetCharacterId('old_smith')"));
  EXPECT_EQ(Global("a"), "nil");
  // The name is taken off the server's list while the guard still exists.
  Game()->UnfileNamedCharacter(m_pGuard);
}

TEST_F(RpgQueryWordsTest, DistancesMeasureToCharactersAndPlacesAndThePartyIsCloseWithoutTheDead) {
  // With the hero at the origin the numbers are easy to follow. The guard is 3 away on the ground
  // and the root of 9 + 100 with height; the "post" at (0, 4, 3) is 3 and 5 away.
  Place(m_pHero, 0.0f, 0.0f, 0.0f);
  Place(m_pGuard, 3.0f, 10.0f, 0.0f);
  ASSERT_EQ(PlaceTagAdd("post", &m_pWorld->m_PlaceTags, D3DXVECTOR4(0.0f, 4.0f, 3.0f, 1.0f)), PLACE_TAG_ADDED);
  ASSERT_TRUE(Run("a = Rpg.GetDistance2D(hero, guard) b = Rpg.GetDistance3D(hero, guard) "
                  "c = Rpg.GetDistance2D(hero, 'post') d = Rpg.GetDistance3D(hero, 'post')"));
  EXPECT_EQ(Global("a"), "3") << "height ignored";
  // The root is not a whole number and comes back through text, so it is compared with a
  // tolerance.
  EXPECT_NEAR(std::stod(Global("b")), std::sqrt(109.0), 1e-5);
  EXPECT_EQ(Global("c"), "3");
  EXPECT_EQ(Global("d"), "5");

  rpgCharacter_c* friendly = Make("friend", true);
  SetCharacter("friend", friendly);
  Place(friendly, 10.0f, 0.0f, 0.0f);
  // The default limit lies between 10 and 16: a friend at 16 is too far unless the script passes
  // 20. At the same 16 a dead or dug-in friend is left out, so the party counts as close.
  const struct {
    float m_fX;
    float m_fHealth;
    bool m_bDug;
    const char* m_pszCall;
    const char* m_pszClose;
  } cases[] = {
      {10.0f, 10.0f, false, "Rpg.IsPartyClose(hero)", "true"},
      {16.0f, 10.0f, false, "Rpg.IsPartyClose(hero)", "false"},
      {16.0f, 10.0f, false, "Rpg.IsPartyClose(hero, 20)", "true"},
      {16.0f, 0.0f, false, "Rpg.IsPartyClose(hero)", "true"},
      {16.0f, 10.0f, true, "Rpg.IsPartyClose(hero)", "true"},
      {16.0f, 10.0f, false, "Rpg.IsPartyClose(guard)", "true"},
  };
  for (const auto& c : cases) {
    // Each case sets place, health and digging anew, so none inherits from the one before.
    Place(friendly, c.m_fX, 0.0f, 0.0f);
    friendly->m_fHealth = c.m_fHealth;
    friendly->m_bDugIn = c.m_bDug ? 1 : 0;
    ASSERT_TRUE(Run(std::string("r = ") + c.m_pszCall));
    EXPECT_EQ(Global("r"), c.m_pszClose) << c.m_pszCall << " at " << c.m_fX;
  }
  friendly->m_bDugIn = 0;
}
}  // namespace

TEST_F(RpgQueryWordsTest, TheAbnormalStateIsTheFirstEffectsThatNamesOne) {
  EXPECT_TRUE(CallTwice("Rpg.GetAbnormalState(guard)", "-1").empty()) << "no effects";
  // An ended character gives -1 without a word, while the call without arguments gives the same -1
  // and an error.
  EXPECT_TRUE(CallTwice("Rpg.GetAbnormalState(ghost)", "-1").empty());
  EXPECT_EQ(CallTwice("Rpg.GetAbnormalState()", "-1").back(), "Lua Error: ServerScriptSystem_c::GetAbnormalState: args error");
  // Two effects: a plain one first, then a freeze (state 2).
  rpgSpellInfo_c* infos[2] = {new rpgSpellInfo_c, new rpgSpellInfo_c};
  // The word returns this field of the effect's spell. The first info keeps its default and so
  // names no state.
  infos[1]->m_Record.m_iAttachIcon = 2;
  rpgSpell_c plain(infos[0]), freeze(infos[1]);
  rpgAttachedCast_c* effects[2] = {};
  rpgSpell_c* spells[2] = {&plain, &freeze};
  // The effects are bound in the order of the array, so the plain one comes first on the guard and
  // the word has to look past it to find the 2.
  for (int i = 0; i < 2; ++i) {
    auto* cast = new rpgCast_c(m_pWorld, false);
    cast->Setup(-1, spells[i], m_pGuard);
    effects[i] = new rpgAttachedCast_c(m_pWorld);
    effects[i]->Begin(cast);
    // Once the effect has begun with the cast, the test gives up its own reference to it.
    cast->Release();
    ASSERT_TRUE(effects[i]->Bind(m_pGuard));
  }
  EXPECT_TRUE(CallTwice("Rpg.GetAbnormalState(guard)", "2").empty());
  // The spells are local variables, so the effects that use them are ended before the test
  // returns. Destroy takes an effect off the guard, and Release then drops the test's reference.
  for (rpgAttachedCast_c* effect : effects) {
    effect->Destroy();
    effect->Release();
  }
  // The answer is back to -1, so the state is read from the effects present and is not remembered.
  EXPECT_TRUE(CallTwice("Rpg.GetAbnormalState(guard)", "-1").empty());
}
