// RpgPartyWordsTest.cpp -- the "Rpg" words of scores, teams and the party on a played map:
// scores held before the game starts and given to a parent, teams 1 and 2, a party member added
// with its money or refused for its class, the party counted, drawn from and listed, members taken
// out, an empty party, and the threat around the party.
#include <cstring>

#include "core/NamedRandomGenerators.h"
#include "net/GameNetCharacterMessages.h"
#include "rpg/rpgCharacterTable.h"
#include "tests/scripting/RpgWordsTestSupport.h"

namespace {
// One record for each side of the party's rule: the villager's class CIVIL is refused and
// hero_ann's class HERO may join. Fields follow the order of the head line, so hero_ann has level
// 50 and stat points 10 and 108.
constexpr char kCharacters[] =
    "@head;Class;level;StatPoints1;StatPoints99\n"
    "villager;CIVIL;5;0;0\n"
    "hero_ann;HERO;50;10;108\n";

// Adds two characters with records from the small table to the played map, so that the same
// scripts can try one who may join the party and one who may not.
class RpgPartyWordsTest : public RpgWordsTest {
 protected:
  void SetUp() override {
    RpgWordsTest::SetUp();
    // The size leaves out the zero that closes the literal. The table must be loaded before the
    // two record lookups below.
    ASSERT_TRUE(RpgCharacterTableLoadMemory(kCharacters, sizeof(kCharacters) - 1));
    // The server's random generator is shared by the whole process. Its seed is kept here and put
    // back in TearDown, so draws made in these tests do not shift those of others.
    m_uSavedRandom = g_ServerRandomNumberGenerator.GetSeed();
    m_pGuard = Make("guard", false);
    m_pGuard->m_iRecord = RpgCharacterRecordFind("villager");
    m_pAnn = Make("ann", false);
    m_pAnn->m_iRecord = RpgCharacterRecordFind("hero_ann");
    ASSERT_GE(m_pAnn->m_iRecord, 0);
    SetCharacter("hero", m_pHero);
    SetCharacter("guard", m_pGuard);
    SetCharacter("ann", m_pAnn);
    SetCharacter("nobody", nullptr);
    SetEndedCharacter();
    // Drops the messages, and on the next line the log, that the setup produced, so each test
    // reads only its own.
    ToClient();
    Said();
  }
  void TearDown() override {
    g_ServerRandomNumberGenerator.SetSeed(m_uSavedRandom);
    RpgWordsTest::TearDown();
    // Freed after the base class has finished, because the characters made here refer to its
    // records by index.
    RpgCharacterTableFree();
  }
  int32_t Id(rpgCharacter_c* character) const { return static_cast<int32_t>(character->GetNetworkId()); }

  rpgCharacter_c* m_pGuard = nullptr;
  rpgCharacter_c* m_pAnn = nullptr;
  uint32_t m_uSavedRandom = 0;
};

TEST_F(RpgPartyWordsTest, ScoresMoveOnlyInPlayAndAChildScoresForItsParent) {
  const int32_t state = Game()->m_iGameState;
  Game()->m_iGameState = 0;
  // Adding outside play is no error: the word answers true and says nothing, but the score stays
  // 0.
  EXPECT_TRUE(CallTwice("Rpg.AddScore(guard, 5)", "true").empty()) << "before the game starts";
  EXPECT_EQ(m_pGuard->m_iAuxiliary2, 0);
  // Setting works even in state 0 and cuts 3.9 to 3. The call runs twice and the score is still 3,
  // so it replaces the score and does not add to it.
  EXPECT_TRUE(CallTwice("Rpg.SetScore(guard, 3.9)", "true").empty()) << "set in any state";
  EXPECT_EQ(m_pGuard->m_iAuxiliary2, 3);
  Game()->m_iGameState = state;
  // The scores added below count only in play, so the state the map came with is checked before
  // relying on it.
  ASSERT_TRUE(state == 1 || state == 2) << state;
  ToClient();

  // The score was left at 3, so adding 4 gives 7. The message checked below carries that new
  // total, not the 4.
  ASSERT_TRUE(Run("a = Rpg.AddScore(guard, 4) b = Rpg.GetScore(guard)"));
  EXPECT_EQ(Global("a") + Global("b"), "true7");
  NetMsgCharacterValue_t score;
  ASSERT_TRUE(Unpack(ToClient(), NET_MSG_CHARACTER_SCORE, &score));
  EXPECT_EQ(score.m_iCharacter, Id(m_pGuard));
  EXPECT_EQ(score.m_iValue, 7);

  // Makes hero the parent by the id alone. The 10 points then go to hero, and the guard keeps its
  // 7.
  m_pGuard->m_uSummoner = m_pHero->GetNetworkId();
  ASSERT_TRUE(Run("Rpg.AddScore(guard, 10)"));
  EXPECT_EQ(m_pGuard->m_iAuxiliary2, 7);
  EXPECT_EQ(m_pHero->m_iAuxiliary2, 10) << "the parent scores";
  m_pGuard->m_uSummoner = 0xFFFFFFFFu;

  // The failure value differs by word: GetScore answers 0 where the others answer false. It also
  // refuses a second argument.
  const struct {
    const char* m_pszCall;
    const char* m_pszResult;
    const char* m_pszSaid;
  } errors[] = {
      {"Rpg.AddScore(ghost, 1)", "false", "Lua Error: ServerScriptSystem_c::AddScore error"},
      {"Rpg.AddScore(guard, 0/0)", "false", "Lua Error: ServerScriptSystem_c::AddScore error"},
      {"Rpg.GetScore(guard, 1)", "0", "Lua Error: ServerScriptSystem_c::GetScore error"},
      {"Rpg.SetScore(nobody, 1)", "false", "Lua Error: ServerScriptSystem_c::SetScore error"},
      {"Rpg.AddScoreToTeam(guard)", "false", "Lua Error: ServerScriptSystem_c::AddScoreToTeam error"},
  };
  for (const auto& c : errors)
    EXPECT_EQ(CallTwice(c.m_pszCall, c.m_pszResult).back(), c.m_pszSaid) << c.m_pszCall;
}

TEST_F(RpgPartyWordsTest, TwoCharactersOfTeamOneShareItsGroupAndItsScore) {
  // A character with no team yet reads as team 2, but with an error line; once the team is set the
  // same word logs nothing.
  EXPECT_EQ(CallTwice("Rpg.GetCharacterTeam(guard)", "2").back(),
            "Lua Error: ServerScriptSystem_c::GetCharacterTeam error");
  // A negative entry means that team 1 has no group yet. If it has one, the check below wants it
  // reused and not replaced.
  const int32_t before = Game()->m_aiTeamEntries[1];
  // The team number is cut to a whole number, so 1.5 and 1 put both characters in team 1.
  ASSERT_TRUE(
      Run("a = Rpg.SetCharacterTeam(guard, 1.5) b = Rpg.SetCharacterTeam(ann, 1) "
          "c = Rpg.GetCharacterTeam(guard) d = Rpg.GetCharacterTeam(ann)"));
  EXPECT_EQ(Global("a") + Global("b") + Global("c") + Global("d"), "truetrue11");
  EXPECT_GE(Game()->m_aiTeamEntries[1], 0);
  if (before >= 0) {
    EXPECT_EQ(Game()->m_aiTeamEntries[1], before);
  }
  EXPECT_EQ(m_pGuard->GetTeamEntry(), m_pAnn->GetTeamEntry());
  EXPECT_EQ(Game()->m_TeamPool.Get(m_pGuard->GetTeamEntry())->m_iMembers, 2);
  // Once in team 1 the guard cannot be moved to team 2, and the line after this shows it still in
  // team 1.
  EXPECT_EQ(CallTwice("Rpg.SetCharacterTeam(guard, 2)", "false").back(),
            "Lua Error: ServerScriptSystem_c::SetCharacterTeam error");
  EXPECT_EQ(CallTwice("Rpg.GetCharacterTeam(guard)", "1").size(), 0u);
  // Clears what joining the team sent, so the score message below comes from AddScoreToTeam.
  ToClient();
  ASSERT_TRUE(Run("r = Rpg.AddScoreToTeam(guard, 6)"));
  EXPECT_EQ(Global("r"), "true");
  NetMsgTeamScore_t team;
  ASSERT_TRUE(Unpack(ToClient(), NET_MSG_TEAM_SCORE, &team));
  EXPECT_EQ(team.m_iTeam, 1);
  EXPECT_EQ(team.m_uScore, 6u);
  EXPECT_EQ(Game()->m_TeamPool.Get(m_pGuard->GetTeamEntry())->m_iValue, 6);
}

TEST_F(RpgPartyWordsTest, AHeroJoinsWithItsMoneyAndOtherClassesAreRefused) {
  m_pGuard->m_iMoney = 9;
  // select('#', ...) counts the returned values, which tells a word that returns nothing from one
  // that returns nil or false.
  ASSERT_TRUE(Run("n = select('#', Rpg.CharacterPartyAdd(guard))"));
  EXPECT_EQ(Global("n"), "0") << "a class 7 character yields nothing";
  EXPECT_EQ(Said(),
            (std::vector<std::string>{"Lua CharacterPartyAdd: can't add non-HERO character to party"}));
  EXPECT_FALSE(m_pGuard->IsPartyCharacter());

  // The purse is read beforehand, because ann's 40 is added to whatever hero already carries.
  const int32_t purse = m_pHero->m_iMoney;
  m_pAnn->m_iMoney = 40;
  const int32_t owned = Game()->GetGameClient().m_OwnedIds.Count();
  ASSERT_TRUE(Run(
      "r = Rpg.CharacterPartyAdd(ann) s = Rpg.CharacterIsInParty(ann) t = Rpg.CharacterIsInParty(guard)"));
  EXPECT_EQ(Global("r") + Global("s") + Global("t"), "truetruefalse");
  EXPECT_TRUE(m_pAnn->IsPartyCharacter());
  // Naming the base class calls its GetMoney directly and passes by any override, so this is ann's
  // own purse, emptied by joining.
  EXPECT_EQ(m_pAnn->rpgCharacterInfo_c::GetMoney(), 0);
  EXPECT_EQ(m_pHero->m_iMoney, purse + 40) << "moved to the player's character";
  EXPECT_EQ(Game()->GetGameClient().m_OwnedIds.Count(), owned + 1);
  EXPECT_EQ(m_pAnn->GetTeamEntry(), m_pHero->GetTeamEntry());
  NetMsgCharacter_t add;
  ASSERT_TRUE(Unpack(ToClient(), NET_MSG_CHARACTER_PARTY_ADD, &add));
  EXPECT_EQ(add.m_iCharacter, Id(m_pAnn));

  ASSERT_TRUE(Run("r = Rpg.CharacterPartyAdd(ann)"));
  EXPECT_EQ(Global("r"), "false");
  EXPECT_EQ(Said(), (std::vector<std::string>{"Lua CharacterPartyAdd: character already in party"}));
  EXPECT_EQ(CallTwice("Rpg.CharacterPartyAdd(ghost)", "false").back(),
            "Lua Error: ServerScriptSystem_c::CharacterPartyAdd error");
}

TEST_F(RpgPartyWordsTest, WithoutThePlayersCharacterOrAWorldNothingChanges) {
  m_pAnn->m_iMoney = 40;
  const int32_t owned = Game()->GetGameClient().m_OwnedIds.Count();
  // With hero no longer filed by name, the word cannot find the player's character and must
  // refuse. The checks below show that it does so before moving money or owned ids.
  Game()->UnfileNamedCharacter(m_pHero);
  ASSERT_TRUE(Run("r = Rpg.CharacterPartyAdd(ann)"));
  EXPECT_EQ(Global("r"), "false");
  EXPECT_EQ(Said().back(), "Lua Error: ServerScriptSystem_c::CharacterPartyAdd error");
  EXPECT_FALSE(m_pAnn->IsPartyCharacter());
  EXPECT_EQ(m_pAnn->m_iMoney, 40);
  EXPECT_EQ(Game()->GetGameClient().m_OwnedIds.Count(), owned);
}

TEST_F(RpgPartyWordsTest, ThePartyIsCountedDrawnFromListedAndLeft) {
  const int32_t owned = Game()->GetGameClient().m_OwnedIds.Count();
  ASSERT_EQ(owned, 1) << "a party of one";
  for (int i = 0; i < 4; ++i) {
    ASSERT_TRUE(Run("r = Rpg.PartyRandomPlayer()"));
    EXPECT_EQ(Global("r"), "character");
  }
  // In a party of one each draw must give hero, whatever the seed.
  ASSERT_TRUE(Run("p = Rpg.PartyRandomPlayer() same = p == hero"));
  EXPECT_EQ(Global("same"), "true");
  m_pHero->m_bDugIn = 1;
  // The joined result reads as one in the party, one dug in, no returned values and an empty list.
  // PartyGetPlayersList delivers through the global idlist, not through its return.
  ASSERT_TRUE(
      Run("a = Rpg.PartyQuantity() b = Rpg.DiggedQuantity() n = select('#', Rpg.PartyGetPlayersList()) c = "
          "idlist.n"));
  EXPECT_EQ(Global("a") + Global("b") + Global("n") + Global("c"), "1100") << "the dug-in are not listed";
  m_pHero->m_bDugIn = 0;
  ASSERT_TRUE(Run("Rpg.PartyGetPlayersList() c = idlist.n d = idlist[1] == hero"));
  EXPECT_EQ(Global("c") + Global("d"), "1true");

  // Taken out of the party, the character stays in the game; removed, it leaves it.
  SetCharacter("member", Make("member", true));
  // Two different reasons end in the same args error: the guard exists but is no member, while
  // nobody has no character at all.
  ASSERT_TRUE(Run("a = Rpg.CharacterPartyDel(guard) b = Rpg.CharacterPartyDel(nobody)"));
  EXPECT_EQ(Global("a") + Global("b"), "falsefalse");
  EXPECT_EQ(Said(), (std::vector<std::string>{"Lua CharacterPartyDel: character isn't in party",
                                              "Lua Error: Lua CharacterPartyDel: args error",
                                              "Lua CharacterPartyDel: failed to remove character",
                                              "Lua Error: Lua CharacterPartyDel: args error"}));
  // Unlike CharacterPartyDel, this word returns no value for a character outside the party and
  // logs only the reason.
  ASSERT_TRUE(Run("n = select('#', Rpg.CharacterPartyRemove(guard)) r = Rpg.CharacterPartyRemove(member)"));
  EXPECT_EQ(Global("n") + Global("r"), "0true");
  EXPECT_EQ(Said(), (std::vector<std::string>{"Lua CharacterPartyRemove: character isn't in party"}));
  EXPECT_EQ(Game()->GetGameClient().m_OwnedIds.Count(), owned);

  // An empty party: each reading word logs it and yields nothing.
  GrowArray_T<uint32_t, 8>& ids = Game()->GetGameClient().m_OwnedIds;
  // The one id is kept and pushed back before the checks, so a failed check cannot leave the party
  // empty for TearDown.
  const uint32_t kept = ids[0];
  ids.Resize(0);
  ASSERT_TRUE(
      Run("n = select('#', Rpg.PartyQuantity()) + select('#', Rpg.DiggedQuantity()) + "
          "select('#', Rpg.PartyRandomPlayer()) + select('#', Rpg.PartyGetPlayersList())"));
  ids.Push(kept);
  EXPECT_EQ(Global("n"), "0");
  EXPECT_EQ(Said(),
            (std::vector<std::string>{
                "Lua PartyQuantity: there is no party", "Lua DiggedQuantity: there is no party",
                "Lua PartyRandomPlayer: there is no party", "Lua PartyGetPlayersList: there is no party"}));
}

TEST_F(RpgPartyWordsTest, ThePartyIsUnderThreatFromALivingEnemyInTheRadius) {
  m_pHero->SetAlignment(RPG_ALIGNMENT_GOOD);
  m_pGuard->SetAlignment(RPG_ALIGNMENT_EVIL);
  const D3DXVECTOR4 at = m_pHero->GetPosition();
  // Four units away along x: inside the radius of 10, outside the radius of 2.
  m_pGuard->SetPosition(D3DXVECTOR4(at.x + 4.0f, at.y, at.z, 1.0f));
  m_pWorld->UpdatePlacement(m_pGuard);
  m_pWorld->UpdatePlacement(m_pHero);
  // A missing radius or one that is not a number gives false without a log line, unlike the
  // reported argument errors of many other words.
  const struct {
    const char* m_pszCall;
    const char* m_pszResult;
  } cases[] = {{"Rpg.PartyUnderThreat(10)", "true"},
               {"Rpg.PartyUnderThreat(2)", "false"},
               {"Rpg.PartyUnderThreat()", "false"},
               {"Rpg.PartyUnderThreat(0/0)", "false"}};
  for (const auto& c : cases) EXPECT_TRUE(CallTwice(c.m_pszCall, c.m_pszResult).empty()) << c.m_pszCall;
  m_pGuard->SetHealthValue(0.0f);
  EXPECT_TRUE(CallTwice("Rpg.PartyUnderThreat(10)", "false").empty()) << "the dead threaten nobody";
  // Brought back to life so that the enemy would count again; the last false can then only come
  // from the missing current player.
  m_pGuard->SetHealthValue(10.0f);
  m_pScripts->SetCurrentPlayer(-1);
  EXPECT_TRUE(CallTwice("Rpg.PartyUnderThreat(10)", "false").empty()) << "no current player";
}
}  // namespace
