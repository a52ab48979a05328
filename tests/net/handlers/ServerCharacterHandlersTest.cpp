// ServerCharacterHandlersTest.cpp -- the game server's handlers of the client's character and
// order requests over the in-process link: each refusal one log line that changes nothing, a
// client acting only for its own characters, the map characters of a generating creator, the
// click road, digging, the brains buffer and the requests on owned characters.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/CallbackLists.h"
#include "net/GameNetCharacterMessages.h"
#include "net/GameNetClientStateMessages.h"
#include "net/GameNetOrderMessages.h"
#include "net/GameNetWorldObjectMessages.h"
#include "net/ReplicateBrains.h"
#include "net/ServerReplicate.h"
#include "rpg/rpgCharacter.h"
#include "rpg/rpgCharacterTable.h"
#include "tests/net/GameServerTestSupport.h"

namespace {
// A trader, a hero of level 50 and a plain character.
constexpr char kCharacters[] =
    "@head;Class;level;StatPoints1;StatPoints99\n"
    "trader_jon;TRADER;5;0;0\n"
    "hero_ann;HERO;50;10;108\n"
    "wolf;INSECT;3;0;0\n";

// Fixture of these tests: it adds a three-record character table and a collector of engine
// warnings to the server fixture. A test usually drains old packets and lines, sends one request,
// then reads the answer from three places: the log lines, the packets to the client and the
// character objects themselves.
class ServerCharacterHandlersTest : public GameServerTest {
 protected:
  void SetUp() override {
    GameServerTest::SetUp();
    // The size leaves out the literal's closing zero, so the table reader gets only the text. The
    // rows become records 0 (trader_jon), 1 (hero_ann) and 2 (wolf), the numbers the requests
    // below use; 3 is the first one past the end.
    ASSERT_TRUE(RpgCharacterTableLoadMemory(kCharacters, sizeof(kCharacters) - 1));
    g_WarningCallbacks.Add(CollectWarning);
  }
  // Undoes SetUp in reverse order. The collector must come off the callback list here, or the next
  // test's SetUp would add it a second time and each warning would be counted twice.
  void TearDown() override {
    g_WarningCallbacks.Unregister(CollectWarning);
    RpgCharacterTableFree();
    GameServerTest::TearDown();
  }
  // The list is a function static because the callback is a plain function with no object to
  // reach. It therefore outlives a single test, and whoever reads it has to clear it first.
  static std::vector<std::string>& Warnings() {
    static std::vector<std::string> warnings;
    return warnings;
  }
  static void CollectWarning(const char* text) { Warnings().push_back(text); }
  // A game in play; the hero (id 0) is the client's, on world 0.
  void Play() {
    // StartGame alone leaves the client generating the map; GenerateMap brings it into play. The
    // packets and lines of that start are then drained, so that a test sees only what its own
    // requests cause.
    ASSERT_TRUE(StartGame());
    GenerateMap();
    ToClient();
    TakeLines();
    ASSERT_EQ(Hero()->GetWorld(), 0);
  }
  // Looks in the first party slot at every call, so it follows the party as it stands now. Once
  // the hero has left the party the slot is empty, and a test that still needs him must have kept
  // the pointer from before.
  static rpgCharacter_c* Hero() { return static_cast<rpgCharacter_c*>(Game()->GetGameClient().m_Party[0]); }
  // A character of the game that no client simulates.
  static rpgCharacter_c* Stranger(const char* name = "guard") {
    // The character goes into the game's own keeping through KeepCharacter, and the tests don't
    // delete it. Its id is read back with GetNetworkId afterwards instead of being assumed. A test
    // that wants the client to own it calls SetOwner(0) itself.
    auto* character = new rpgCharacter_c(0xFFFFFFFFu, name);
    character->SetWorld(0);
    Game()->KeepCharacter(character);
    return character;
  }
  // Sends one record and runs one server step of zero length, so the request has been handled when
  // this returns and no game time has passed. Replies then wait in ToClient and log lines in
  // TakeLines or Logged.
  template <typename R>
  void Request(const R& record) {
    Send(record);
    Step(0.0);
  }
};

// Runs a table of requests that must all fail, each built so that a single check is the one to
// refuse it. The state is compared once after the whole table, so a change made by any of the
// cases would show there.
TEST_F(ServerCharacterHandlersTest, EachRefusalIsOneLogLineAndChangesNothing) {
  Play();
  // A character that exists but isn't the client's brings out the "not owned" refusals, while id
  // 999, which no character has, brings out the "not found" ones.
  rpgCharacter_c* stranger = Stranger();
  const int32_t other = static_cast<int32_t>(stranger->GetNetworkId());
  const int32_t hero = 0;
  // One request and the text it must produce. The packet is stored as packed bytes because the
  // records have different types and couldn't share a table otherwise.
  struct Case_t {
    Bytes m_Packet;
    std::string m_pLine;
    bool m_bWarning = false;  // the engine's warning, not a log line
  };
  NetMsgCharacterValue_t align = {NET_MSG_CHARACTER_ALIGNMENT, other, 3};
  NetMsgCharacterValue_t alignMissing = {NET_MSG_CHARACTER_ALIGNMENT, 999, 3};
  NetMsgCharacter_t remove = {NET_MSG_CHARACTER_REMOVE, other};
  NetMsgCharacter_t timeout = {NET_MSG_CHARACTER_TIMEOUT, other};
  NetMsgCharacter_t dissolve = {NET_MSG_DISSOLVE, other};
  // The hero is the client's own, so ownership passes and only the value that is not finite is
  // left to refuse. The same holds for scaryNan and statNan.
  NetMsgCharacterTransparency_t fade = {NET_MSG_CHARACTER_SETTRANSPARENCY, hero, NAN, 1.0f};
  NetMsgCharacterFloat_t scary = {NET_MSG_CHARACTER_SCARYPOINTS, 999, 1.0f};
  NetMsgCharacterFloat_t scaryNan = {NET_MSG_CHARACTER_SCARYPOINTS, hero, INFINITY};
  NetMsgCharacterFloat_t scaryForeign = {NET_MSG_CHARACTER_SCARYPOINTS, other, 1.0f};
  NetMsgCharacter_t party = {NET_MSG_CHARACTER_PARTY_REMOVE, 999};
  NetMsgStatIncrease_t stat = {NET_MSG_STAT_INCREASE, 999, 1, 1.0f};
  NetMsgStatIncrease_t statNan = {NET_MSG_STAT_INCREASE, hero, 1, NAN};
  NetMsgCharacterValue_t strategy = {NET_MSG_AUTOASSIGN_STATS, other, 1};
  // Record 1 exists, so this request gets as far as the check that the client is generating, which
  // fails because the game is already in play.
  NetMsgCharacterCreateMap_t map = {NET_MSG_CHARACTER_CREATE_MAP, 5, 1, -1, ""};
  // Record 3 is one past the table. The client isn't generating here either, yet the table's
  // warning is expected, so the record is looked up before that check can turn the request away.
  NetMsgCharacterCreateMap_t mapNoRecord = {NET_MSG_CHARACTER_CREATE_MAP, 5, 3, -1, ""};
  NetMsgCharacterCreateGame_t game = {NET_MSG_CHARACTER_CREATE_GAME, hero, 7, -1, {}, 0, 0};
  // The last field asks for a transformation of the parent. Records -1 and 3 are the nearest
  // numbers outside the table's 0 to 2 on either side; if one got through, the hero himself would
  // be rewritten, which the name check at the end would catch.
  NetMsgCharacterCreateGame_t gameBefore = {NET_MSG_CHARACTER_CREATE_GAME, hero, -1, -1, {}, 0, 1};
  NetMsgCharacterCreateGame_t gamePast = {NET_MSG_CHARACTER_CREATE_GAME, hero, 3, -1, {}, 0, 1};
  // Record 2 is valid, so the position is what gets refused. One coordinate that is not a number
  // is enough.
  NetMsgCharacterCreateGame_t gameNan = {NET_MSG_CHARACTER_CREATE_GAME, hero, 2, -1, {NAN, 0.0f, 0.0f}, 0, 0};
  NetMsgCharacterCreateGame_t gameForeign = {NET_MSG_CHARACTER_CREATE_GAME, other, 2, -1, {}, 0, 0};
  NetMsgGeneratorCreateMap_t generator = {};
  generator.m_uId = NET_MSG_GENERATOR_CREATE_MAP;
  // The first id is the character that clicks, the second the one clicked. The three click cases
  // fail in turn on a missing clicker, a clicker that isn't the client's and a missing target.
  NetMsgObjectPair_t click = {NET_MSG_CHARACTER_CLICK, 999, hero};
  NetMsgObjectPair_t clickForeign = {NET_MSG_CHARACTER_CLICK, other, hero};
  NetMsgObjectPair_t clickNothing = {NET_MSG_CHARACTER_CLICK, hero, 999};
  // No brains buffer was published under this serial in the test, so the record points at nothing
  // the server may read.
  NetMsgBrains_t brains = {NET_MSG_BRAINS, 12345, 10};
  const Case_t cases[] = {
      {Pack(&align), "\tclient wants to change alignment of not owned character"},
      {Pack(&alignMissing), "\tno such character"},
      {Pack(&remove), "\tclient wants to remove not owned character"},
      {Pack(&timeout), "\tclient wants to remove not owned character"},
      {Pack(&dissolve), "\tclient wants to dissolve not owned character"},
      {Pack(&fade), "\ttransparency nan over 1.000000 seconds refused"},
      {Pack(&scary), "\tunknown character in add scarypoints request"},
      {Pack(&scaryNan), "\tscary points inf refused"},
      {Pack(&scaryForeign), "\tclient 0 wants to change not owned character " + std::to_string(other)},
      {Pack(&party), "\tNET_MSG_CHARACTER_PARTY_REMOVE: player not found"},
      {Pack(&stat), "\tnpc not found"},
      {Pack(&statNan), "\tstat 1 by nan refused"},
      {Pack(&strategy), "\tclient 0 wants to change not owned character " + std::to_string(other)},
      {Pack(&map), "\tclient hero id=0 wants to create map character but he isn't generating"},
      {Pack(&mapNoRecord), "NET_MSG_CHARACTER_CREATE_MAP: table record 3 isn't found", true},
      {Pack(&game), "NET_MSG_CHARACTER_CREATE_GAME: table record 7 isn't found", true},
      {Pack(&gameBefore), "NET_MSG_CHARACTER_CREATE_GAME: table record -1 isn't found", true},
      {Pack(&gamePast), "NET_MSG_CHARACTER_CREATE_GAME: table record 3 isn't found", true},
      {Pack(&gameNan), "\tposition nan 0.000000 0.000000 refused"},
      {Pack(&gameForeign),
       "\tclient 0 wants to create character for not owned character " + std::to_string(other)},
      {Pack(&generator), "\terror! client was not generating map!"},
      {Pack(&click), "\tclicker not found"},
      {Pack(&clickForeign), "\tclient 0 clicks with not owned character " + std::to_string(other)},
      {Pack(&clickNothing), "\tclicked-what not found"},
      {Pack(&brains), "\tBehavior replicate serial=12345 size=10 is not the client's"},
  };
  for (const Case_t& each : cases) {
    SCOPED_TRACE(each.m_pLine);
    // Lines and warnings left by the case before are dropped first; otherwise an earlier case with
    // the same text, as with remove and timeout, could satisfy this one.
    TakeLines();
    Warnings().clear();
    FromClient(each.m_Packet);
    Step(0.0);
    if (each.m_bWarning) {
      // Comparing the whole list also proves that the warning came exactly once.
      EXPECT_EQ(Warnings(), std::vector<std::string>{each.m_pLine});
    } else
      EXPECT_TRUE(Logged(each.m_pLine));
    EXPECT_TRUE(ToClient().empty());
    // A refused request is still a well-formed packet, so it must not count against the client as
    // a bad one.
    EXPECT_EQ(Game()->GetClientRecord().m_iBadPackets, 0);
  }
  EXPECT_EQ(stranger->m_iAlignment, 2);  // a new character's, neutral
  EXPECT_FALSE(stranger->m_bDeleted);
  EXPECT_EQ(Game()->FindCharacter(stranger->GetNetworkId()), stranger);
  EXPECT_EQ(Hero()->m_fScaryPoints, 0.0f);
  EXPECT_EQ(Hero()->m_aiStats[1], 1);
  EXPECT_EQ(Game()->GetGameClient().m_Party.Count(), 1);
  EXPECT_STREQ(Hero()->m_szName.Get(), "hero") << "no transformation into a record outside the table";
}

TEST_F(ServerCharacterHandlersTest, ASenderOutOfGameIsRefusedBeforeTheCharacterIsLookedUp) {
  ASSERT_TRUE(StartGame());  // generating, not yet in game
  TakeLines();
  // Id 999 doesn't exist, so the order of the checks is visible: if the character were looked up
  // first, the line would be "no such character" instead.
  NetMsgCharacterValue_t align = {NET_MSG_CHARACTER_ALIGNMENT, 999, 3};
  Request(align);
  EXPECT_TRUE(Logged("\tclient 0 (hero) isn't in game"));
  // Parent 0 and record 1 are both valid, which leaves the sender's state as the only reason to
  // refuse.
  NetMsgCharacterCreateGame_t game = {NET_MSG_CHARACTER_CREATE_GAME, 0, 1, -1, {}, 0, 0};
  Request(game);
  EXPECT_TRUE(Logged("\tclient 0 (hero) wants to create character but he isn't in game"));
}

TEST_F(ServerCharacterHandlersTest, OwnedCharactersTakeTheirRequestsAndTheWorldHearsOfThem) {
  Play();
  NetMsgCharacterValue_t align = {NET_MSG_CHARACTER_ALIGNMENT, 0, 3};
  Request(align);
  EXPECT_EQ(Hero()->m_iAlignment, 3);
  NetMsgCharacterFloat_t scary = {NET_MSG_CHARACTER_SCARYPOINTS, 0, 2.5f};
  Request(scary);
  EXPECT_EQ(Hero()->m_fScaryPoints, 2.5f);
  NetMsgCharacterSelection_t selection = {NET_MSG_CHARACTER_SELECTION, 0, NET_SELECTION_SELECTED};
  Request(selection);
  EXPECT_EQ(Hero()->m_uSelection, static_cast<uint32_t>(NET_SELECTION_SELECTED));

  // Experience: the line comes first; the gain shows over the character.
  Hero()->m_iExperienceBonus = 10;
  // The bonus is a percentage of the amount: 25 plus 10 percent is 27.5, kept as 28. The log line
  // names the 25 that was asked for, while the text over the character shows the 28 that was
  // gained.
  NetMsgCharacterValue_t experience = {NET_MSG_CHARACTER_EXP, 0, 25};
  Request(experience);
  EXPECT_TRUE(Logged("\tcharacter 0 received 25 experience"));
  EXPECT_EQ(Hero()->m_iExperience, 28);  // 27.5 rounded away from zero
  std::vector<Bytes> packets = ToClient();
  NetMsgShowTextbox_t text;
  ASSERT_TRUE(Unpack(packets, NET_MSG_SHOW_TEXTBOX, &text));
  EXPECT_STREQ(text.m_szText, "28");
  EXPECT_STREQ(text.m_szFormatKey, "experience_text");
  EXPECT_EQ(text.m_iColour, 0xFFCD28);
  // The line about received experience is written before the character is looked up, so even an
  // unknown id gets it, followed by the refusal.
  NetMsgCharacterValue_t missing = {NET_MSG_CHARACTER_EXP, 77, 25};
  Request(missing);
  const std::vector<std::string> lines = TakeLines();
  // Guards the index below: size() is unsigned, and with fewer than two lines the subtraction
  // would wrap around.
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2], "\tcharacter 77 received 25 experience");
  EXPECT_EQ(lines.back(), "\tno such character :(");

  // A stat raise and an assignment without free points each replicate the character, then the record.
  Hero()->m_iStatPoints = 1;
  NetMsgStatIncrease_t stat = {NET_MSG_STAT_INCREASE, 0, 2, 1.0f};
  Request(stat);
  EXPECT_EQ(Hero()->m_afAddedStats[rpgCharacter_c::AddedStatSlot(2)], 1.0f);
  EXPECT_EQ(Hero()->m_iStatPoints, 0);
  packets = ToClient();
  // Two packets but only one message id: a character replicate is a packet kind of its own and
  // MessageIds doesn't list it, so its first byte is checked separately.
  ASSERT_EQ(packets.size(), 2u);
  EXPECT_EQ(packets[0][0], NET_PACKET_CHARACTER_REPLICATE);
  EXPECT_EQ(MessageIds(packets), std::vector<int>{NET_MSG_STAT_INCREASE});
  // The hero has no free points left at this step, so the strategy is stored and nothing is spent,
  // but the client is still told.
  NetMsgCharacterValue_t strategy = {NET_MSG_AUTOASSIGN_STATS, 0, 3};
  Request(strategy);
  EXPECT_EQ(Hero()->m_iStatStrategy, 3);
  packets = ToClient();
  ASSERT_EQ(packets.size(), 2u);
  EXPECT_EQ(MessageIds(packets), std::vector<int>{NET_MSG_AUTOASSIGN_STATS});
  // Free points go 4 at a time by a spending strategy's row (1..4); the window's other
  // strategies (0 and up to 8) are kept and spend nothing; any other number is refused with its
  // line and leaves the strategy as it was.
  struct Strategy {
    // With 9 free points a spending strategy takes 4 twice and leaves 1, since the last point
    // doesn't fill another step. The others leave all 9.
    int32_t strategy;
    int32_t left;
    bool refused;
  } const strategies[] = {
      {1, 1, false}, {kRpgStatStrategies, 1, false},
      {0, 9, false}, {kRpgStatStrategies + 1, 9, false},
      {8, 9, false}, {9, 9, true},
      {-1, 9, true}, {1 << 30, 9, true},
  };
  for (const Strategy& s : strategies) {
    SCOPED_TRACE(s.strategy);
    // Every round starts from the same state: nothing added, 9 points and strategy 0. A refused
    // number must leave that 0 in place, so a strategy kept from an earlier round would spoil the
    // check.
    for (float& value : Hero()->m_afAddedStats) value = 0.0f;
    Hero()->m_iStatPoints = 9;
    Hero()->m_iStatStrategy = 0;
    TakeLines();
    Request(NetMsgCharacterValue_t{NET_MSG_AUTOASSIGN_STATS, 0, s.strategy});
    EXPECT_EQ(Hero()->m_iStatStrategy, s.refused ? 0 : s.strategy);
    EXPECT_EQ(Hero()->m_iStatPoints, s.left);
    // Points are neither lost nor made: what the stats gained together must equal what left the
    // pool, 9 - 1 = 8 for a spending strategy and 0 for the rest.
    float spent = 0.0f;
    for (const float added : Hero()->m_afAddedStats) spent += added;
    EXPECT_EQ(spent, static_cast<float>(9 - s.left));
    if (s.refused) {
      EXPECT_TRUE(Logged("\tstat strategy " + std::to_string(s.strategy) + " refused"));
      EXPECT_TRUE(ToClient().empty());
    } else {
      EXPECT_EQ(MessageIds(ToClient()), std::vector<int>{NET_MSG_AUTOASSIGN_STATS});
    }
  }
  Hero()->m_iStatPoints = 0;

  NetMsgCharacterTransparency_t fade = {NET_MSG_CHARACTER_SETTRANSPARENCY, 0, 0.5f, 1.0f};
  Request(fade);
  EXPECT_EQ(MessageIds(ToClient()), std::vector<int>{NET_MSG_CHARACTER_SETTRANSPARENCY});

  NetMsgCharacter_t party = {NET_MSG_CHARACTER_PARTY_REMOVE, 0};
  // Kept before the request, because Hero() reads the party slot that the request empties.
  rpgCharacter_c* hero = Hero();
  Request(party);
  EXPECT_EQ(Game()->GetGameClient().m_Party.Count(), 0);
  EXPECT_NE(std::find(Events().begin(), Events().end(), "dissmiss_event:-1"), Events().end());
  EXPECT_EQ(Game()->FindCharacter(0), hero);  // kept by the game server
}

TEST_F(ServerCharacterHandlersTest, AStatIsRaisedOnlyByTheFreePointsSpentOnIt) {
  Play();
  // The amount as sent is held against the free points first, then rounded to whole points, and
  // the rounded count is both added and paid. With 8 free, 2.5 becomes 3 and leaves 5. 8.4 is
  // refused although it would round to 8, and 0.4 is refused because it rounds to 0.
  struct Case_t {
    uint32_t stat;
    float amount;
    float gained;  // 0: refused
    int32_t left;
  } const cases[] = {
      {0, 8.0f, 8.0f, 0},      // every free point
      {5, 4.0f, 4.0f, 4},      // the last stat
      {2, 1.4f, 1.0f, 7},      // only the point taken is added
      {2, 2.5f, 3.0f, 5},      // half a point rounds away from zero
      {1, 9.0f, 0.0f, 8},      // more than is free
      {1, 8.4f, 0.0f, 8},      // a fraction more than is free
      {1, -4.0f, 0.0f, 8},     // a fall would give points back
      {1, 0.4f, 0.0f, 8},      // nothing taken
      {1, 0.0f, 0.0f, 8},      //
      {1, 3.0e9f, 0.0f, 8},    // beyond any count
      {1, INFINITY, 0.0f, 8},  //
      {1, NAN, 0.0f, 8},       //
  };
  for (const Case_t& c : cases) {
    SCOPED_TRACE(std::to_string(c.stat) + " by " + std::to_string(c.amount));
    for (float& value : Hero()->m_afAddedStats) value = 0.0f;
    Hero()->m_iStatPoints = 8;
    TakeLines();
    Request(NetMsgStatIncrease_t{NET_MSG_STAT_INCREASE, 0, c.stat, c.amount});
    EXPECT_EQ(Hero()->m_iStatPoints, c.left);
    // Every stat is looked at, not just the one asked for, so a point that landed in the wrong
    // slot would show up too.
    for (int32_t stat = 0; stat < kRpgStats; ++stat)
      EXPECT_EQ(Hero()->m_afAddedStats[rpgCharacter_c::AddedStatSlot(stat)],
                stat == static_cast<int32_t>(c.stat) ? c.gained : 0.0f)
          << "stat " << stat;
    const std::vector<int> told = MessageIds(ToClient());
    if (c.gained > 0.0f) {
      EXPECT_EQ(told, std::vector<int>{NET_MSG_STAT_INCREASE});
    } else {
      EXPECT_TRUE(told.empty());
      char line[64];
      // Builds the expected line with the same six decimals, so 8.4 is looked for as it prints
      // after being stored as a float.
      std::snprintf(line, sizeof(line), "\tstat %u by %f refused", c.stat, c.amount);
      EXPECT_TRUE(Logged(line)) << line;
    }
  }
}

TEST_F(ServerCharacterHandlersTest, ARemovedCharacterIsForgottenOnceAndTheSecondRequestFindsNothing) {
  Play();
  rpgCharacter_c* summoned = Stranger("imp");
  // Owner 0 is the client's index; without this the removal would be refused as that of a
  // character not its own.
  summoned->SetOwner(0);
  NetMsgCharacter_t remove = {NET_MSG_CHARACTER_REMOVE, static_cast<int32_t>(summoned->GetNetworkId())};
  Request(remove);
  // The object can still be read after the removal: it is marked deleted and can no longer be
  // found by its id, but it isn't freed within the step.
  EXPECT_TRUE(summoned->m_bDeleted);
  EXPECT_EQ(Game()->FindCharacter(summoned->GetNetworkId()), nullptr);
  EXPECT_EQ(MessageIds(ToClient()), std::vector<int>{NET_MSG_CHARACTER_REMOVE});
  TakeLines();
  // The id is already forgotten, so the same request now ends at the lookup and the client isn't
  // told a second time.
  Request(remove);
  EXPECT_TRUE(Logged("\tno such character"));
  EXPECT_TRUE(ToClient().empty());

  rpgCharacter_c* fading = Stranger("spirit");
  fading->SetOwner(0);
  NetMsgCharacter_t timeout = {NET_MSG_CHARACTER_TIMEOUT, static_cast<int32_t>(fading->GetNetworkId())};
  Request(timeout);
  // The event's name is made from the character's name and "_del", so scripts can tell whose time
  // ran out.
  EXPECT_NE(std::find(Events().begin(), Events().end(), "spirit_del:-1"), Events().end());
  EXPECT_EQ(MessageIds(ToClient()), std::vector<int>{NET_MSG_CHARACTER_TIMEOUT});
  EXPECT_EQ(Game()->FindCharacter(fading->GetNetworkId()), nullptr);
}

TEST_F(ServerCharacterHandlersTest, TheGeneratingCreatorMakesMapCharactersAndHeroesGetTheirPoints) {
  // Play isn't used here, as GenerateMap would end the generating state that map characters need.
  ASSERT_TRUE(StartGame());
  ToClient();
  TakeLines();
  // The next free id is read before the request, since the new character gets it; the ones made
  // after it are expected at next + 1 and next + 2.
  const uint32_t next = Game()->m_Characters.m_uNextId;
  // Record 1 is the table's hero row. Its free points lie on a straight line between the two
  // columns: 10 + (50 - 1) * (108 - 10) / (99 - 1) = 10 + 49 = 59.
  NetMsgCharacterCreateMap_t hero = {NET_MSG_CHARACTER_CREATE_MAP, 40, 1, -1, "healing_potion 2"};
  Request(hero);
  // The cast gives null both when nothing has this id and when the object found isn't a character,
  // so the assertion below covers both.
  auto* made = dynamic_cast<rpgCharacter_c*>(Game()->FindCharacter(next));
  ASSERT_NE(made, nullptr);
  EXPECT_STREQ(made->m_szName.Get(), "hero_ann");
  EXPECT_FALSE(made->IsPartyCharacter());
  // Level 50 of 1..99 onto 10..108 is 59 free points; a hero's characteristics follow them.
  EXPECT_EQ(made->m_iStatPoints, 59);
  EXPECT_EQ(made->m_iRecalculations, 2) << "its making's and its replicate's";
  // The items the level script gave it go to the inventory with its record's.
  EXPECT_STREQ(made->m_szLastItemText.Get(), "healing_potion 2");
  EXPECT_TRUE(Logged("\tobject creation: hero_ann, id=" + std::to_string(next)));
  std::vector<Bytes> packets = ToClient();
  NetMsgCharacterDivide_t divide;
  ASSERT_TRUE(Unpack(packets, NET_MSG_CHARACTER_DIVIDE, &divide));
  EXPECT_EQ(divide.m_iCharacter, static_cast<int32_t>(next));
  // While the map is being generated, the client is told that the character it asked for is owned
  // elsewhere.
  EXPECT_EQ(divide.m_bOwnedElsewhere, 1);
  EXPECT_EQ(packets.back()[0], NET_PACKET_CHARACTER_REPLICATE);

  // The wolf's two point columns are 0, so it gets no free points, and it goes without the extra
  // recalculation that a hero has for spending them.
  NetMsgCharacterCreateMap_t wolf = {NET_MSG_CHARACTER_CREATE_MAP, 41, 2, -1, ""};
  Request(wolf);
  EXPECT_EQ(static_cast<rpgCharacter_c*>(Game()->FindCharacter(next + 1))->m_iStatPoints, 0);
  EXPECT_EQ(static_cast<rpgCharacter_c*>(Game()->FindCharacter(next + 1))->m_iRecalculations, 1)
      << "its replicate's only";

  // A generator passes its checks; a world that is not the game's own holds none (the generators'
  // own tests make them in the game's worlds).
  NetMsgGeneratorCreateMap_t generator = {};
  generator.m_uId = NET_MSG_GENERATOR_CREATE_MAP;
  generator.m_bUseZone = 1;
  generator.m_iRecordCount = 1;
  Request(generator);
  EXPECT_TRUE(Logged("\tgenerator without a server world refused"));
  // The generator still has no world, yet the line is now about the value, so the numbers are
  // checked before the world is looked for.
  generator.m_afAreaMax[1] = INFINITY;
  Request(generator);
  EXPECT_TRUE(Logged("\tgenerator with a value that is not finite refused"));

  // A generating client that is not the map's creator makes nothing.
  Game()->GetWorld(0)->m_iCreator = -1;
  Request(wolf);
  EXPECT_TRUE(Logged("\tclient hero id=0 wants to create map character but he isn't map creator"));
  EXPECT_EQ(Game()->FindCharacter(next + 2), nullptr);
  // This generator still carries the infinite area, but the creator's line is the one expected:
  // who is asking is checked before what was sent.
  Request(generator);
  EXPECT_TRUE(Logged("\terror! client isn't map creator!"));
}

TEST_F(ServerCharacterHandlersTest, AGameCharacterIsSummonedByItsParentOrTransformsIt) {
  Play();
  const uint32_t next = Game()->m_Characters.m_uNextId;
  // Parent 0, record 2, a position with three different coordinates so that a mix-up would show,
  // and no transformation.
  NetMsgCharacterCreateGame_t summon = {NET_MSG_CHARACTER_CREATE_GAME, 0, 2, -1, {1.0f, 2.0f, 3.0f}, 9, 0};
  // Set to something other than a new character's 2, so that the 4 found on the wolf can only have
  // come from its parent.
  Hero()->m_iAlignment = 4;
  Request(summon);
  auto* wolf = dynamic_cast<rpgCharacter_c*>(Game()->FindCharacter(next));
  ASSERT_NE(wolf, nullptr);
  EXPECT_EQ(wolf->m_uSummoner, 0u);
  EXPECT_EQ(Hero()->m_iSummoned, 1);
  EXPECT_EQ(wolf->m_iAlignment, 4);
  EXPECT_EQ(wolf->GetTeamEntry(), Hero()->GetTeamEntry());
  EXPECT_EQ(wolf->m_iRecord, 2);
  EXPECT_EQ(wolf->GetPosition().z, 3.0f);
  const std::vector<std::string> lines = TakeLines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "\tSpawning wolf (wolf) at 1.000000 2.000000 3.000000"),
            lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "\tparent character is hero=0"), lines.end());
  // The game server chose its owner: the client playing on the world, which is shown the summon by
  // its record and a full replicate.
  EXPECT_EQ(wolf->GetOwner(), 0);
  std::vector<Bytes> packets = ToClient();
  NetMsgCharacterCreate_t create;
  ASSERT_TRUE(Unpack(packets, NET_MSG_CHARACTER_CREATE, &create));
  EXPECT_EQ(create.m_iCharacter, static_cast<int32_t>(next));
  EXPECT_EQ(create.m_iParent, 0);
  EXPECT_EQ(create.m_iRecord, 2);
  // The opposite of a map character: the client owns this one and has to simulate it.
  EXPECT_EQ(create.m_bOwnedElsewhere, 0);
  EXPECT_EQ(create.m_bTransform, 0);
  EXPECT_EQ(create.m_afPosition[1], 2.0f);
  // A replicate has no message id to unpack, so it is found by the packet's first byte.
  EXPECT_NE(std::find_if(packets.begin(), packets.end(),
                         [](const Bytes& packet) { return packet[0] == NET_PACKET_CHARACTER_REPLICATE; }),
            packets.end());

  // The parent itself turns into the record: same id, owner and party; the client is shown it as
  // the one that takes the id's place and restarts its brain.
  NetMsgCharacterCreateGame_t transform = {NET_MSG_CHARACTER_CREATE_GAME, 0, 0, -1, {5.0f, 0.0f, 0.0f}, 0, 1};
  Request(transform);
  EXPECT_TRUE(Logged("\tcharacter creation: trader_jon, id=0"));
  EXPECT_STREQ(Hero()->m_szName.Get(), "trader_jon");
  EXPECT_EQ(Hero()->m_iRecord, 0);
  EXPECT_EQ(Hero()->m_iClass, 10);
  EXPECT_EQ(Hero()->GetPosition().x, 5.0f);
  EXPECT_EQ(Hero()->GetOwner(), 0);
  EXPECT_TRUE(Hero()->IsPartyCharacter());
  EXPECT_EQ(Game()->FindCharacter(0), Hero());
  // The transformation reuses the parent's id and makes no second character, so the next free id
  // must still be unused.
  EXPECT_EQ(Game()->FindCharacter(next + 1), nullptr);
  packets = ToClient();
  ASSERT_TRUE(Unpack(packets, NET_MSG_CHARACTER_CREATE, &create));
  EXPECT_EQ(create.m_iCharacter, 0);
  EXPECT_EQ(create.m_iRecord, 0);
  EXPECT_EQ(create.m_bTransform, 1);
  EXPECT_EQ(create.m_bPartyMember, 1);
  EXPECT_EQ(create.m_afPosition[0], 5.0f);
  NetMsgObject_t activate;
  ASSERT_TRUE(Unpack(packets, NET_MSG_CHARACTER_BRAIN_ACTIVATE, &activate));
  EXPECT_EQ(activate.m_iObject, 0);
}

TEST_F(ServerCharacterHandlersTest, TheClickRoadApprovesToTheOwnerFiresTheEventAndEchoes) {
  ASSERT_TRUE(StartGame());
  // The hero is put on the world by hand because the test first needs the generating state, which
  // Play would have left behind.
  Hero()->SetWorld(0);
  ToClient();
  TakeLines();
  rpgCharacter_c* guard = Stranger();
  // The class chosen here returns below as bit 1 << 2 of the hero's seen kinds and as the 2 in the
  // message about the sight.
  guard->m_iClass = 2;
  const int32_t id = static_cast<int32_t>(guard->GetNetworkId());
  // While the world is generated a click fires nothing.
  NetMsgObjectPair_t click = {NET_MSG_CHARACTER_CLICK, 0, id};
  Request(click);
  EXPECT_TRUE(Logged("\tserver isn't in game, click ignored"));
  GenerateMap();
  ToClient();
  // Events from the generation are dropped, because the click is later compared with the whole
  // list.
  Events().clear();

  // A click takes two steps: the client asks, the server approves to the owner with the same pair
  // of ids, and only the click sent after that fires the event.
  NetMsgObjectPair_t request = {NET_MSG_CHARACTER_CLICK_REQUEST, 0, id};
  Request(request);
  std::vector<Bytes> packets = ToClient();
  NetMsgObjectPair_t approve;
  ASSERT_TRUE(Unpack(packets, NET_MSG_CHARACTER_CLICK_APPROVE, &approve));
  EXPECT_EQ(approve.m_iFirst, 0);
  EXPECT_EQ(approve.m_iSecond, id);
  // The pair is turned round, so the character that would click is the guard, which the client
  // doesn't own; no approval comes.
  NetMsgObjectPair_t foreign = {NET_MSG_CHARACTER_CLICK_REQUEST, id, 0};
  Request(foreign);
  EXPECT_TRUE(ToClient().empty());

  Request(click);
  EXPECT_EQ(Events(), std::vector<std::string>{"guard_click:-1"});
  // Kinds are kept as bits, one per class: class 2 gives 1 << 2 = 4. The second click finds the
  // bit already set and so sends no sight message.
  EXPECT_EQ(Hero()->m_uSeenKinds, 1u << 2);
  // The first sight of the kind goes to the world before the echo; the second click sends none.
  std::vector<Bytes> first = ToClient();
  EXPECT_EQ(MessageIds(first), (std::vector<int>{NET_MSG_SEE_CHARACTER, NET_MSG_CHARACTER_CLICK}));
  NetMsgSee_t seen;
  ASSERT_TRUE(Unpack(first, NET_MSG_SEE_CHARACTER, &seen));
  EXPECT_EQ(seen.m_iCharacter, 0);
  EXPECT_EQ(seen.m_iRecord, 2);
  Request(click);
  EXPECT_EQ(MessageIds(ToClient()), std::vector<int>{NET_MSG_CHARACTER_CLICK});
}

TEST_F(ServerCharacterHandlersTest, DigsAreEchoedAndChangeOnlyTheSendersCharacters) {
  Play();
  rpgCharacter_c* stranger = Stranger();
  // The echo goes out even for a character the client doesn't own, but the stranger's own state
  // must not change.
  NetMsgObject_t foreign = {NET_MSG_CHARACTER_DIG, static_cast<int32_t>(stranger->GetNetworkId())};
  Request(foreign);
  EXPECT_EQ(MessageIds(ToClient()), std::vector<int>{NET_MSG_CHARACTER_DIG});
  EXPECT_FALSE(stranger->IsDugIn());
  NetMsgObject_t dig = {NET_MSG_CHARACTER_DIG, 0};
  Request(dig);
  EXPECT_EQ(MessageIds(ToClient()), std::vector<int>{NET_MSG_CHARACTER_DIG});
  EXPECT_TRUE(Hero()->IsDugIn());
  NetMsgObject_t up = {NET_MSG_CHARACTER_DIGUP, 0};
  Request(up);
  EXPECT_EQ(MessageIds(ToClient()), std::vector<int>{NET_MSG_CHARACTER_DIGUP});
  EXPECT_FALSE(Hero()->IsDugIn());
  EXPECT_FALSE(Hero()->IsPartyCharacter());
  // An id that belongs to no character isn't the client's either.
  EXPECT_FALSE(Game()->IsClientCharacter(0, 12345));
}

TEST_F(ServerCharacterHandlersTest, RequestsOnOwnedCharactersGoToTheWorldAndOthersSendNothing) {
  Play();
  rpgCharacter_c* stranger = Stranger();
  const int32_t other = static_cast<int32_t>(stranger->GetNetworkId());
  // The answer comes back under a different message id but with the request's animation, flag and
  // time unchanged.
  NetMsgPlayAnimation_t animation = {NET_MSG_PLAY_ANIMATION_REQUEST, 0, 0x6B6C6177, 1, 0, 0.5f};
  Request(animation);
  std::vector<Bytes> packets = ToClient();
  NetMsgPlayAnimation_t played;
  ASSERT_TRUE(Unpack(packets, NET_MSG_PLAY_ANIMATION, &played));
  EXPECT_EQ(played.m_uAnimation, 0x6B6C6177u);
  EXPECT_EQ(played.m_bFirstFlag, 1);
  EXPECT_EQ(played.m_fTime, 0.5f);
  animation.m_iInitiator = other;
  Request(animation);
  EXPECT_TRUE(ToClient().empty());

  // No character has id 4242. The cry is still heard, with -1 in place of the target; with an
  // existing target, as below, the id is kept.
  NetMsgObjectPair_t cry = {NET_MSG_ALERT_CRY_REQUEST, 0, 4242};
  Request(cry);
  NetMsgObjectPair_t heard;
  ASSERT_TRUE(Unpack(ToClient(), NET_MSG_ALERT_CRY, &heard));
  EXPECT_EQ(heard.m_iFirst, 0);
  EXPECT_EQ(heard.m_iSecond, -1);
  cry.m_iSecond = other;
  Request(cry);
  ASSERT_TRUE(Unpack(ToClient(), NET_MSG_ALERT_CRY, &heard));
  EXPECT_EQ(heard.m_iSecond, other);
  NetMsgObjectPair_t alert = {NET_MSG_ALERT_GENERATOR_REQUEST, 0, other};
  Request(alert);
  EXPECT_TRUE(ToClient().empty());

  // Off a world in game nothing is sent.
  Game()->GetWorld(0)->m_iState = SERVER_WORLD_STOPPED;
  // The hero is put back as the initiator, so the stopped world is the only thing left that can
  // hold the message back.
  animation.m_iInitiator = 0;
  Request(animation);
  EXPECT_TRUE(ToClient().empty());
}

TEST_F(ServerCharacterHandlersTest, TheBrainsBufferIsReadOnlyByItsSerialAndLength) {
  Play();
  // The client publishes a behaviour replicate of the hero with three bytes of brains.
  {
    // The writer is handed to the publish call by address and stays in scope until the last of the
    // three requests has been handled.
    ServerReplicateCharBehaviors_c writer;
    Hero()->m_BehaviorStore.Resize(3);
    Hero()->m_BehaviorStore[0] = 7;
    writer.AppendEntry(Hero(), 0);
    writer.Build();
    const ReplicateBrainsRef_t ref = ReplicateBrainsPublish(REPLICATE_BRAINS_CLIENT, &writer);
    // The hero's store is emptied after writing, so the three bytes can only return by way of the
    // published buffer.
    Hero()->m_BehaviorStore.Resize(0);
    // The length must match exactly: one byte too many is refused, and so is zero below. Neither
    // refusal uses up the buffer, because the right length is still accepted afterwards.
    NetMsgBrains_t wrongLength = {NET_MSG_BRAINS, ref.m_iSerial, ref.m_iLength + 1};
    Request(wrongLength);
    EXPECT_EQ(Hero()->m_BehaviorStore.Count(), 0);
    NetMsgBrains_t none = {NET_MSG_BRAINS, ref.m_iSerial, 0};
    Request(none);
    EXPECT_EQ(Hero()->m_BehaviorStore.Count(), 0);
    NetMsgBrains_t brains = {NET_MSG_BRAINS, ref.m_iSerial, ref.m_iLength};
    Request(brains);
    ASSERT_EQ(Hero()->m_BehaviorStore.Count(), 3);
    EXPECT_EQ(Hero()->m_BehaviorStore[0], 7);
  }
  EXPECT_TRUE(ToClient().empty());
}

TEST_F(ServerCharacterHandlersTest, BrainsAndReplicatesChangeOnlyTheClientsCharactersOnItsWorld) {
  Play();
  rpgCharacter_c* unowned = Stranger("guard");     // on the client's world, simulated by nobody
  rpgCharacter_c* foreign = Stranger("merchant");  // another client's
  foreign->SetOwner(1);
  rpgCharacter_c* away = Stranger("hermit");  // the client's, on another world
  away->SetOwner(0);
  away->SetWorld(1);
  // The order matters: the two that may change come first, then the two that may not. The line
  // expected for the last one shows that a refused entry is stepped over and reading goes on
  // behind it.
  rpgCharacter_c* const characters[] = {Hero(), unowned, foreign, away};
  ServerReplicateCharBehaviors_c writer;
  for (rpgCharacter_c* character : characters) {
    character->m_BehaviorStore.Resize(2);
    character->m_BehaviorStore[0] = 9;
    writer.AppendEntry(character, 0);
  }
  writer.Build();
  const ReplicateBrainsRef_t ref = ReplicateBrainsPublish(REPLICATE_BRAINS_CLIENT, &writer);
  // All stores are emptied after writing, so a count of 2 means the entry was taken and 0 that it
  // was skipped.
  for (rpgCharacter_c* character : characters) character->m_BehaviorStore.Resize(0);
  TakeLines();
  Request(NetMsgBrains_t{NET_MSG_BRAINS, ref.m_iSerial, ref.m_iLength});
  EXPECT_EQ(Hero()->m_BehaviorStore.Count(), 2);
  // A character on the client's world that nobody simulates is accepted as well, so not being
  // owned by the client isn't by itself a reason to refuse here.
  EXPECT_EQ(unowned->m_BehaviorStore.Count(), 2);
  EXPECT_EQ(foreign->m_BehaviorStore.Count(), 0);
  EXPECT_EQ(away->m_BehaviorStore.Count(), 0);
  const std::vector<std::string> lines = TakeLines();
  for (rpgCharacter_c* refused : {foreign, away}) {
    const std::string line =
        "\tclient 0 may not change character Id=" + std::to_string(refused->GetNetworkId());
    EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
  }

  // A character replicate is held to the same characters: another client's is skipped whole.
  ServerReplicateChar_c replicate(true);
  replicate.AppendEntry(foreign, 0);
  replicate.Build();
  // Built by hand: one byte for the packet kind, then the replicate's data, as this kind of packet
  // isn't one of the records Request sends.
  Bytes packet = {NET_PACKET_CHARACTER_REPLICATE};
  packet.insert(packet.end(), replicate.GetData(), replicate.GetData() + replicate.GetSize());
  TakeLines();
  FromClient(packet);
  Step(0.0);
  EXPECT_TRUE(Logged("\tclient 0 may not change character Id=" + std::to_string(foreign->GetNetworkId())));
  // The skipped entry was well formed, so the packet as a whole isn't counted as bad.
  EXPECT_EQ(Game()->GetClientRecord().m_iBadPackets, 0);
}
}  // namespace
