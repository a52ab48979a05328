// ServerCharacterSpawnTest.cpp -- server characters entering a world and the party over the
// in-process link: a spawned character shown to the world's client by its creation record and a
// full replicate, its summoner's alignment and team, its "init" event on a running world, no
// record for a world without a client; a hero joining the party (the client told with
// NET_MSG_CHARACTER_PARTY_ADD), a party character or one of another class refused unchanged.
#include <algorithm>

#include "net/GameNetCharacterMessages.h"
#include "rpg/rpgCharacter.h"
#include "rpg/rpgCharacterSpawn.h"
#include "rpg/rpgCharacterTable.h"
#include "tests/net/GameServerTestSupport.h"

namespace {
constexpr char kCharacters[] =
    "@head;Class;level;StatPoints1;StatPoints99\n"
    "trader_jon;TRADER;5;0;0\n"
    "hero_ann;HERO;50;10;108\n"
    "wolf;INSECT;3;0;0\n";

class ServerCharacterSpawnTest : public GameServerTest {
 protected:
  void SetUp() override {
    GameServerTest::SetUp();
    ASSERT_TRUE(RpgCharacterTableLoadMemory(kCharacters, sizeof(kCharacters) - 1));
    // Events by name and the client they are run for.
    g_GameServerHooks.m_pfnFireEvent = [](GameServer_c*, const char* event, GameServerCharacter_i*, int32_t,
                                          int32_t slot, GameServerCharacter_i*) {
      Events().push_back(std::string(event) + "@" + std::to_string(slot));
    };
  }
  void TearDown() override {
    RpgCharacterTableFree();
    GameServerTest::TearDown();
  }
  void Play() {
    ASSERT_TRUE(StartGame());
    GenerateMap();
    ToClient();
    TakeLines();
    Events().clear();
  }
  static rpgCharacter_c* Hero() { return static_cast<rpgCharacter_c*>(Game()->GetGameClient().m_Party[0]); }
  static rpgCharacter_c* Spawn(const char* name, rpgCharacter_c* summoner = nullptr, int32_t world = 0) {
    return SpawnServerCharacter(Game(), world, name, D3DXVECTOR4(4.0f, 1.0f, 6.0f, 1.0f), summoner, false,
                                2.5f, 30.0f);
  }
  static bool HasEvent(const std::string& event) {
    return std::find(Events().begin(), Events().end(), event) != Events().end();
  }
};

TEST_F(ServerCharacterSpawnTest, ASpawnedCharacterIsShownToTheWorldsClientByItsRecordThenAReplicate) {
  Play();
  const uint32_t next = Game()->m_Characters.m_uNextId;
  rpgCharacter_c* ann = Spawn("hero_ann");
  ASSERT_NE(ann, nullptr);
  EXPECT_EQ(ann->GetNetworkId(), next);
  EXPECT_EQ(Game()->FindCharacter(next), ann);
  EXPECT_EQ(ann->GetWorld(), 0);
  EXPECT_EQ(ann->m_iRecord, 1);
  EXPECT_EQ(ann->m_fLevel, 50.0f);
  EXPECT_EQ(ann->m_iStatPoints, 59);  // 10 + 49/98 of 98, no strategy to spend them
  EXPECT_FALSE(ann->IsPartyCharacter());
  EXPECT_EQ(ann->m_iRecalculations, 3);  // its set-up from the tables, its registration, its replicate
  EXPECT_TRUE(HasEvent("hero_ann_init@-1"));

  // The display refresh's body-part variations aside.
  std::vector<Bytes> packets = ToClient();
  std::erase_if(packets, [](const Bytes& packet) {
    return packet.size() >= 2 && packet[0] == kGameNetMessageTag && packet[1] == NET_MSG_CHARACTER_VARIATIONS;
  });
  ASSERT_EQ(packets.size(), 2u);
  EXPECT_EQ(MessageIds(packets), std::vector<int>{NET_MSG_CHARACTER_CREATE});
  EXPECT_EQ(packets[1][0], NET_PACKET_CHARACTER_REPLICATE);
  NetMsgCharacterCreate_t create;
  ASSERT_TRUE(Unpack(packets, NET_MSG_CHARACTER_CREATE, &create));
  EXPECT_EQ(create.m_iCharacter, static_cast<int32_t>(next));
  EXPECT_EQ(create.m_iRecord, 1);
  EXPECT_EQ(create.m_iParent, -1);
  EXPECT_EQ(create.m_iUniqueName, -1);
  EXPECT_EQ(create.m_afSpawnPoint[0], 4.0f);
  EXPECT_EQ(create.m_afPosition[2], 6.0f);
  EXPECT_EQ(create.m_afFacing[0], 1.0f);  // a new character faces along x
  // The client on the world simulates it.
  EXPECT_EQ(ann->GetOwner(), 0);
  EXPECT_EQ(create.m_bOwnedElsewhere, 0);
  EXPECT_EQ(create.m_bPartyMember, 0);
  EXPECT_EQ(create.m_bReplicate, 1);
  EXPECT_EQ(create.m_bTransform, 0);
  EXPECT_EQ(create.m_bSearch, 0);
  EXPECT_EQ(create.m_fSearchRadius, 2.5f);
  EXPECT_EQ(create.m_fSetupValue, 30.0f);  // the lifetime
  EXPECT_EQ(create.m_bDead, 0);

  // An unknown name makes nothing.
  EXPECT_EQ(Spawn("dragon"), nullptr);
  EXPECT_EQ(Game()->m_Characters.m_uNextId, next + 1);
  EXPECT_TRUE(ToClient().empty());
}

TEST_F(ServerCharacterSpawnTest, ASummonTakesItsSummonersAlignmentAndTeamAndANoClientWorldHearsNothing) {
  Play();
  Hero()->m_iAlignment = 4;
  const int32_t team = Hero()->GetTeamEntry();
  ASSERT_GE(team, 0);
  const int32_t members = Game()->m_TeamPool.Get(team)->m_iMembers;
  rpgCharacter_c* wolf = Spawn("wolf", Hero());
  ASSERT_NE(wolf, nullptr);
  EXPECT_EQ(wolf->m_iAlignment, 4);
  EXPECT_EQ(wolf->GetTeamEntry(), team);
  EXPECT_EQ(Game()->m_TeamPool.Get(team)->m_iMembers, members + 1);
  EXPECT_EQ(wolf->m_uSummoner, Hero()->GetNetworkId());
  EXPECT_EQ(Hero()->m_iSummoned, 1);
  // A party character's summon runs its "init" for the summoner's client.
  EXPECT_TRUE(HasEvent("wolf_init@0"));
  NetMsgCharacterCreate_t create;
  ASSERT_TRUE(Unpack(ToClient(), NET_MSG_CHARACTER_CREATE, &create));
  EXPECT_EQ(create.m_iParent, static_cast<int32_t>(Hero()->GetNetworkId()));
  EXPECT_EQ(create.m_iGroup, team);
  EXPECT_EQ(create.m_iAlignment, 4);

  // A world no client plays on gets neither the record nor a replicate, and runs no event.
  Events().clear();
  rpgCharacter_c* lost = Spawn("wolf", nullptr, 3);
  ASSERT_NE(lost, nullptr);
  EXPECT_EQ(lost->GetOwner(), -1);
  EXPECT_TRUE(ToClient().empty());
  EXPECT_FALSE(HasEvent("wolf_init@-1"));
}

TEST_F(ServerCharacterSpawnTest, AHeroJoinsThePartyOfTheClientWhichHearsOfIt) {
  Play();
  rpgCharacter_c* ann = Spawn("hero_ann");
  rpgCharacter_c* wolf = Spawn("wolf");
  ASSERT_TRUE(ann && wolf);
  ToClient();
  Events().clear();
  const int32_t owned = Game()->GetGameClient().m_OwnedIds.Count();

  struct Case_t {
    rpgCharacter_c* m_pCharacter;
    PartyAddResult_t m_eResult;
  };
  const Case_t refused[] = {{Hero(), PARTY_ADD_ALREADY_IN_PARTY}, {wolf, PARTY_ADD_NOT_A_HERO}};
  for (const Case_t& each : refused) {
    SCOPED_TRACE(each.m_pCharacter->m_szName.Get());
    EXPECT_EQ(PartyAddServerCharacter(Game(), each.m_pCharacter), each.m_eResult);
    EXPECT_TRUE(ToClient().empty());
    EXPECT_EQ(Game()->GetGameClient().m_OwnedIds.Count(), owned);
  }
  EXPECT_FALSE(wolf->IsPartyCharacter());

  EXPECT_EQ(PartyAddServerCharacter(Game(), ann), PARTY_ADD_DONE);
  EXPECT_TRUE(ann->IsPartyCharacter());
  EXPECT_EQ(ann->GetOwner(), 0);
  EXPECT_TRUE(Game()->IsCharacterOwnedByItsClient(ann));
  EXPECT_EQ(Game()->GetGameClient().m_OwnedIds.Count(), owned + 1);
  EXPECT_EQ(ann->GetTeamEntry(), Hero()->GetTeamEntry());
  EXPECT_TRUE(HasEvent("loc01_enter@0"));
  const std::vector<Bytes> packets = ToClient();
  // Its team's change, then the party's.
  EXPECT_EQ(MessageIds(packets), (std::vector<int>{NET_MSG_CHARACTER_GROUP, NET_MSG_CHARACTER_PARTY_ADD}));
  NetMsgCharacter_t add;
  ASSERT_TRUE(Unpack(packets, NET_MSG_CHARACTER_PARTY_ADD, &add));
  EXPECT_EQ(add.m_iCharacter, static_cast<int32_t>(ann->GetNetworkId()));
  // Once in the party it is not added again.
  EXPECT_EQ(PartyAddServerCharacter(Game(), ann), PARTY_ADD_ALREADY_IN_PARTY);
}
}  // namespace
