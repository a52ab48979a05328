// GameServerTest.cpp -- the game server's frame: replicates by world state, the clock's periods
// and time shifts, the time limit, map seeds, sight by spheres and the camera's volume, a map
// creator's logout, the owners of characters, teams, the game's timed scripts, the table of
// named characters and a saved game whose world array has an empty entry.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/Demon.h"
#include "core/FileSystem.h"
#include "core/NamedRandomGenerators.h"
#include "core/Serialize.h"
#include "core/Serializer.h"
#include "game/PlayerProfiles.h"
#include "net/GameNetCharacterMessages.h"
#include "net/GameNetLobbyMessages.h"
#include "net/GameSave.h"
#include "net/ServerReplicate.h"
#include "rpg/rpgCharacter.h"
#include "rpg/rpgCharacterTable.h"
#include "tests/TestSupport.h"
#include "tests/net/GameServerTestSupport.h"

namespace {
// A world whose queries answer with the characters the test lays out.
class SightWorld_c : public GameServerWorld_c {
 public:
  using GameServerWorld_c::GameServerWorld_c;
  int32_t FindCharactersInSphere(const BoundingSphere_t& sphere, GameServerCharacter_i** out,
                                 int32_t max) override {
    int32_t n = 0;
    for (GameServerCharacter_i* character : s_Characters) {
      BoundingBox_t box = character->GetBox();
      GeomContact_t contact;
      if (n < max && SphereIntersectsBox(&contact, &sphere, &box)) out[n++] = character;
    }
    return n;
  }
  int32_t FindCharactersInVolume(const ViewFrustum_t&, GameServerCharacter_i** out, int32_t max) override {
    int32_t n = 0;
    for (GameServerCharacter_i* character : s_InVolume)
      if (n < max) out[n++] = character;
    return n;
  }
  static std::vector<GameServerCharacter_i*> s_Characters;
  static std::vector<GameServerCharacter_i*> s_InVolume;
};
std::vector<GameServerCharacter_i*> SightWorld_c::s_Characters;
std::vector<GameServerCharacter_i*> SightWorld_c::s_InVolume;

class GameServerFrameTest : public GameServerTest {
 protected:
  void TearDown() override {
    LobbySetPlayerNameHook(nullptr);
    GameServerSetWorldFactory(nullptr);
    SightWorld_c::s_Characters.clear();
    SightWorld_c::s_InVolume.clear();
    GameServerTest::TearDown();
  }
  // A game in play on its first map.
  void Play() {
    ASSERT_TRUE(StartGame());
    GenerateMap();
    ToClient();
  }
};

TEST_F(GameServerFrameTest, ReplicatesAreTakenOnlyFromAGeneratingOrPlayingClientOfItsWorldsState) {
  static int s_applied;
  s_applied = 0;
  g_GameServerHooks.m_pfnApplyReplicate = [](GameServer_c*, int32_t, int32_t, const uint8_t*, int32_t) {
    return ++s_applied > 0;
  };
  ASSERT_TRUE(StartGame());
  GameServerWorld_c* world = Game()->GetWorld(0);
  const struct {
    int32_t m_iWorldState;
    int m_iApplied;
  } cases[] = {{SERVER_WORLD_GENERATING, 1}, {SERVER_WORLD_STOPPING, 0}, {SERVER_WORLD_RUNNING, 0}};
  for (const auto& each : cases) {
    s_applied = 0;
    world->m_iState = each.m_iWorldState;
    FromClient({NET_PACKET_CHARACTER_REPLICATE, 1, 2, 3});
    Step(0.0);
    EXPECT_EQ(s_applied, each.m_iApplied) << each.m_iWorldState;
    EXPECT_EQ(Game()->GetClientRecord().m_iBadPackets, 0);
  }
  FromClient({NET_PACKET_CHARACTER_REPLICATE});
  Step(0.0);
  EXPECT_EQ(Game()->GetClientRecord().m_iBadPackets, 1);
}

TEST_F(GameServerFrameTest, AFrameAcrossFourInTheAfternoonTellsTheNewPeriod) {
  Play();
  Events().clear();
  Game()->m_Clock.m_dTime = 15 * 3600.0 + 59 * 60.0 + 59.5;
  Step(1.0 / 30.0);
  EXPECT_EQ(rpgTimeManager_c::PeriodOf(Game()->m_Clock.m_dTime), 4);
  NetMsgGameTimeOfDay_t told;
  ASSERT_TRUE(Unpack(ToClient(), NET_MSG_GAME_TIME_OF_DAY, &told));
  EXPECT_DOUBLE_EQ(told.m_dTime, 57600.3);
  EXPECT_EQ(Events(), std::vector<std::string>{"time_of_day:4"});
  // Within the period nothing is told.
  Step(1.0 / 30.0);
  EXPECT_TRUE(ToClient().empty());
}

TEST_F(GameServerFrameTest, ATimeShiftRunsTheClockFasterForItsDurationAndRefusesASecond) {
  Play();
  ASSERT_TRUE(Game()->TimeShift(10.0, 6.0));
  NetMsgTimeShift_t told;
  ASSERT_TRUE(Unpack(ToClient(), NET_MSG_TIMESHIFT, &told));
  EXPECT_EQ(told.m_dDuration, 10.0);
  EXPECT_EQ(told.m_dHours, 6.0);
  EXPECT_EQ(told.m_bFade, 0);
  EXPECT_EQ(Game()->m_Clock.m_dTemporarySpeed, 2160.0);
  EXPECT_FALSE(Game()->TimeShift(1.0, 1.0));
  EXPECT_EQ(Game()->m_Clock.m_dTemporarySpeed, 2160.0);
  const double time = Game()->m_Clock.m_dTime;
  Step(10.0);
  EXPECT_EQ(Game()->m_Clock.m_dTime, time + 6 * 3600.0);
  EXPECT_FALSE(Game()->m_Clock.IsShifting());
  EXPECT_FALSE(Game()->TimeShift(0.0, 1.0));
  // Finite hours over a tiny duration give no finite rate: refused, and the clock stays finite.
  EXPECT_FALSE(Game()->TimeShift(1e-300, 1e300));
  EXPECT_FALSE(Game()->m_Clock.IsShifting());
  EXPECT_EQ(rpgTimeManager_c::PeriodOf(INFINITY), 0);
  EXPECT_EQ(rpgTimeManager_c::PeriodOf(NAN), 0);
}

TEST_F(GameServerFrameTest, ATimeLimitOfZeroEndsTheGameAtItsNextFrameAndMinusOneNever) {
  Play();
  Game()->m_Game.m_dTimeLeft = -1.0;
  for (int i = 0; i < 5; ++i) Step(1.0);
  EXPECT_EQ(Game()->m_iGameState, GAME_RUNNING);
  Game()->m_Game.m_dTimeLeft = 1.5;
  Step(1.0);
  Step(1.0);
  EXPECT_EQ(Game()->m_Game.m_dTimeLeft, 0.0);
  EXPECT_EQ(Game()->m_iGameState, GAME_RUNNING);
  Events().clear();
  Step(1.0);
  EXPECT_EQ(Game()->m_iGameState, GAME_ENDED);
  EXPECT_EQ(Events(), std::vector<std::string>{"game_end"});
}

TEST_F(GameServerFrameTest, EveryNewWorldStepsTheSeedsAndAReusedWorldKeepsItsOwn) {
  ASSERT_TRUE(StartGame());
  const uint32_t first = Game()->GetWorld(0)->m_uSeed;
  const uint32_t next = Game()->m_uSeed;
  EXPECT_NE(first, next);
  // Reused: the same world, the same seed, the server's seed unchanged.
  EXPECT_EQ(Game()->StartMapForClient(0, "loc01"), Game()->GetWorld(0));
  EXPECT_EQ(Game()->m_uSeed, next);
  GameServerWorld_c* second = Game()->StartMapForClient(0, "loc02");
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->m_uSeed, next);
  EXPECT_EQ(Game()->m_uSeed, g_ServerMapsSeeds.GetSeed());
  EXPECT_EQ(Game()->m_uSeed, next * 1664525u + 1013904223u);
}

TEST_F(GameServerFrameTest, SightTakesWhatTheSpheresAndTheCameraMeetAndLetsGoOfTheRest) {
  GameServerSetWorldFactory(
      [](const char* map, uint32_t seed, int32_t ns, int32_t creator) -> GameServerWorld_c* {
        return new SightWorld_c(map, seed, ns, creator);
      });
  Play();
  GameServerCharacter_i* hero = Game()->GetGameClient().m_Party[0];
  hero->SetWorld(0);
  rpgCharacter_c near(0xFFFFFFFFu, "near"), far(0xFFFFFFFFu, "far"), seen(0xFFFFFFFFu, "seen");
  for (rpgCharacter_c* each : {&near, &far, &seen}) {
    Game()->AssignCharacterId(each);
    each->SetWorld(0);
  }
  near.SetPosition(D3DXVECTOR4(40.0f, 0.0f, 0.0f, 1.0f));
  far.SetPosition(D3DXVECTOR4(60.0f, 0.0f, 0.0f, 1.0f));
  seen.SetPosition(D3DXVECTOR4(500.0f, 0.0f, 0.0f, 1.0f));
  near.m_fHealth = 0.0f;  // the dead stay while seen
  SightWorld_c::s_Characters = {hero, &near, &far, &seen};
  SightWorld_c::s_InVolume = {&seen};
  Game()->UpdateSight();
  auto sees = [&](rpgCharacter_c& who) {
    return Game()->GetGameClient().m_Sight.Find(who.GetNetworkId()) >= 0;
  };
  EXPECT_TRUE(sees(near));
  EXPECT_FALSE(sees(far));
  EXPECT_FALSE(sees(seen));  // no camera reported yet: no volume
  EXPECT_EQ(near.m_fLifetime, FLT_MAX);

  // Out of the sphere: unlinked, and the dead get their minute.
  near.SetPosition(D3DXVECTOR4(100.0f, 0.0f, 0.0f, 1.0f));
  Game()->UpdateSight();
  EXPECT_FALSE(sees(near));
  EXPECT_EQ(near.m_fLifetime, 60.0f);

  // The camera's volume takes what its query finds, keeps what lies in it and lets go of what
  // lies outside one of its planes.
  Game()->GetGameClient().m_fFarDistance = 1000.0f;
  D3DXMatrixIdentity(reinterpret_cast<D3DXMATRIX*>(Game()->GetGameClient().m_afCamera));
  seen.SetPosition(D3DXVECTOR4(0.2f, -1.0f, 0.2f, 1.0f));
  Game()->UpdateSight();
  EXPECT_TRUE(sees(seen));
  SightWorld_c::s_InVolume.clear();
  Game()->UpdateSight();
  EXPECT_TRUE(sees(seen));
  seen.SetPosition(D3DXVECTOR4(500.0f, 0.0f, 0.0f, 1.0f));
  Game()->UpdateSight();
  EXPECT_FALSE(sees(seen));
  for (rpgCharacter_c* each : {&near, &far, &seen}) Game()->RemoveCharacter(each);
}

TEST_F(GameServerFrameTest, TheCreatorLeavingMidGenerationEmptiesItsWorldAndEndsTheGame) {
  ASSERT_TRUE(StartGame());
  ASSERT_EQ(Game()->GetWorld(0)->m_iState, SERVER_WORLD_GENERATING);
  TakeLines();
  Game()->Logout(0);
  EXPECT_TRUE(Logged("singleplayerserver: No more clients, the game is over"));
  EXPECT_EQ(Game()->m_dActivityTime, 0.0);
  EXPECT_EQ(Game()->m_iGameState, GAME_ENDED);
  EXPECT_EQ(Game()->GetWorldCount(), 0);
  EXPECT_EQ(Game()->GetClientRecord().m_iState, SERVER_CLIENT_FREE);
  // Every walk after it finds nothing to touch.
  Step(1.0);
  Game()->UpdateSight();
  EXPECT_EQ(Game()->FindWorld("loc01"), -1);
}

TEST_F(GameServerFrameTest, ALeavingClientGetsTheLogoutPacketOnceNoLongReplyIsPending) {
  Play();
  GameClient_t& client = Game()->GetGameClient();
  client.m_iFlags = GAME_CLIENT_LEAVING | GAME_CLIENT_PLAYING;
  Step(0.0);
  EXPECT_TRUE(ToClient().empty());  // not exactly 16
  // A long reply still going holds the packet back.
  struct Pending_c : GameDataSendState_c {
    bool Continue(int32_t, CommonServer_c*) override { return true; }
  };
  Game()->InstallSendState(0, new Pending_c);
  client.m_iFlags = GAME_CLIENT_LEAVING;
  Step(0.0);
  EXPECT_TRUE(ToClient().empty());
  Game()->ClearSendState(0);
  Step(0.0);
  EXPECT_EQ(ToClient(), std::vector<Bytes>{(Bytes{NET_PACKET_LOGOUT, 20})});
}

TEST_F(GameServerFrameTest, TheClientOnAWorldItsOwnedCharactersAndValuesByLevel) {
  Play();
  EXPECT_EQ(Game()->PickClientOnWorld(0), 0);
  EXPECT_EQ(Game()->PickClientOnWorld(1), -1);
  GameServerCharacter_i* hero = Game()->GetGameClient().m_Party[0];
  EXPECT_TRUE(Game()->IsCharacterOwnedByItsClient(hero));
  rpgCharacter_c stranger(777, "stranger");
  stranger.SetOwner(0);
  EXPECT_FALSE(Game()->IsCharacterOwnedByItsClient(&stranger));
  Game()->SetClientFlags(0, GAME_CLIENT_GENERATING);
  EXPECT_EQ(Game()->PickClientOnWorld(0), -1);  // not in game
  const float range[2] = {10.0f, 108.0f};
  const struct {
    float level, value;
  } levels[] = {{1.0f, 10.0f}, {50.0f, 59.0f}, {99.0f, 108.0f}, {0.0f, 10.0f}, {150.0f, 108.0f}};
  for (const auto& each : levels) EXPECT_FLOAT_EQ(GameServer_c::LerpByLevel(each.level, range), each.value);
}

TEST_F(GameServerFrameTest, OnlyAnOwnedCharacterSelectedWithTwoIsAFlaggedPartyMember) {
  Play();
  auto* hero = static_cast<rpgCharacter_c*>(Game()->GetGameClient().m_Party[0]);
  const uint32_t id = hero->GetNetworkId();
  const struct {
    uint32_t selection;
    int32_t slot;
    uint32_t id;
    bool flagged;
  } cases[] = {{0, 0, id, false}, {2, 0, id, true},  {6, 0, id, true},
               {4, 0, id, false}, {2, 1, id, false}, {2, 0, id + 100, false}};
  for (const auto& each : cases) {
    hero->m_uSelection = each.selection;
    EXPECT_EQ(Game()->IsPartyMemberFlagged(each.slot, each.id), each.flagged)
        << each.selection << " " << each.slot << " " << each.id;
  }
}

TEST_F(GameServerFrameTest, TeamScoresCountForTheTeamsOnlyWhileTheGameRuns) {
  ASSERT_TRUE(StartGame());
  // The new party's player joined team 0, which took the first entry.
  GameServerCharacter_i* hero = Game()->GetGameClient().m_Party[0];
  EXPECT_EQ(hero->GetTeamEntry(), 0);
  EXPECT_EQ(Game()->m_aiTeamEntries[0], 0);
  rpgCharacter_c ally(500, "ally"), loner(501, "loner"), nobody(502, "nobody");
  ally.m_iTeamKind = 1;
  loner.m_iTeamKind = 3;
  for (rpgCharacter_c* character : {&ally, &loner, &nobody}) Game()->AssignCharacterTeam(character);
  EXPECT_EQ(ally.GetTeamEntry(), 1);
  EXPECT_EQ(loner.GetTeamEntry(), 2);
  EXPECT_EQ(nobody.GetTeamEntry(), -1);
  // Before the game runs nothing counts.
  ToClient();
  Game()->AddScoreForCharacter(hero, 5);
  EXPECT_TRUE(ToClient().empty());
  GenerateMap();
  ToClient();
  ASSERT_EQ(Game()->m_iGameState, GAME_RUNNING);
  Game()->AddScoreForCharacter(hero, 5);
  Game()->AddScoreForCharacter(&ally, 2);
  Game()->AddScoreForCharacter(&loner, 9);  // an entry of its own belongs to no team
  Game()->AddScoreForCharacter(hero, 1);
  std::vector<Bytes> packets = ToClient();
  ASSERT_EQ(packets.size(), 3u);
  const Bytes firstAddition = packets[0];
  NetMsgTeamScore_t score;
  ASSERT_TRUE(Unpack({packets[1]}, NET_MSG_TEAM_SCORE, &score));
  EXPECT_EQ(score.m_iTeam, 1);
  EXPECT_EQ(score.m_iEntry, 1);
  EXPECT_EQ(score.m_uScore, 2u);
  ASSERT_TRUE(Unpack({firstAddition}, NET_MSG_TEAM_SCORE, &score));
  EXPECT_EQ(score.m_uScore, 5u);
  // The current scores: team 0 has 6, team 1 has 2.
  Game()->SendTeamScores();
  packets = ToClient();
  ASSERT_EQ(packets.size(), 2u);
  ASSERT_TRUE(Unpack({packets[0]}, NET_MSG_TEAM_SCORE, &score));
  EXPECT_EQ(score.m_iTeam, 0);
  EXPECT_EQ(score.m_uScore, 6u);
  ASSERT_TRUE(Unpack({packets[1]}, NET_MSG_TEAM_SCORE, &score));
  EXPECT_EQ(score.m_uScore, 2u);
}

TEST_F(GameServerFrameTest, TeamSlotsStopAtTheSixtyFourOfThePool) {
  ASSERT_TRUE(StartGame());
  // Characters of team kinds of their own each take an entry, up to the bound.
  std::vector<std::unique_ptr<rpgCharacter_c>> loners;
  while (Game()->m_TeamPool.UsedCount() < kTeamSlots) {
    loners.push_back(std::make_unique<rpgCharacter_c>(1000 + loners.size(), "loner"));
    loners.back()->m_iTeamKind = 3;
    Game()->AssignCharacterTeam(loners.back().get());
  }
  EXPECT_EQ(loners.back()->GetTeamEntry(), kTeamSlots - 1);
  rpgCharacter_c late(900, "late"), ally(901, "ally");
  late.m_iTeamKind = 3;
  ally.m_iTeamKind = 1;  // team 1 has no entry yet and finds none left
  TakeLines();
  for (rpgCharacter_c* character : {&late, &ally}) {
    Game()->AssignCharacterTeam(character);
    EXPECT_EQ(character->GetTeamEntry(), -1);
    EXPECT_TRUE(Logged("singleplayerserver: the 64 team slots are used, '" +
                       std::string(character->GetReplicateName()) + "' scores in none"));
  }
  EXPECT_EQ(Game()->m_TeamPool.UsedCount(), kTeamSlots);
  EXPECT_EQ(Game()->m_aiTeamEntries[1], -1);
  GenerateMap();
  ToClient();
  Game()->AddScoreForCharacter(&ally, 4);  // no entry: nothing counts, nothing is sent
  EXPECT_TRUE(ToClient().empty());
}

TEST_F(GameServerFrameTest, AFullCharacterTableSpendsTheIdFilingItNowhereAndSaysSo) {
  ASSERT_TRUE(StartGame());
  rpgCharacter_c filler(0, "filler");
  auto& table = Game()->m_Characters.m_Table;
  for (uint32_t id = 1000000; table.Count() < table.Size() && id < 1000000 + 4 * table.Size(); ++id)
    table.Insert(id, &filler);
  ASSERT_EQ(table.Count(), table.Size());
  rpgCharacter_c homeless(kGameServerNoId, "homeless");
  TakeLines();
  const uint32_t next = Game()->m_Characters.m_uNextId;
  // The clients count the id too: it is spent, and no lookup finds it.
  EXPECT_EQ(Game()->AssignCharacterId(&homeless), next);
  EXPECT_EQ(homeless.GetNetworkId(), next);
  EXPECT_EQ(Game()->m_Characters.m_uNextId, next + 1);
  EXPECT_EQ(Game()->FindCharacter(next), nullptr);
  EXPECT_TRUE(Logged("singleplayerserver: Error: the character table is full, 'homeless' gets id " +
                     std::to_string(next) + " that no one finds"));
  table.Clear();
}

// A character that only a client seeing it near its own characters may simulate.
class BoundCharacter_c : public rpgCharacter_c {
 public:
  using rpgCharacter_c::rpgCharacter_c;
  bool MayBeOwnedByAnyClient() override { return false; }
};

TEST_F(GameServerFrameTest, AnOwnerStaysWhileItSeesTheCharacterActiveElseTheNearestOwnedCharactersClient) {
  Play();
  GameClient_t& client = Game()->GetGameClient();
  GameServerCharacter_i* hero = client.m_Party[0];
  hero->SetWorld(0);
  BoundCharacter_c guard(0xFFFFFFFFu, "guard");
  rpgCharacter_c wanderer(0xFFFFFFFFu, "wanderer");
  for (rpgCharacter_c* each : {static_cast<rpgCharacter_c*>(&guard), &wanderer}) {
    Game()->AssignCharacterId(each);
    each->SetWorld(0);
  }
  const int32_t owned = client.m_iOwnedCount;
  // What each decision told the client: the character's id and whether it went elsewhere.
  auto divides = [&]() {
    std::vector<std::pair<int32_t, int>> told;
    for (const Bytes& packet : ToClient()) {
      NetMsgCharacterDivide_t divide;
      if (Unpack({packet}, NET_MSG_CHARACTER_DIVIDE, &divide))
        told.emplace_back(divide.m_iCharacter, divide.m_bOwnedElsewhere);
    }
    return told;
  };
  const auto id = static_cast<int32_t>(guard.GetNetworkId());
  using Told = std::vector<std::pair<int32_t, int>>;

  // Unseen and bound: nobody simulates it.
  Game()->DetermineCharacterOwner(&guard, 0, true);
  EXPECT_EQ(guard.GetOwner(), -1);
  EXPECT_TRUE(divides().empty());
  // Seen by the client, in game and active, its first owned character on the world: the owner of
  // the nearest owned character takes it.
  client.m_Sight.Push(guard.GetNetworkId());
  Game()->DetermineCharacterOwner(&guard, 0, true);
  EXPECT_EQ(guard.GetOwner(), 0);
  EXPECT_EQ(divides(), (Told{{id, 0}}));
  EXPECT_EQ(client.m_iOwnedCount, owned + 1);
  // Kept while seen and active, without a word.
  Game()->DetermineCharacterOwner(&guard, 0, true);
  EXPECT_EQ(guard.GetOwner(), 0);
  EXPECT_TRUE(divides().empty());
  // The client's window inactive: taken off, and the client hears it goes elsewhere.
  client.m_bActive = 0;
  Game()->DetermineCharacterOwner(&guard, 0, true);
  EXPECT_EQ(guard.GetOwner(), -1);
  EXPECT_EQ(divides(), (Told{{id, 1}}));
  EXPECT_EQ(client.m_iOwnedCount, owned);
  // Active again, but the only owned character is dead: it counts for nobody.
  client.m_bActive = 1;
  auto* player = static_cast<rpgCharacter_c*>(hero);
  player->m_fHealth = 0.0f;
  Game()->DetermineCharacterOwner(&guard, 0, true);
  EXPECT_EQ(guard.GetOwner(), -1);
  player->m_fHealth = 100.0f;
  client.m_bActive = 0;
  // A character the client lists among its own is its, active or not; without telling, no word.
  client.m_OwnedIds.Push(guard.GetNetworkId());
  Game()->DetermineCharacterOwner(&guard, 0, false);
  EXPECT_EQ(guard.GetOwner(), 0);
  EXPECT_TRUE(divides().empty());
  client.m_OwnedIds.Remove(guard.GetNetworkId());
  // Any client may simulate the other: the least loaded client in game on its world, seen or not.
  client.m_bActive = 1;
  Game()->DetermineCharacterOwner(&wanderer, 0, true);
  EXPECT_EQ(wanderer.GetOwner(), 0);
  Game()->SetClientFlags(0, GAME_CLIENT_GENERATING);
  wanderer.SetOwner(-1);
  Game()->DetermineCharacterOwner(&wanderer, 0, true);
  EXPECT_EQ(wanderer.GetOwner(), -1);
  for (rpgCharacter_c* each : {static_cast<rpgCharacter_c*>(&guard), &wanderer})
    Game()->RemoveCharacter(each);
}

TEST_F(GameServerFrameTest, EachSecondTheOwnersAreDecidedAgainAndTheClientHearsEachChangeInOrder) {
  GameServerSetWorldFactory(
      [](const char* map, uint32_t seed, int32_t ns, int32_t creator) -> GameServerWorld_c* {
        return new SightWorld_c(map, seed, ns, creator);
      });
  Play();
  GameClient_t& client = Game()->GetGameClient();
  GameServerCharacter_i* hero = client.m_Party[0];
  hero->SetWorld(0);
  BoundCharacter_c guard(0xFFFFFFFFu, "guard");
  Game()->AssignCharacterId(&guard);
  guard.SetWorld(0);
  guard.SetPosition(D3DXVECTOR4(20.0f, 0.0f, 0.0f, 1.0f));
  SightWorld_c::s_Characters = {hero, &guard};
  const auto id = static_cast<int32_t>(guard.GetNetworkId());
  const int32_t owned = client.m_iOwnedCount;
  // NET_MSG_CHARACTER_DIVIDE in the order sent: the character's id and whether it went elsewhere.
  using Told = std::vector<std::pair<int32_t, int>>;
  auto divides = [&]() {
    Told told;
    for (const Bytes& packet : ToClient()) {
      NetMsgCharacterDivide_t divide;
      if (Unpack({packet}, NET_MSG_CHARACTER_DIVIDE, &divide))
        told.emplace_back(divide.m_iCharacter, divide.m_bOwnedElsewhere);
    }
    return told;
  };
  const std::string takenOff = "singleplayerserver: DetermineCharacterOwner: Character " +
                               std::to_string(id) + " taken off from client 0, that has " +
                               std::to_string(owned) + " objects now";

  // The second's pass sees the guard beside the hero and gives it to the hero's client.
  Step(1.0);
  EXPECT_EQ(guard.GetOwner(), 0);
  EXPECT_EQ(divides(), (Told{{id, 0}}));
  EXPECT_EQ(client.m_iOwnedCount, owned + 1);
  // The next keeps it without a word.
  Step(1.0);
  EXPECT_TRUE(divides().empty());
  // The client's window goes inactive: the owners are decided again at once and the guard,
  // which no other client may take, is taken off.
  TakeLines();
  Send(NetMsgFlag_t{NET_MSG_GAME_ACTIVATE, 0});
  Step(0.0);
  EXPECT_EQ(guard.GetOwner(), -1);
  EXPECT_EQ(divides(), (Told{{id, 1}}));
  EXPECT_EQ(client.m_iOwnedCount, owned);
  EXPECT_TRUE(Logged(takenOff));
  // Active again: given back.
  Send(NetMsgFlag_t{NET_MSG_GAME_ACTIVATE, 1});
  Step(0.0);
  EXPECT_EQ(guard.GetOwner(), 0);
  EXPECT_EQ(divides(), (Told{{id, 0}}));
  // With one client slot a character can only change between the client and nobody; code that
  // moves a character between clients takes it off before it gives it: {id, true}, then
  // {id, false}, the count unchanged.
  Game()->TakeCharacterOffClient(&guard, true);
  Game()->GiveCharacterToClient(&guard, 0, true);
  EXPECT_EQ(divides(), (Told{{id, 1}, {id, 0}}));
  EXPECT_EQ(guard.GetOwner(), 0);
  EXPECT_EQ(client.m_iOwnedCount, owned + 1);
  // Untold, nothing is sent.
  Game()->TakeCharacterOffClient(&guard, false);
  EXPECT_TRUE(divides().empty());
  EXPECT_EQ(guard.GetOwner(), -1);
  Game()->RemoveCharacter(&guard);
}

TEST_F(GameServerFrameTest, APartyMemberWhoLeavesHasItsOwnerDecidedAgainAndTheClientHearsOfIt) {
  Play();
  GameClient_t& client = Game()->GetGameClient();
  auto* hero = static_cast<rpgCharacter_c*>(client.m_Party[0]);
  hero->SetWorld(0);
  const auto id = static_cast<int32_t>(hero->GetNetworkId());
  const int32_t owned = client.m_iOwnedCount;
  rpgCharacter_c stranger(0xFFFFFFFFu, "stranger"), lookalike(0xFFFFFFFFu, "lookalike");
  lookalike.m_bPartyCharacter = 1;  // a player of no party here
  for (rpgCharacter_c* each : {&stranger, &lookalike}) {
    Game()->AssignCharacterId(each);
    EXPECT_FALSE(Game()->RemoveFromParty(each)) << each->GetReplicateName();
  }
  EXPECT_TRUE(ToClient().empty());

  ASSERT_TRUE(Game()->RemoveFromParty(hero));
  EXPECT_EQ(client.m_Party.Count(), 0);
  EXPECT_FALSE(hero->IsPartyCharacter());
  EXPECT_EQ(Game()->FindCharacter(hero->GetNetworkId()), hero);  // the game server keeps it
  // Still among the client's own ids: the client simulates it again, and is told so before the
  // removal.
  EXPECT_EQ(hero->GetOwner(), 0);
  EXPECT_EQ(client.m_iOwnedCount, owned);
  const std::vector<Bytes> packets = ToClient();
  EXPECT_EQ(MessageIds(packets),
            (std::vector<int>{NET_MSG_CHARACTER_DIVIDE, NET_MSG_CHARACTER_PARTY_REMOVE}));
  NetMsgCharacterDivide_t divide;
  ASSERT_TRUE(Unpack(packets, NET_MSG_CHARACTER_DIVIDE, &divide));
  EXPECT_EQ(divide.m_iCharacter, id);
  EXPECT_EQ(divide.m_bOwnedElsewhere, 0);
  NetMsgCharacter_t removed;
  ASSERT_TRUE(Unpack(packets, NET_MSG_CHARACTER_PARTY_REMOVE, &removed));
  EXPECT_EQ(removed.m_iCharacter, id);
  // Out once: a second removal does nothing.
  EXPECT_FALSE(Game()->RemoveFromParty(hero));
  EXPECT_TRUE(ToClient().empty());
  for (rpgCharacter_c* each : {&stranger, &lookalike}) Game()->RemoveCharacter(each);
}

TEST_F(GameServerFrameTest, ALeavingClientsCharactersInAWorldLeaveTheGameAndTheResetClearsItsState) {
  Play();
  GameClient_t& client = Game()->GetGameClient();
  GameServerCharacter_i* hero = client.m_Party[0];
  hero->SetWorld(0);
  auto* imp = new rpgCharacter_c(0xFFFFFFFFu, "imp");
  Game()->KeepCharacter(imp);
  imp->SetWorld(0);
  client.m_OwnedIds.Push(imp->GetNetworkId());
  const auto heroId = static_cast<int32_t>(hero->GetNetworkId());
  const auto impId = static_cast<int32_t>(imp->GetNetworkId());
  // What the client reported of its interface.
  client.m_UiState.m_iTrackedQuest = 4;
  client.m_afCamera[0] = 1.0f;
  client.m_fFarDistance = 500.0f;
  client.m_aiUiIds[3] = 7;
  std::strcpy(client.m_aVariables[0].m_szName, "zoom");
  client.m_aVariables[0].m_fValue = 2.0f;
  client.m_aPlayerUiStates[2].m_iCharacter = heroId;
  client.m_dLastReplicateTime = 5.0;
  client.m_bActive = 0;
  ToClient();

  Game()->Logout(0);
  // Each was taken from the game, the client told before it went.
  std::vector<int32_t> removed;
  for (const Bytes& packet : ToClient()) {
    NetMsgCharacter_t remove;
    if (Unpack({packet}, NET_MSG_CHARACTER_REMOVE, &remove)) removed.push_back(remove.m_iCharacter);
  }
  EXPECT_EQ(removed, (std::vector<int32_t>{heroId, impId}));
  EXPECT_TRUE(imp->m_bDeleted);
  EXPECT_EQ(Game()->FindCharacter(impId), nullptr);
  // The last client gone, the reset gives the client its first state.
  EXPECT_EQ(client.m_iFlags, 0);
  EXPECT_EQ(client.m_iWorld, -1);
  EXPECT_EQ(client.m_OwnedIds.Count(), 0);
  EXPECT_EQ(client.m_Party.Count(), 0);
  EXPECT_EQ(client.m_UiState.m_iTrackedQuest, 0);
  EXPECT_EQ(client.m_afCamera[0], 0.0f);
  EXPECT_EQ(client.m_fFarDistance, 0.0f);
  for (int32_t uiId : client.m_aiUiIds) EXPECT_EQ(uiId, -1);
  EXPECT_EQ(client.m_aVariables[0].m_szName[0], '\0');
  EXPECT_EQ(client.m_aVariables[0].m_fValue, 0.0f);
  EXPECT_EQ(client.m_aPlayerUiStates[2].m_iCharacter, -1);
  EXPECT_EQ(client.m_dLastReplicateTime, 0.0);
  EXPECT_EQ(client.m_bActive, 1);
  EXPECT_EQ(Game()->m_aiTeamEntries[0], -1);
  EXPECT_EQ(Game()->m_aiTeamEntries[1], -1);
}

// The world of a client's replicate, which notes the ids it carries.
class IdsWorld_c : public ReplicateServerWorld_i {
 public:
  ReplicateServerCharacter_i* FindCharacter(uint32_t id) override {
    m_Ids.push_back(static_cast<int32_t>(id));
    return nullptr;
  }
  void UpdatePlacement(ReplicateServerCharacter_i*) override {}
  std::vector<int32_t> m_Ids;
};

TEST_F(GameServerFrameTest, TheWorldsCreatorHearsWhatChangedOnTheServerWhenItsWorldIsHandedOver) {
  ASSERT_TRUE(StartGame());
  GameServerCharacter_i* hero = Game()->GetGameClient().m_Party[0];
  hero->SetWorld(0);
  rpgCharacter_c fresh(0xFFFFFFFFu, "fresh"), told(0xFFFFFFFFu, "told"), elsewhere(0xFFFFFFFFu, "elsewhere");
  for (rpgCharacter_c* each : {&fresh, &told, &elsewhere}) {
    Game()->AssignCharacterId(each);
    each->SetWorld(each == &elsewhere ? 1 : 0);
  }
  // What a full replicate carried is no change any more, until the rules change it.
  ServerReplicateChar_c before(true);
  ReplicateAddEntry(&before, &told);
  ASSERT_EQ(before.Build(), 1);
  ToClient();
  GenerateMap();
  EXPECT_EQ(Game()->GetWorld(0)->m_iCreator, -1);
  IdsWorld_c carried;
  int replicates = 0;
  for (const Bytes& packet : ToClient()) {
    if (packet[0] != kReplicateTagCharacters) continue;
    ++replicates;
    ServerReplicateChar_c replicate(packet.data() + 1, static_cast<int32_t>(packet.size()) - 1);
    EXPECT_TRUE(ServerReplicateChar_c::Apply(&replicate, &carried));
  }
  EXPECT_EQ(replicates, 1);
  // The party first.
  EXPECT_EQ(carried.m_Ids, (std::vector<int32_t>{static_cast<int32_t>(hero->GetNetworkId()),
                                                 static_cast<int32_t>(fresh.GetNetworkId())}));
  for (rpgCharacter_c* each : {&fresh, &told, &elsewhere}) Game()->RemoveCharacter(each);
}

TEST_F(GameServerFrameTest, AClientWithoutCharactersTakesThePlayersOfTheWorldItJoinsAndTheyEnterIt) {
  // No player character for the new game: the client owns nothing when its world is handed over.
  g_GameServerHooks.m_pfnCreatePlayerCharacter = [](GameServer_c*, const char*) -> GameServerCharacter_i* {
    return nullptr;
  };
  ASSERT_TRUE(StartGame());
  rpgCharacter_c player(0xFFFFFFFFu, "player"), native(0xFFFFFFFFu, "native"), away(0xFFFFFFFFu, "away");
  player.m_bPartyCharacter = away.m_bPartyCharacter = 1;
  for (rpgCharacter_c* each : {&player, &native, &away}) {
    Game()->AssignCharacterId(each);
    each->SetWorld(each == &away ? 1 : 0);
  }
  Events().clear();
  GenerateMap();
  GameClient_t& client = Game()->GetGameClient();
  EXPECT_EQ(client.m_iFlags, GAME_CLIENT_PLAYING);
  EXPECT_EQ(std::vector<uint32_t>(client.m_OwnedIds.begin(), client.m_OwnedIds.end()),
            std::vector<uint32_t>{player.GetNetworkId()});
  EXPECT_EQ(player.GetOwner(), 0);
  EXPECT_EQ(client.m_iOwnedCount, 1);
  EXPECT_NE(std::find(Events().begin(), Events().end(), "loc01_enter:-1"), Events().end());
  EXPECT_EQ(std::count_if(Events().begin(), Events().end(),
                          [](const std::string& event) { return event.find("_enter") != std::string::npos; }),
            1);
  for (rpgCharacter_c* each : {&player, &native, &away}) Game()->RemoveCharacter(each);
}

// A timed script that notes the game clock at each firing.
class GameClockDemon_c : public Demon_c {
 public:
  GameClockDemon_c(const double* clock, std::vector<double>* times, double period)
      : m_pClock(clock), m_pTimes(times) {
    m_dTimeLeft = m_dPeriod = period;
  }
  bool Fire(ScriptSystem_c*) override {
    m_pTimes->push_back(*m_pClock);
    return true;
  }
  const double* m_pClock;
  std::vector<double>* m_pTimes;
};

TEST_F(GameServerFrameTest, TheGamesTimedScriptsCountGameTimeWhileTheGamePlays) {
  Play();
  ASSERT_EQ(Game()->m_iGameState, GAME_RUNNING);
  std::vector<double> times;
  // Every game minute: 2.5 real seconds at 24 game seconds a second.
  Game()->m_TimedScripts.Add(new GameClockDemon_c(&Game()->m_Clock.m_dTime, &times, 60.0));
  const double start = Game()->m_Clock.m_dTime;
  Step(2.0);
  EXPECT_TRUE(times.empty());
  Step(1.0);
  ASSERT_EQ(times.size(), 1u);
  EXPECT_DOUBLE_EQ(times[0], start + 72.0);
  // A stopped clock and a paused client count nothing.
  Game()->m_Clock.m_bRunning = false;
  Step(10.0);
  Game()->m_Clock.m_bRunning = true;
  Game()->SetClientFlags(0, GAME_CLIENT_PAUSED);
  Step(10.0);
  EXPECT_EQ(times.size(), 1u);
  // Each firing starts a whole period again.
  Game()->SetClientFlags(0, GAME_CLIENT_PLAYING);
  Step(2.0);
  EXPECT_EQ(times.size(), 1u);
  Step(0.5);
  ASSERT_EQ(times.size(), 2u);
  EXPECT_DOUBLE_EQ(times[1], start + 72.0 + 60.0);
  // The reset takes them all.
  Game()->Reset();
  EXPECT_EQ(Game()->m_TimedScripts.GetCount(), 0);
}

TEST_F(GameServerFrameTest, ThePlayersCharacterIsFiledUnderThePlayersNameUntilTheServerLetsItGo) {
  // The current player's name: the profile's when the profiles layer gives one, else the name the
  // client logged in with, kept to 31 characters.
  ServerClient_t record = {};
  const std::string longName(40, 'g');
  const struct {
    const char* (*hook)();
    const char* login;
    std::string name;
  } names[] = {{nullptr, "hero", "hero"},
               {[]() { return "Aurelia"; }, "hero", "Aurelia"},
               {nullptr, longName.c_str(), longName.substr(0, 31)}};
  for (const auto& each : names) {
    LobbySetPlayerNameHook(each.hook);
    record.m_szName = each.login;
    EXPECT_EQ(std::string(LobbyPlayerName(record).Get()), each.name);
  }
  EXPECT_EQ(FindCurrentPlayerData(nullptr), nullptr);

  LobbySetPlayerNameHook([]() { return "Aurelia"; });
  ASSERT_TRUE(StartGame());
  EXPECT_EQ(std::string(Game()->m_szPlayerName.Get()), "Aurelia");
  GameServerCharacter_i* hero = Game()->GetGameClient().m_Party[0];
  EXPECT_EQ(FindCurrentPlayerData(Game()), hero);
  rpgCharacter_c guard(600, "guard"), smith(601, "smith");
  const struct {
    const char* name;
    GameServerCharacter_i* character;
    bool filed;
  } files[] = {{"", &guard, false},     {"Aurelia", &guard, false}, {longName.c_str(), &guard, true},
               {"guard", &guard, true}, {"smith", &smith, true},    {"smith", &guard, false}};
  for (const auto& each : files)
    EXPECT_EQ(Game()->FileNamedCharacter(each.name, each.character), each.filed) << each.name;
  EXPECT_EQ(FindCurrentPlayerData(Game()), hero);  // a name is filed once: the first stays
  // Names are kept to 31 characters and looked up so.
  EXPECT_EQ(Game()->FindNamedCharacter(longName.c_str()), &guard);
  EXPECT_EQ(Game()->FindNamedCharacter(longName.substr(0, 31).c_str()), &guard);
  EXPECT_EQ(Game()->FindNamedCharacter("smith"), &smith);
  EXPECT_EQ(Game()->FindNamedCharacter("hero"), nullptr);
  // Unfiling takes every name of the character.
  Game()->UnfileNamedCharacter(&guard);
  EXPECT_EQ(Game()->FindNamedCharacter("guard"), nullptr);
  EXPECT_EQ(Game()->FindNamedCharacter(longName.c_str()), nullptr);
  EXPECT_EQ(Game()->FindNamedCharacter("smith"), &smith);
  EXPECT_TRUE(Game()->FileNamedCharacter("guard", &guard));
  // The last client leaving lets the party go and resets the game: no name finds anything.
  Game()->Logout(0);
  EXPECT_EQ(FindCurrentPlayerData(Game()), nullptr);
  EXPECT_EQ(Game()->FindNamedCharacter("smith"), nullptr);
  EXPECT_EQ(Game()->FindNamedCharacter("guard"), nullptr);
}

// A server whose world array a test lays out.
class LaidOutServer_c : public GameServerSingle_c {
 public:
  LaidOutServer_c() : GameServerSingle_c("laid out", -1) {}
  GrowArray_T<GameServerWorld_c*, 16>& Worlds() { return m_Worlds; }
};

// A sight world that counts what the frames ask of it.
class CountingWorld_c : public SightWorld_c {
 public:
  using SightWorld_c::SightWorld_c;
  void Update(GameServer_c*, double) override { ++s_iUpdates; }
  void ReplicateChanges(GameServer_c*, int32_t index) override { s_Replicated.push_back(index); }
  static int s_iUpdates;
  static std::vector<int32_t> s_Replicated;
};
int CountingWorld_c::s_iUpdates;
std::vector<int32_t> CountingWorld_c::s_Replicated;

// Games read from saved files in a scratch media root, the current profile's folder.
class GameServerSavedWorldsTest : public GameServerFrameTest {
 protected:
  void SetUp() override {
    GameServerFrameTest::SetUp();
    m_Media = test::ScratchDir() + "/saved_worlds_media";
    std::filesystem::remove_all(m_Media);
    ASSERT_TRUE(test::WriteFile(m_Media + "/readme.txt", "media\n"));
    SetMediaRootOverride(m_Media.c_str());
    // The default profile's saves: its folder is the profile root.
    mq::SetProfileRootOverride(m_Media.c_str());
    CountingWorld_c::s_iUpdates = 0;
    CountingWorld_c::s_Replicated.clear();
    // A saved character's body names its record, or none: a load sets it up from the table's row,
    // "default" for a character without one.
    constexpr char kCharacters[] = "@head;Class;Level\ndefault;CIVIL;1\n";
    ASSERT_TRUE(RpgCharacterTableLoadMemory(kCharacters, sizeof(kCharacters) - 1));
    GameServerSetWorldFactory(
        [](const char* map, uint32_t seed, int32_t ns, int32_t creator) -> GameServerWorld_c* {
          return new CountingWorld_c(map, seed, ns, creator);
        });
  }
  void TearDown() override {
    SerializerReset();
    RpgCharacterTableFree();
    SetMediaRootOverride(nullptr);
    mq::SetProfileRootOverride(nullptr);
    GameServerFrameTest::TearDown();
  }
  std::string Path(const std::string& name) const { return m_Media + "/" + name; }
  // "<name>.saved" written by hand: one party character and the worlds as laid out.
  bool WriteSave(const std::string& name, LaidOutServer_c& server) {
    rpgCharacter_c hero(0xFFFFFFFFu, "hero");
    GrowArray_T<GameServerCharacter_i*, 8> party;
    party.Push(&hero);
    bool written;
    {
      Writeable_c stream(Path(name + ".saved").c_str(), kSavedGameVersion);
      written = stream.Open();
      SerializerTransferRegistry(stream, true);
      char mapName[256] = "loc01";
      stream.Transfer(mapName, sizeof(mapName));
      written = written && TransferPlayerCharacters(stream, &server, &party) &&
                SerializeSingleGame(stream, &server, 0) && stream.Close();
    }
    party.Free();
    return written && FileRegister(Path(name + ".saved").c_str());
  }
  std::string m_Media;
};

TEST_F(GameServerSavedWorldsTest, AnEmptyWorldEntryOfASaveIsSkippedByEveryWalk) {
  static int s_applied;
  s_applied = 0;
  g_GameServerHooks.m_pfnApplyReplicate = [](GameServer_c*, int32_t, int32_t world, const uint8_t*, int32_t) {
    return world == 1 && ++s_applied > 0;
  };
  // The first world's creator left it mid-generation; the party plays on the second.
  {
    LaidOutServer_c server;
    server.Worlds().Push(nullptr);
    GameServerWorld_c* world = GameServerCreateWorld("loc01", 5, 0, -1);
    world->m_iState = SERVER_WORLD_RUNNING;
    server.Worlds().Push(world);
    server.GetGameClient().m_iWorld = 1;
    ASSERT_TRUE(WriteSave("gap", server));
  }
  FromClient(Login("hero"));
  Step();
  NetMsgGameLoad_t load = {};
  load.m_uId = NET_MSG_GAME_LOAD;
  std::strcpy(load.m_szSaveName, "gap");
  Send(load);
  Step();
  ASSERT_NE(Game(), nullptr);
  GameServer_c* game = Game();
  // The lookups.
  ASSERT_EQ(game->GetWorldCount(), 2);
  EXPECT_EQ(game->GetWorld(0), nullptr);
  EXPECT_EQ(game->FindWorld("loc01"), 1);
  EXPECT_EQ(game->FindWorld("loc02"), -1);
  EXPECT_EQ(game->GetClientWorld(0), game->GetWorld(1));
  NetMsgMap_t map;
  ASSERT_TRUE(Unpack(ToClient(), NET_MSG_MAP, &map));
  EXPECT_EQ(map.m_uSeed, 5u);
  EXPECT_EQ(map.m_bStaticOnly, 1);

  // The client has its world and plays: the frames update and replicate the one world there is.
  NetMsgMapGenerated_t generated = {};
  generated.m_uId = NET_MSG_MAP_GENERATED;
  Send(generated);
  Step();
  EXPECT_EQ(game->GetGameClient().m_iFlags, GAME_CLIENT_PLAYING);
  EXPECT_EQ(game->m_iGameState, GAME_RUNNING);
  ToClient();
  CountingWorld_c::s_iUpdates = 0;
  CountingWorld_c::s_Replicated.clear();
  game->m_Clock.m_dTime = 15 * 3600.0 + 59 * 60.0 + 59.5;
  for (int i = 0; i < 4; ++i) Step();
  EXPECT_EQ(CountingWorld_c::s_iUpdates, 4);
  EXPECT_EQ(CountingWorld_c::s_Replicated, (std::vector<int32_t>{1, 1}));
  // The clock tells the one world's client of the new period, and of a time shift.
  ASSERT_TRUE(game->TimeShift(1.0, 1.0));
  EXPECT_EQ(MessageIds(ToClient()), (std::vector<int>{NET_MSG_GAME_TIME_OF_DAY, NET_MSG_TIMESHIFT}));

  // Sight and owners: the hero sees the stranger beside it on its world.
  GameServerCharacter_i* hero = game->GetGameClient().m_Party[0];
  hero->SetWorld(1);
  rpgCharacter_c stranger(0xFFFFFFFFu, "stranger");
  game->AssignCharacterId(&stranger);
  stranger.SetWorld(1);
  stranger.SetPosition(D3DXVECTOR4(10.0f, 0.0f, 0.0f, 1.0f));
  SightWorld_c::s_Characters = {hero, &stranger};
  Step(1.0);
  EXPECT_GE(game->GetGameClient().m_Sight.Find(stranger.GetNetworkId()), 0);
  EXPECT_EQ(stranger.GetOwner(), 0);

  // A replicate from the client reaches its own world.
  FromClient({NET_PACKET_CHARACTER_REPLICATE, 1, 2, 3});
  Step(0.0);
  EXPECT_EQ(s_applied, 1);
  EXPECT_EQ(game->GetClientRecord().m_iBadPackets, 0);

  // A save keeps the empty entry where it was.
  ToClient();
  NetMsgGameSave_t save = {};
  save.m_uId = NET_MSG_GAME_SAVE;
  std::strcpy(save.m_szSaveName, "again");
  Send(save);
  Step(0.0);
  NetMsgProfileSaveState_t state;
  ASSERT_TRUE(Unpack(ToClient(), NET_MSG_PROFILE_SAVE_STATE, &state));
  EXPECT_EQ(state.m_iState, PROFILE_SAVE_DONE);
  {
    LaidOutServer_c reread;
    GrowArray_T<GameServerCharacter_i*, 8> characters;
    char mapName[256] = {};
    Readable_c stream(FileOpenPath(Path("again.saved").c_str()), kSavedGameVersion);
    EXPECT_TRUE(ReadSavedGame(stream, &reread, &characters, mapName));
    ASSERT_EQ(reread.GetWorldCount(), 2);
    EXPECT_EQ(reread.GetWorld(0), nullptr);
    EXPECT_STREQ(reread.GetWorld(1)->GetMapName(), "loc01");
    EXPECT_EQ(reread.GetGameClient().m_iWorld, 1);
    for (GameServerCharacter_i* character : characters) {
      reread.RemoveCharacter(character);
      character->Release();
    }
  }

  // The last client's logout lets every world go.
  game->RemoveCharacter(&stranger);
  game->Logout(0);
  EXPECT_EQ(game->GetWorldCount(), 0);
  Step(1.0);
}

}  // namespace
