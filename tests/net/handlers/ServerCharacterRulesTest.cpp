// ServerCharacterRulesTest.cpp -- a server character's own rules over the in-process link: its box,
// its frame (a dead non-party character left alone, a dead party character raised or ending the
// game, the lifetime's end), the party's purse, a trader's money, removal once, the corpse's
// hiding, the level's change, the replication age, the rules' factory with the game's difficulty
// and its saved form, whose party character skips its next enter event.
#include <algorithm>
#include <climits>
#include <limits>

#include "net/GameNetCharacterMessages.h"
#include "net/GameNetMapMessages.h"
#include "net/GameNetOrderMessages.h"
#include "rpg/rpgCharacter.h"
#include "rpg/rpgCharacterSpawn.h"
#include "rpg/rpgCharacterTable.h"
#include "tests/net/GameServerTestSupport.h"
#include "tests/rpg/StoryStreamSupport.h"

namespace {
// Drives single characters of a running server game by hand: a test spawns one, sets its fields,
// calls its methods and then checks both the fields and the packets that reached the client. The
// fixture loads the small table below, starts a game, generates a map and throws away the start-up
// traffic, so that a test sees what it caused itself. Reading the packets also empties them, which
// is why many tests call ToClient() and ignore its result just before the step they measure. The
// table's row order matters too, since records are named by row number: 0 is trader_jon, 1 is
// hero_ann, 2 is wolf.
constexpr char kCharacters[] =
    "@head;Class;level;StatPoints1;StatPoints99;Life1;Life99;Chi1;Chi99\n"
    "trader_jon;TRADER;5;0;0;100;100;50;50\n"
    "hero_ann;HERO;50;10;108;100;100;50;50\n"
    "wolf;INSECT;3;0;0;100;100;50;50\n";

class ServerCharacterRulesTest : public GameServerTest {
 protected:
  // The table is in place before the game starts, and the packets and events are emptied last. If
  // they were emptied before the map is generated, what the start-up causes would be counted in
  // the exact message lists below.
  void SetUp() override {
    GameServerTest::SetUp();
    // The length leaves out the literal's closing zero, so the loader is given the text alone.
    ASSERT_TRUE(RpgCharacterTableLoadMemory(kCharacters, sizeof(kCharacters) - 1));
    // The lambda captures nothing and so converts to the plain function pointer of the hook. It
    // keeps the event's name and client slot as one string, such as "wolf_del@-1" for an event run
    // for no client.
    g_GameServerHooks.m_pfnFireEvent = [](GameServer_c*, const char* event, GameServerCharacter_i*, int32_t,
                                          int32_t slot, GameServerCharacter_i*) {
      Events().push_back(std::string(event) + "@" + std::to_string(slot));
    };
    ASSERT_TRUE(StartGame());
    GenerateMap();
    ToClient();
    Events().clear();
  }
  // The table is shared by the whole process, so its rows are freed here and do not reach the next
  // test.
  void TearDown() override {
    RpgCharacterTableFree();
    GameServerTest::TearDown();
  }
  // Looked up anew on each call, because the party's first place can change hands: after a
  // transmutation it gives the new character, while a pointer taken earlier still names the old
  // one.
  static rpgCharacter_c* Hero() { return static_cast<rpgCharacter_c*>(Game()->GetGameClient().m_Party[0]); }
  // Places the character in world 0 at (4, 1, 6) without a summoner and with its lifetime stopped,
  // so a test that needs a lifetime sets one itself. The tests never release the result, as the
  // game keeps it.
  static rpgCharacter_c* Spawn(const char* name) {
    return SpawnServerCharacter(Game(), 0, name, D3DXVECTOR4(4.0f, 1.0f, 6.0f, 1.0f), nullptr, false, 0.0f,
                                kRpgTimerStopped);
  }
  // Compares the whole string, slot included: "wolf_del@-1" is not found when the event ran for
  // client 0.
  static bool HasEvent(const std::string& event) {
    return std::find(Events().begin(), Events().end(), event) != Events().end();
  }
};

TEST_F(ServerCharacterRulesTest, WithoutGeometryTheBoxIsOneWideAndTwoHighOnItsPosition) {
  const D3DXVECTOR4 positions[] = {{0, 0, 0, 1}, {4, 1, 6, 1}, {-10, -2.5f, 3, 1}};
  for (const D3DXVECTOR4& at : positions) {
    rpgCharacter_c* wolf = Spawn("wolf");
    wolf->SetPosition(at);
    // The position is the middle of the box's floor, not its centre. For (-10, -2.5, 3) the box
    // runs from (-10.5, -2.5, 2.5) to (-9.5, -0.5, 3.5).
    const BoundingBox_t box = wolf->GetBox();
    EXPECT_EQ(box.min, D3DXVECTOR4(at.x - 0.5f, at.y, at.z - 0.5f, 1.0f));
    EXPECT_EQ(box.max, D3DXVECTOR4(at.x + 0.5f, at.y + 2.0f, at.z + 0.5f, 1.0f));
  }
}

TEST_F(ServerCharacterRulesTest, ADeadNonPartyCharacterIsNotTickedAndADeadPartyCharacterRises) {
  rpgCharacter_c* wolf = Spawn("wolf");
  // With an owner the lifetime would run if the wolf were alive, so the unchanged timers below are
  // due to its death and not to a missing owner.
  wolf->m_iOwner = 0;
  wolf->m_fHealth = 0.0f;
  wolf->m_fLifetime = 5.0f;
  wolf->m_fDeathTimer = 3.0f;
  // The setter takes the index and then the page, the getter below the page and then the index, so
  // (0, 1) here and (1, 0) there name the same spell.
  wolf->SetSpellDelay(0, 1, 2.0f, 2.0f);
  const int32_t recalculations = wolf->m_iRecalculations;
  EXPECT_FALSE(wolf->Tick(1.0));
  EXPECT_EQ(wolf->m_fLifetime, 5.0f);
  EXPECT_EQ(wolf->GetSpellDelay(1, 0), 2.0f);
  EXPECT_EQ(wolf->m_fDeathTimer, 3.0f);
  EXPECT_EQ(wolf->m_iRecalculations, recalculations);

  // A party character's death timer runs out: raised with a tenth of its health (the world told),
  // or the game ends.
  struct Case_t {
    bool gameOver;
    float health;
    std::vector<int> messages;
  } cases[] = {{false, 10.0f, {NET_MSG_CHARACTER_RESURRECT}}, {true, 0.0f, {NET_MSG_GAME_OVER_END}}};
  // Both cases use the same hero, so each one sets health, timer and flag again. The timer goes
  // from 1.5 to 0.5 in the first tick and stops at 0, not -0.5, in the second. That second tick
  // either raises the hero to 100 / 10 = 10 health or ends the game, and clears the flag.
  for (const Case_t& c : cases) {
    rpgCharacter_c* hero = Hero();
    hero->m_afCharacteristics[RPG_MAX_HP] = 100.0f;
    hero->m_fHealth = 0.0f;
    hero->m_fDeathTimer = 1.5f;
    hero->m_bGameOver = c.gameOver ? 1 : 0;
    ToClient();
    EXPECT_FALSE(hero->Tick(1.0));
    EXPECT_EQ(hero->m_fDeathTimer, 0.5f);
    EXPECT_EQ(hero->m_fHealth, 0.0f);
    // The tick that raises the hero still reports false, the same as a tick spent waiting.
    EXPECT_FALSE(hero->Tick(1.0));
    EXPECT_EQ(hero->m_fDeathTimer, 0.0f);
    EXPECT_EQ(hero->m_fHealth, c.health) << c.gameOver;
    EXPECT_EQ(hero->m_bGameOver, 0);
    EXPECT_EQ(MessageIds(ToClient()), c.messages) << c.gameOver;
  }
}

TEST_F(ServerCharacterRulesTest, AnOwnedCharacterTicksItsRulesAndItsLifetimeRemovesIt) {
  rpgCharacter_c* wolf = Spawn("wolf");
  wolf->m_fHealth = 50.0f;
  wolf->m_fSurvivalTimer = 2.0f;
  wolf->m_fLifetime = 1.5f;
  // Without an owner no lifetime runs (it is no VUP).
  wolf->m_iOwner = -1;
  // The survival timer needs no owner: it falls from 2 to 1 here while the lifetime stays at 1.5.
  EXPECT_FALSE(wolf->Tick(1.0));
  EXPECT_EQ(wolf->m_fLifetime, 1.5f);
  EXPECT_EQ(wolf->m_fSurvivalTimer, 1.0f);

  wolf->m_iOwner = 0;
  const uint32_t id = wolf->GetNetworkId();
  ToClient();
  // Now both timers run: the lifetime falls from 1.5 to 0.5 and the survival timer reaches 0. The
  // wolf stays findable because its lifetime is not yet used up.
  EXPECT_TRUE(wolf->Tick(1.0));
  EXPECT_EQ(wolf->m_fLifetime, 0.5f);
  EXPECT_EQ(wolf->m_fSurvivalTimer, 0.0f);
  EXPECT_EQ(Game()->FindCharacter(id), wolf);
  // This second takes the remaining 0.5 below zero and removes the wolf. The object itself
  // outlives its removal, so its flag can still be read, but the game no longer finds it by id.
  EXPECT_TRUE(wolf->Tick(1.0));
  EXPECT_TRUE(wolf->m_bDeleted);
  EXPECT_EQ(Game()->FindCharacter(id), nullptr);
  EXPECT_TRUE(HasEvent("wolf_del@-1"));
  const std::vector<Bytes> packets = ToClient();
  EXPECT_EQ(MessageIds(packets), std::vector<int>{NET_MSG_CHARACTER_TIMEOUT});
  NetMsgCharacter_t timeout;
  ASSERT_TRUE(Unpack(packets, NET_MSG_CHARACTER_TIMEOUT, &timeout));
  EXPECT_EQ(timeout.m_iCharacter, static_cast<int32_t>(id));
}

TEST_F(ServerCharacterRulesTest, AChangedLevelRefillsAPartyCharacterAndTellsTheWorld) {
  rpgCharacter_c* hero = Hero();
  hero->m_fHealth = 10.0f;
  hero->m_fMana = 1.0f;
  // The flag alone asks for the refill. The tick below takes no time, so nothing that grows with
  // time can account for the new health and mana.
  hero->m_bChanged = 1;
  ToClient();
  EXPECT_TRUE(hero->Tick(0.0));
  EXPECT_EQ(hero->m_bChanged, 0);
  // Refilled to the maxima its frame's recompute gave.
  EXPECT_GT(hero->GetMaxHealth(), 10.0f);
  // The check above that the maximum exceeds 10 gives this one its meaning, since otherwise the
  // untouched health could already equal it.
  EXPECT_EQ(hero->m_fHealth, hero->GetMaxHealth());
  EXPECT_EQ(hero->m_fMana, hero->GetMaxMana());
  const std::vector<Bytes> packets = ToClient();
  NetMsgCharacter_t levelUp;
  ASSERT_TRUE(Unpack(packets, NET_MSG_CHARACTER_LEVELUP, &levelUp));
  EXPECT_EQ(levelUp.m_iCharacter, static_cast<int32_t>(hero->GetNetworkId()));
}

TEST_F(ServerCharacterRulesTest, AnOwnedCharactersMoneyIsThePartysPurse) {
  // A spawned hero is not yet in the party. Joining makes it owned by its client, and that
  // ownership sends its money operations to the purse.
  rpgCharacter_c* ann = Spawn("hero_ann");
  ASSERT_EQ(PartyAddServerCharacter(Game(), ann), PARTY_ADD_DONE);
  ASSERT_TRUE(Game()->IsCharacterOwnedByItsClient(ann));
  rpgCharacter_c* wolf = Spawn("wolf");
  wolf->m_iOwner = -1;
  ann->m_iMoney = 7;
  wolf->m_iMoney = 5;

  // No purse holder filed: adding does nothing, the rest works on its own money.
  Game()->UnfileNamedCharacter(Hero());
  // The purse's holder is found through the filed name, so taking the name away leaves no purse
  // although the hero is still in the party.
  ASSERT_EQ(FindCurrentPlayerData(Game()), nullptr);
  // The amount comes back as if it had been added, so the return value does not tell a caller
  // whether any money moved.
  EXPECT_EQ(ann->AddMoney(100), 100);
  EXPECT_EQ(ann->m_iMoney, 7);
  EXPECT_EQ(ann->GetMoney(), 7);
  EXPECT_TRUE(ann->SpendMoney(3));
  EXPECT_EQ(ann->m_iMoney, 4);

  // The holder filed under the player's name: every operation works on its money.
  ASSERT_TRUE(Game()->FileNamedCharacter(Game()->m_szPlayerName.Get(), Hero()));
  Hero()->m_iMoney = 50;
  // From here Ann's own 4 is ignored. The purse goes 50 + 25 = 75, then 75 - 70 = 5. Spending 6 is
  // more than it holds and paying -1 is a negative amount, so both are refused and 5 remains.
  EXPECT_EQ(ann->GetMoney(), 50);
  ann->AddMoney(25);
  EXPECT_TRUE(ann->SpendMoney(70));
  EXPECT_FALSE(ann->SpendMoney(6));
  EXPECT_FALSE(ann->PayMoney(-1));
  EXPECT_EQ(Hero()->m_iMoney, 5);
  EXPECT_EQ(ann->m_iMoney, 4);

  // Not owned by its client: its own money, held within the limits.
  EXPECT_EQ(wolf->GetMoney(), 5);
  wolf->AddMoney(INT32_MAX);
  EXPECT_EQ(wolf->m_iMoney, kRpgMoneyLimit);
  wolf->m_iMoney = INT32_MAX;
  // An amount already at the top of the integer's range neither wraps round nor drops.
  wolf->AddMoney(INT32_MAX);
  EXPECT_EQ(wolf->m_iMoney, INT32_MAX);
  // INT32_MAX + INT32_MIN is -1, which is held at zero, so money never becomes a debt here.
  wolf->AddMoney(INT32_MIN);
  EXPECT_EQ(wolf->m_iMoney, 0);
  // Spending a negative amount would otherwise be a way to gain money, and INT32_MIN has no
  // positive counterpart in 32 bits.
  EXPECT_FALSE(wolf->SpendMoney(INT32_MIN));
  EXPECT_EQ(wolf->m_iMoney, 0);
  EXPECT_EQ(Hero()->m_iMoney, 5);
}

TEST_F(ServerCharacterRulesTest, ATraderNeverRunsOutOfMoney) {
  rpgCharacter_c* trader = Spawn("trader_jon");
  trader->m_iOwner = 0;
  trader->m_iMoney = 3;
  // One short tick is enough to lift the 3 to the full amount; the refill does not depend on how
  // much time passes.
  trader->Tick(0.1);
  EXPECT_EQ(trader->m_iMoney, INT32_MAX);
  EXPECT_TRUE(trader->PayMoney(1000));
  trader->AddMoney(5000);  // never past the int32_t limit
  EXPECT_LE(trader->m_iMoney, INT32_MAX);
  trader->Tick(0.1);
  EXPECT_EQ(trader->m_iMoney, INT32_MAX);
}

TEST_F(ServerCharacterRulesTest, ACharacterLeavesTheGameOnceHoweverItIsRemoved) {
  struct Case_t {
    const char* how;
    int message;
  } cases[] = {{"delete", NET_MSG_CHARACTER_REMOVE},
               {"corpse", NET_MSG_CHARACTER_HIDECORPSE},
               {"timeout", NET_MSG_CHARACTER_TIMEOUT}};
  for (const Case_t& c : cases) {
    SCOPED_TRACE(c.how);
    // Each way of leaving needs a wolf of its own, since a character can leave just once.
    rpgCharacter_c* wolf = Spawn("wolf");
    const uint32_t id = wolf->GetNetworkId();
    ToClient();
    // The second round calls the same method on a wolf that is already gone. It must send nothing,
    // or the client would be told twice about one character.
    for (int32_t twice = 0; twice < 2; ++twice) {
      if (c.message == NET_MSG_CHARACTER_REMOVE)
        wolf->Delete(Game());
      else if (c.message == NET_MSG_CHARACTER_HIDECORPSE)
        wolf->HideCorpse(Game());
      else
        wolf->TimeOut(Game());
      EXPECT_EQ(MessageIds(ToClient()), twice == 0 ? std::vector<int>{c.message} : std::vector<int>{});
    }
    EXPECT_TRUE(wolf->m_bDeleted);
    EXPECT_EQ(Game()->FindCharacter(id), nullptr);
    EXPECT_EQ(wolf->GetNetworkId(), id) << "known by its id for the messages of its going";
  }
}

TEST_F(ServerCharacterRulesTest, TheReplicationAgeIsZeroUnchangedAndHeldWithinAnInt) {
  rpgCharacter_c* wolf = Spawn("wolf");
  // The ages below are those of a character with something to send.
  wolf->m_fHealth = 12.0f;  // a change not yet sent
  struct Case_t {
    double since;
    int32_t age;
  } cases[] = {
      {std::numeric_limits<double>::max(), INT32_MAX}, {2147483.647, INT32_MAX}, {1.5, 1500}, {0.0, 0}};
  // The age is in milliseconds, the time in seconds: 1.5 gives 1500 and 2147483.647 gives exactly
  // INT32_MAX. A larger time must be limited before it is converted, because turning a double
  // beyond the integer's range into an int is undefined in C++.
  for (const Case_t& c : cases) {
    wolf->m_dSinceReplicated = c.since;
    EXPECT_EQ(wolf->GetReplicationAge(), c.age) << c.since;
  }
}

TEST_F(ServerCharacterRulesTest, TheFactoryShiftsTheLevelByTheGamesDifficultyAndRefusesAnUnknownName) {
  struct Case_t {
    int32_t difficulty;
    float bonus, level;
  } cases[] = {{0, 0.0f, 3.0f}, {2, 0.0f, 43.0f}, {1, 4.0f, 27.0f}};
  // The wolf's row gives level 3, and each step of difficulty adds 20 to it and the bonus: 3 + 2 *
  // 20 = 43, and 3 + 4 + 20 = 27.
  for (const Case_t& c : cases) {
    Game()->m_Game.m_iDifficulty = c.difficulty;
    // Read before the call, because a numbered character takes this id and moves the counter on.
    const uint32_t next = Game()->m_Characters.m_uNextId;
    rpgCharacter_c* wolf = CreateServerCharacter(Game(), "wolf", "", nullptr, true, c.bonus, 20.0f, true);
    ASSERT_NE(wolf, nullptr);
    EXPECT_EQ(wolf->m_fLevel, c.level) << c.difficulty;
    EXPECT_EQ(wolf->m_fLifetime, 20.0f);
    EXPECT_EQ(wolf->GetNetworkId(), next);
    EXPECT_GT(wolf->m_iRequirementChecks, 0) << "its set-up's recompute saw every change flag";
  }
  Game()->m_Game.m_iDifficulty = 0;
  // Neither the name nor "default": nothing made, no id spent.
  const uint32_t next = Game()->m_Characters.m_uNextId;
  EXPECT_EQ(CreateServerCharacter(Game(), "dragon", "", nullptr, true, 0.0f, 1.0f, true), nullptr);
  EXPECT_EQ(Game()->m_Characters.m_uNextId, next);
  // A summoner counts what it made.
  rpgCharacter_c* summoner = Spawn("wolf");
  // The false asks for a character without a number. It still counts as a summon, although the
  // game does not file it.
  rpgCharacter_c* unnumbered = CreateServerCharacter(Game(), "wolf", "", summoner, false, 0.0f, 1.0f, true);
  ASSERT_NE(unnumbered, nullptr);
  EXPECT_EQ(summoner->m_iSummoned, 1);
  EXPECT_EQ(unnumbered->GetNetworkId(), kGameServerNoId);
  unnumbered->Release();  // not numbered, so not kept: the caller's reference is the only one
}

TEST_F(ServerCharacterRulesTest, ASavedPartyCharacterSkipsItsNextEnterEventAndRunningDelaysAreListed) {
  rpgCharacter_c* hero = Hero();
  // Row 1 is hero_ann, which is the name the read-back character must carry.
  hero->SetUpFromRecord(1);
  hero->m_afAddedStats[3] = 2.0f;
  hero->m_dRestockMark = -1.0;
  // The attacker belongs to the running game and is not saved: the 9 comes back as -1, as the
  // owner does.
  hero->m_iLastAttacker = 9;
  hero->m_fDeathTimer = 4.0f;
  hero->m_BehaviorStore.Push(7);
  hero->m_BehaviorStore.Push(8);
  const std::string bytes = test::StoryBytes([&](Serializeable_c* s) { return hero->TransferCharacter(*s); });
  ASSERT_FALSE(bytes.empty());

  // Starts without a number or a name, so whatever it holds after the reading came from the
  // stream. It is given up through Release() at the end, not by delete.
  auto* back = new rpgCharacter_c(0xFFFFFFFFu, "");
  ASSERT_TRUE(test::ReadStory(bytes, [&](Serializeable_c* s) { return back->TransferCharacter(*s); }));
  EXPECT_STREQ(back->m_szName.Get(), "hero_ann");
  EXPECT_EQ(back->m_bPartyCharacter, 1);
  EXPECT_EQ(back->m_afAddedStats[3], 2.0f);
  EXPECT_EQ(back->m_dRestockMark, -1.0);
  EXPECT_EQ(back->m_iLastAttacker, -1);
  EXPECT_EQ(back->m_iOwner, -1);
  EXPECT_EQ(back->m_dSinceReplicated, 0.0);
  EXPECT_EQ(back->m_BehaviorStore.Count(), 2);
  EXPECT_EQ(back->m_BehaviorStore[1], 8);
  // One method both writes and reads, so writing the read character again must give the same
  // bytes. This also covers saved fields that have no check of their own here.
  EXPECT_EQ(test::StoryBytes([&](Serializeable_c* s) { return back->TransferCharacter(*s); }), bytes);

  back->m_iOwner = 0;
  // The first call uses up the skip that the saved party character brought with it, and the second
  // fires the event.
  back->FireEnterEvent(Game(), 0);
  EXPECT_FALSE(HasEvent("loc01_enter@0"));
  back->FireEnterEvent(Game(), 0);
  EXPECT_TRUE(HasEvent("loc01_enter@0"));
  EXPECT_EQ(back->m_abChangeFlags[0], 1);

  // A behaviour-state count past the bytes left is the stream's error, not an allocation.
  std::string damaged =
      bytes.substr(0, bytes.size() - 6) + test::U32Bytes(0x7FFFFFFFu) + std::string(2, '\0');
  auto* refused = new rpgCharacter_c(0xFFFFFFFFu, "");
  // The saved form ends with a four-byte count and the two one-byte states pushed above. Replacing
  // those six bytes keeps the length, but the count now announces 2147483647 states where two
  // bytes follow.
  EXPECT_FALSE(test::ReadStory(damaged, [&](Serializeable_c* s) { return refused->TransferCharacter(*s); }));
  refused->Release();
  back->Release();

  GrowArray_T<GameServerSpellDelay_t, 16> delays;
  hero->SetSpellDelay(23, 11, 1.5f, 3.0f);
  hero->SetSpellDelay(2, 1, 0.5f, 0.5f);
  // The list does not follow the order of setting: page 1 comes before page 11 although it was set
  // later.
  hero->GetRunningSpellDelays(&delays);
  ASSERT_EQ(delays.Count(), 2);
  EXPECT_EQ(delays[0].m_iPage, 1);
  EXPECT_EQ(delays[1].m_iIndex, 23);
  EXPECT_EQ(delays[1].m_fRemaining, 1.5f);
  EXPECT_EQ(delays[1].m_fFull, 3.0f);
}

TEST_F(ServerCharacterRulesTest, ATransmutedCharacterIsANewOneUnderTheOldIdWithItsOwnerAndTeam) {
  rpgCharacter_c* wolf = Spawn("wolf");
  ASSERT_NE(wolf, nullptr);
  wolf->m_iOwner = 0;
  wolf->SetTeamEntry(Hero()->GetTeamEntry());
  wolf->m_fHealth = 33.0f;
  wolf->m_fLifetime = 12.0f;
  const uint32_t id = wolf->GetNetworkId();
  // The id the new character is given at first. It returns that id and takes over the wolf's, so
  // nothing may be found under it afterwards.
  const uint32_t fresh = Game()->m_Characters.m_uNextId;
  ToClient();

  // Class and position come from the call, while id, owner, team, health and lifetime are carried
  // over from the wolf.
  rpgCharacter_c* jon = TransmutateServerCharacter(Game(), 0, "trader_jon", wolf, D3DXVECTOR4(1, 0, 2, 1));
  ASSERT_NE(jon, nullptr);
  EXPECT_NE(jon, wolf);
  EXPECT_EQ(jon->GetNetworkId(), id);
  EXPECT_EQ(Game()->FindCharacter(id), jon);
  EXPECT_EQ(Game()->FindCharacter(fresh), nullptr) << "the new character's own id went back first";
  EXPECT_TRUE(wolf->m_bDeleted);
  EXPECT_EQ(jon->m_iClass, RPG_CLASS_TRADER);
  EXPECT_EQ(jon->GetOwner(), 0);
  EXPECT_EQ(jon->GetTeamEntry(), Hero()->GetTeamEntry());
  EXPECT_EQ(jon->m_fHealth, 33.0f);
  EXPECT_EQ(jon->m_fLifetime, 12.0f);
  EXPECT_EQ(jon->GetPosition().z, 2.0f);
  const std::vector<Bytes> packets = ToClient();
  const std::vector<int> ids = MessageIds(packets);
  ASSERT_FALSE(ids.empty());
  // The client must know the character before anything else is said about it, so the creation
  // comes first and the brain's start last. What lies between is left open.
  EXPECT_EQ(ids.front(), NET_MSG_CHARACTER_CREATE);
  EXPECT_EQ(ids.back(), NET_MSG_CHARACTER_BRAIN_ACTIVATE);
  NetMsgCharacterCreate_t create;
  ASSERT_TRUE(Unpack(packets, NET_MSG_CHARACTER_CREATE, &create));
  EXPECT_EQ(create.m_iCharacter, static_cast<int32_t>(id));
  // Marks the creation as a change of an existing character, since the id is one the client
  // already knows. Record 0 is the trader's row.
  EXPECT_EQ(create.m_bTransform, 1);
  EXPECT_EQ(create.m_iRecord, 0);

  // A party character's place in the party passes to the new one.
  rpgCharacter_c* hero = Hero();
  const uint32_t heroId = hero->GetNetworkId();
  rpgCharacter_c* ann = TransmutateServerCharacter(Game(), 0, "hero_ann", hero, D3DXVECTOR4(0, 0, 0, 1));
  ASSERT_NE(ann, nullptr);
  EXPECT_EQ(Hero(), ann);
  EXPECT_TRUE(ann->IsPartyCharacter());
  EXPECT_EQ(ann->GetNetworkId(), heroId);
  EXPECT_TRUE(Game()->IsCharacterOwnedByItsClient(ann));
  // An unknown name is refused before the old character is touched, so Ann keeps her place in the
  // party.
  EXPECT_EQ(TransmutateServerCharacter(Game(), 0, "dragon", ann, D3DXVECTOR4(0, 0, 0, 1)), nullptr);
  EXPECT_EQ(Hero(), ann);
}

}  // namespace
