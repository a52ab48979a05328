// ServerExperienceTest.cpp -- a server character's kill experience (the level difference, the
// party in range, the map's party size, the default level table), its team slots and what the
// clients hear of teams, alignment and scary points.
#include <algorithm>
#include <string>

#include "core/FileSystem.h"
#include "core/FileTable.h"
#include "net/GameNetCharacterMessages.h"
#include "net/GameNetClientStateMessages.h"
#include "net/MapInfoTable.h"
#include "rpg/RpgExpTables.h"
#include "rpg/rpgCharacter.h"
#include "rpg/rpgCharacterSpawn.h"
#include "rpg/rpgCharacterTable.h"
#include "tests/TestSupport.h"
#include "tests/net/GameServerTestSupport.h"

namespace {
// The wolf is worth 1000 at any level, the rat nothing, the giant more than an int32_t holds.
constexpr char kCharacters[] =
    "@head;Class;Level;Alignment;Experience1;Experience99\n"
    "hero_ann;HERO;1;GOOD;0;0\n"
    "wolf;ANIMAL;10;EVIL;1000;1000\n"
    "rat;ANIMAL;1;EVIL;0;0\n"
    "giant;ANIMAL;1;EVIL;3000000000;3000000000\n";

// Runs the kill experience, team and scary point rules against a started game with a generated
// map. The static experience functions can be called on characters built in the test, while
// AwardKillExperience(), SetTeam() and the like need spawned characters and the hero of the
// client's party. Messages are checked by draining ToClient() before the step under test and
// reading it after.
class ServerExperienceTest : public GameServerTest {
 protected:
  void SetUp() override {
    GameServerTest::SetUp();
    // sizeof counts the literal's terminating zero, which is no part of the table, hence the one
    // less.
    ASSERT_TRUE(RpgCharacterTableLoadMemory(kCharacters, sizeof(kCharacters) - 1));
    ASSERT_TRUE(StartGame());
    GenerateMap();
    // ToClient() hands over the pending packets and empties the queue, so this throws away what
    // the start and the map sent, and a test sees just its own messages.
    ToClient();
    Hero()->m_iAlignment = 0;  // good, an enemy of the evil wolf
  }
  // The map info table, the experience tables and the search path are loaded by single tests but
  // freed after each one. A default table left over from one test would change the base worth in
  // the next, which counts on finding none.
  void TearDown() override {
    MapInfoTableFree();
    RpgExpTablesFree();
    FileSystemClear();
    RpgCharacterTableFree();
    GameServerTest::TearDown();
  }
  // The cast is unchecked: it relies on StartGame() having put an rpgCharacter_c in the first
  // party place.
  static rpgCharacter_c* Hero() { return static_cast<rpgCharacter_c*>(Game()->GetGameClient().m_Party[0]); }
  static rpgCharacter_c* Spawn(const char* name,
                               const D3DXVECTOR4& at = D3DXVECTOR4(4.0f, 1.0f, 6.0f, 1.0f)) {
    return SpawnServerCharacter(Game(), 0, name, at, nullptr, false, 0.0f, kRpgTimerStopped);
  }
  // A character of the hero's client at the place.
  static rpgCharacter_c* Member(const D3DXVECTOR4& at) {
    // Spawning alone makes no party member. The owner, the party flag and the client's object list
    // are set together here, so the character points to the client and the client lists the
    // character.
    rpgCharacter_c* member = Spawn("hero_ann", at);
    member->m_iOwner = Hero()->m_iOwner;
    member->m_bPartyCharacter = 1;
    Game()->AppendClientObject(Hero()->m_iOwner, member->GetNetworkId());
    return member;
  }
};

// Whether the award lies within the tenth of variation around the amount.
bool Around(float award, float amount) {
  // The 1e-3f absorbs float rounding at the two ends. For an amount of 1000 the accepted awards
  // run from about 900 to 1100.
  return award >= amount * 0.9f - 1e-3f && award <= amount * 1.1f + 1e-3f;
}
}  // namespace

// Both characters are plain locals with made-up ids and are not spawned, so their records are
// assigned by hand. The factor depends on d, the victim's level minus the killer's: at 10 against
// 13, d is -3, the factor 0.25 and the award 250, give or take a tenth.
TEST_F(ServerExperienceTest, TheAwardFollowsTheLevelDifferenceTruncatedTowardZero) {
  rpgCharacter_c victim(900, "wolf"), killer(901, "hero_ann");
  victim.m_pCharacterRecord = CharacterTableFind("wolf");
  killer.m_pCharacterRecord = CharacterTableFind("hero_ann");
  const struct {
    float m_fVictim, m_fKiller;
    float m_fFactor;
  } cases[] = {
      {10.0f, 13.0f, 0.25f},  // d = -3
      {10.0f, 15.0f, 0.05f},  // d = -5
      {10.0f, 40.0f, 0.05f},  // d = -30, no lower than -5
      {10.0f, 11.0f, 0.75f},  // d = -1
      {15.0f, 10.0f, 1.0f},   // d = 5
      {25.0f, 10.0f, 0.5f},   // d = 15
      {35.0f, 10.0f, 0.75f},  // d = 25: more than 11..20 gives
      {10.9f, 10.0f, 1.0f},   // d = 0.9 counts as 0
      {10.0f, 10.9f, 1.0f},   // d = -0.9 too
  };
  // The bands of the factors do not overlap: 0.75 gives 675 to 825 and 1.0 gives 900 to 1100. A
  // wrong factor from this table can't slip through as variation.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.m_fVictim) + " killed by " + std::to_string(c.m_fKiller));
    // The level moves away from the record's 10 in several rows, yet the base stays 1000, because
    // no default table is loaded in this test.
    victim.m_fLevel = c.m_fVictim;
    killer.m_fLevel = c.m_fKiller;
    EXPECT_TRUE(Around(rpgCharacter_c::GetKillExperience(&victim, &killer), 1000.0f * c.m_fFactor));
  }
  // Never below 1, even for a victim worth nothing.
  rpgCharacter_c rat(902, "rat");
  // With equal levels the factor is 1 and the base is 0, so the product is 0 whatever the
  // variation. The lower bound then gives exactly 1, which is why this check can compare exactly
  // instead of using Around().
  rat.m_pCharacterRecord = CharacterTableFind("rat");
  rat.m_fLevel = 1.0f;
  killer.m_fLevel = 1.0f;
  EXPECT_EQ(rpgCharacter_c::GetKillExperience(&rat, &killer), 1.0f);
}

// The order of steps matters: the first two checks need the default table to be absent, and the
// file is added to the search path after them. The earlier miss must therefore not be remembered.
TEST_F(ServerExperienceTest, OffItsRecordsLevelAVictimIsWorthTheDefaultTablesEntry) {
  rpgCharacter_c victim(900, "wolf");
  victim.m_pCharacterRecord = CharacterTableFind("wolf");
  victim.m_fLevel = 10.0f;
  EXPECT_EQ(rpgCharacter_c::GetKillExperienceBase(&victim), 1000) << "its own level: the record's worth";
  victim.m_fLevel = 5.0f;
  EXPECT_EQ(rpgCharacter_c::GetKillExperienceBase(&victim), 1000)
      << "no \"defaulttable\": the record's worth";
  const std::string media = test::ScratchDir() + "/defaulttable";
  std::string rows = "@head,Exp\n";
  // One hundred rows, l0 to l99, each worth seven times its index, so a result names the row it
  // was read from: 28 can come from row 4 alone.
  for (int i = 0; i < 100; ++i) rows += "l" + std::to_string(i) + "," + std::to_string(i * 7) + "\n";
  ASSERT_TRUE(test::WriteFile(media + "/defaulttable.rpg", rows));
  ASSERT_TRUE(FileAddSearchPath(media.c_str(), false, false));
  // Level 5.7 is cut to 5 and reads row 4, worth 28. Level 100 reads the last row, 99, worth 693.
  // Level 150 would need row 149 and level 0 row -1; neither exists, so the record's 1000 is used.
  const struct {
    float m_fLevel;
    int32_t m_iBase;
  } cases[] = {
      {5.0f, 4 * 7},                     // entry level - 1
      {5.7f, 4 * 7},                     // truncated
      {100.0f, 99 * 7}, {150.0f, 1000},  // outside the table: the record's worth
      {0.0f, 1000},     {-3.0f, 1000},
  };
  for (const auto& c : cases) {
    victim.m_fLevel = c.m_fLevel;
    EXPECT_EQ(rpgCharacter_c::GetKillExperienceBase(&victim), c.m_iBase) << c.m_fLevel;
  }
}

TEST_F(ServerExperienceTest, EveryLivingMemberInRangeGetsTheWholeAward) {
  rpgCharacter_c* hero = Hero();
  // Member() copies this owner to the others, so an owner of -1 would leave all of them without a
  // client.
  ASSERT_GE(hero->m_iOwner, 0);
  const D3DXVECTOR4 at = hero->m_Position;
  // The two distances pin the edge of the range: 29.9 is inside, exactly 30 is outside. The dead
  // and the dug-in member stand on the hero's own place, so distance can't be what denies them the
  // award.
  rpgCharacter_c* near = Member(D3DXVECTOR4(at.x + 29.9f, at.y, at.z, 1.0f));
  rpgCharacter_c* far = Member(D3DXVECTOR4(at.x, at.y, at.z + 30.0f, 1.0f));
  rpgCharacter_c* dead = Member(at);
  dead->m_fHealth = 0.0f;
  rpgCharacter_c* out = Member(at);
  out->m_bDugIn = 1;
  rpgCharacter_c* wolf = Spawn("wolf");
  // Starting from zero makes the field afterwards equal to the award itself, which the text box is
  // compared with below.
  for (rpgCharacter_c* member : {hero, near, far, dead, out}) member->m_iExperience = 0;
  ToClient();
  rpgCharacter_c::AwardKillExperience(hero, wolf);
  EXPECT_GT(hero->m_iExperience, 0);
  // The amount varies at random, so equal totals also mean that it was rolled once and handed to
  // both, not rolled for each member.
  EXPECT_EQ(near->m_iExperience, hero->m_iExperience) << "the whole amount, not a share";
  for (rpgCharacter_c* member : {far, dead, out})
    EXPECT_EQ(member->m_iExperience, 0) << member->GetNetworkId();
  NetMsgShowTextbox_t text;
  // Reading the queue empties it, so the packets are kept for both the unpacking and the count of
  // boxes.
  const std::vector<Bytes> packets = ToClient();
  ASSERT_TRUE(Unpack(packets, NET_MSG_SHOW_TEXTBOX, &text));
  EXPECT_EQ(text.m_iCharacter, static_cast<int32_t>(wolf->GetNetworkId())) << "shown over the victim";
  EXPECT_EQ(std::string(text.m_szText), std::to_string(hero->m_iExperience));
  EXPECT_STREQ(text.m_szFormatKey, "experience_text");
  EXPECT_EQ(text.m_iColour, 0xFFCD28);
  const std::vector<int> ids = MessageIds(packets);
  EXPECT_EQ(std::count(ids.begin(), ids.end(), NET_MSG_SHOW_TEXTBOX), 1) << "one box, over the victim";

  // No award for a friend, nor for a killer that is no player character.
  rpgCharacter_c* friendly = Spawn("hero_ann");
  // Three calls in a row must leave the total alone: a victim on the hero's side, a wolf as the
  // killer and no victim at all.
  const int32_t before = hero->m_iExperience;
  rpgCharacter_c::AwardKillExperience(hero, friendly);
  rpgCharacter_c::AwardKillExperience(wolf, hero);
  rpgCharacter_c::AwardKillExperience(hero, nullptr);
  EXPECT_EQ(hero->m_iExperience, before);
}

// The map asks for a party of three. The hero alone leaves two missing, which raises 1000 to 1300;
// with two members beside him nothing is missing. The bands, 1170 to 1430 and 900 to 1100, do not
// touch, so the two cases can't be confused.
TEST_F(ServerExperienceTest, AMapPartyLargerThanThePartyInRangeRaisesTheAward) {
  const char maps[] = "@head,map_party\nloc01,3\n";
  ASSERT_TRUE(MapInfoTableLoadMemory(maps, sizeof(maps) - 1));
  rpgCharacter_c* hero = Hero();
  rpgCharacter_c* wolf = Spawn("wolf");
  // Equal levels make the level factor 1, so the party size is left as the one thing that changes
  // the amount.
  wolf->m_fLevel = hero->m_fLevel;
  EXPECT_TRUE(Around(rpgCharacter_c::GetKillExperience(wolf, hero), 1300.0f)) << "alone: two missing";
  Member(hero->m_Position);
  Member(hero->m_Position);
  EXPECT_TRUE(Around(rpgCharacter_c::GetKillExperience(wolf, hero), 1000.0f)) << "three: none missing";
}

// The giant's 3000000000 grows to 3900000000 for the two missing members, and even the lowest
// variation leaves about 3510000000. Every roll is thus above the int32_t limit and the expected
// text is fixed.
TEST_F(ServerExperienceTest, AnAwardPastTheRangeOfAnInt32IsClampedBeforeItIsCut) {
  const char maps[] = "@head,map_party\nloc01,3\n";
  ASSERT_TRUE(MapInfoTableLoadMemory(maps, sizeof(maps) - 1));
  rpgCharacter_c* hero = Hero();
  hero->m_iExperience = 0;
  rpgCharacter_c* giant = Spawn("giant");
  giant->m_fLevel = hero->m_fLevel = 1.0f;
  ToClient();
  rpgCharacter_c::AwardKillExperience(hero, giant);
  NetMsgShowTextbox_t text;
  ASSERT_TRUE(Unpack(ToClient(), NET_MSG_SHOW_TEXTBOX, &text));
  // Converting a float beyond the int32_t range is undefined in C++, so the limit has to be
  // applied first. A float can't hold 2147483647 either, its nearest value being 2147483648, so
  // the exact digits matter here.
  EXPECT_STREQ(text.m_szText, "2147483647");
  // The total started at 0, so adding the largest int32_t still fits; a wrapped sum would show up
  // as a negative number.
  EXPECT_GT(hero->m_iExperience, 0);
}

// A team's pool entry lives as long as it has members: the first join takes it, a change of team
// lowers the old count, and the last one leaving frees it. The member count of team 5 goes 1, 2, 1
// and then the slot is free.
TEST_F(ServerExperienceTest, ATeamIsJoinedOnceItsSlotFreedByTheLastAndBadTeamsRefused) {
  rpgCharacter_c* wolf = Spawn("wolf");
  rpgCharacter_c* rat = Spawn("rat");
  ToClient();
  EXPECT_TRUE(wolf->SetTeam(5));
  // Joining the team one is already in succeeds without a second message and without counting the
  // member twice.
  EXPECT_TRUE(wolf->SetTeam(5));
  std::vector<Bytes> packets = ToClient();
  EXPECT_EQ(MessageIds(packets), std::vector<int>{NET_MSG_CHARACTER_GROUP}) << "one message for two joins";
  NetMsgCharacterValue_t group;
  ASSERT_TRUE(Unpack(packets, NET_MSG_CHARACTER_GROUP, &group));
  EXPECT_EQ(group.m_iCharacter, static_cast<int32_t>(wolf->GetNetworkId()));
  EXPECT_EQ(group.m_iValue, 5);
  ASSERT_NE(Game()->m_TeamPool.Get(5), nullptr);
  EXPECT_EQ(Game()->m_TeamPool.Get(5)->m_iMembers, 1);
  EXPECT_TRUE(rat->SetTeam(5));
  EXPECT_EQ(Game()->m_TeamPool.Get(5)->m_iMembers, 2);
  // Moving to team 7 leaves team 5 in the same call, so no SetTeam(-1) is needed in between.
  EXPECT_TRUE(wolf->SetTeam(7));
  EXPECT_EQ(Game()->m_TeamPool.Get(5)->m_iMembers, 1);
  EXPECT_TRUE(rat->SetTeam(-1));
  EXPECT_EQ(rat->GetTeamEntry(), -1);
  EXPECT_FALSE(Game()->m_TeamPool.IndexPoolIsUsed(5)) << "the last member left";
  ToClient();
  // -1 is the valid way to leave a team, so -2 is the first bad value below; 64 and INT32_MAX are
  // refused above. A refusal keeps the present team and sends nothing.
  for (const int32_t team : {-2, 64, INT32_MAX}) EXPECT_FALSE(wolf->SetTeam(team)) << team;
  EXPECT_EQ(wolf->GetTeamEntry(), 7);
  EXPECT_TRUE(ToClient().empty());
  // A dead character that is no player leaves its team.
  wolf->m_iLastAttacker = -1;
  wolf->m_fHealth = 0.0f;
  wolf->Die();
  EXPECT_EQ(wolf->GetTeamEntry(), -1);
  EXPECT_FALSE(Game()->m_TeamPool.IndexPoolIsUsed(7));
}

TEST_F(ServerExperienceTest, TheClientsHearOfAlignmentAndOfTheScaryPointsAdded) {
  rpgCharacter_c* wolf = Spawn("wolf");
  ToClient();
  wolf->SetAlignment(0);
  NetMsgCharacterValue_t alignment;
  ASSERT_TRUE(Unpack(ToClient(), NET_MSG_CHARACTER_ALIGNMENT, &alignment));
  EXPECT_EQ(alignment.m_iValue, 0);
  EXPECT_EQ(wolf->m_iAlignment, 0);
  wolf->m_fScaryPoints = 0.0f;
  wolf->AddScaryPoints(3.0f);
  // Drops the message for the 3 points added, so the one read next belongs to the -5.
  ToClient();
  wolf->AddScaryPoints(-5.0f);
  NetMsgCharacterFloat_t scary;
  ASSERT_TRUE(Unpack(ToClient(), NET_MSG_CHARACTER_SCARYPOINTS, &scary));
  // The message carries the raw change while the server keeps the bounded sum: 3 - 5 is -2, stored
  // as 0 but told as -5.
  EXPECT_EQ(scary.m_fValue, -5.0f) << "the amount added";
  EXPECT_EQ(wolf->m_fScaryPoints, 0.0f) << "never below 0";
}
