// MoveCharacterToWorldTest.cpp -- a server character moved from one world of the game to another,
// at both ends of the in-process link: the client playing the new world meets it through its own
// handlers (its creation, its role-playing state, its variations and spell delays), the client
// playing the old world sees it go; the party's hero travels with its client's party and stays
// one member there; the moves refused change nothing.
#include <cstdio>
#include <string>
#include <vector>

#include "characters/CharacterLinks.h"
#include "characters/CharacterClasses.h"
#include "characters/Party.h"
#include "characters/ObjectIdTables.h"
#include "net/ClientReplicate.h"
#include "net/GameNetCharacterMessages.h"
#include "net/NetPacket.h"
#include "net/handlers/ClientCharacterHandlers.h"
#include "net/handlers/ClientCharacters.h"
#include "net/handlers/ClientMessageHandlers.h"
#include "rpg/rpgCharacter.h"
#include "rpg/rpgCharacterInfo.h"
#include "rpg/rpgCharacterTable.h"
#include "rpg/hxCharacterInfo.h"
#include "tests/net/GameServerTestSupport.h"

namespace {
constexpr char kCharacters[] =
    "@head;Class;level;StatPoints1;StatPoints99\n"
    "hero_ann;HERO;50;10;108\n"
    "wolf;INSECT;3;0;0\n";
constexpr int32_t kHero = 0, kWolf = 1;

// A server character whose spells have running delays.
class DelayedCharacter_c : public rpgCharacter_c {
 public:
  using rpgCharacter_c::rpgCharacter_c;
  void GetRunningSpellDelays(GrowArray_T<GameServerSpellDelay_t, 16>* delays) override {
    for (const GameServerSpellDelay_t& delay : m_Delays) delays->Push(delay);
  }
  std::vector<GameServerSpellDelay_t> m_Delays;
};

// The client's character table, as its replicate reader searches it.
class ClientObjects_c : public ReplicateClientObjects_i {
 public:
  ReplicateCharacter_i* FindCharacter(uint32_t id) override {
    return static_cast<NPC_c*>(ObjectIdFind(OBJECT_IDS_CHARACTERS, id));
  }
  ReplicateItem_i* FindItem(uint32_t) override { return nullptr; }
};

class MoveCharacterToWorldTest : public GameServerTest {
 protected:
  void SetUp() override {
    // Plain worlds, whatever test ran before: the move itself, without a world's answer to its map.
    GameServerSetWorldFactory(nullptr);
    GameServerTest::SetUp();
    ASSERT_TRUE(RpgCharacterTableLoadMemory(kCharacters, sizeof(kCharacters) - 1));
    // The characters the messages make get the client's role-playing data.
    g_CharacterLinks.m_pfnCreateRpgData = hxCharacterInfoCreate;
    SetCharacterDefinitionTest([](const char*) { return true; });
    m_SavedCreationHooks = g_ClientCreationHooks;
    g_ClientCreationHooks = {};
    ClientRegisterMessageHandlers();
    ResetObjectIdTables();
    ReplicateSetClientObjects(&m_ClientObjects);
    NetLogOpenChannel(NET_LOG_CLIENT, true);
    g_GameServerHooks.m_pfnFindPortal = [](int32_t index, String256_c* map) {
      *map = "loc02";
      return index == 1;
    };
  }
  void TearDown() override {
    while (PartyCount() > 0) PartyRemove(PartyMember(0));
    // The client's handlers, and with them the characters the client made, go with the module.
    GameServerTest::TearDown();
    ResetObjectIdTables();
    ReplicateSetClientObjects(nullptr);
    NetLogOpenChannel(NET_LOG_CLIENT, false);
    g_ClientCreationHooks = m_SavedCreationHooks;
    g_CharacterLinks.m_pfnCreateRpgData = nullptr;
    SetCharacterDefinitionTest(nullptr);
    RpgCharacterTableFree();
  }

  // The client plays loc02, the game's second world; loc01 stays the first.
  void PlayTheSecondWorld() {
    ASSERT_TRUE(StartGame());
    GenerateMap();
    ToClient();
    Send(NetMsgNavigateMapRequest_t{NET_MSG_NAVIGATE_MAP_REQUEST, 1});
    Step();
    ToClient();
    GenerateMap();
    ToClient();
    ASSERT_EQ(Game()->GetGameClient().m_iWorld, 1);
    ASSERT_EQ(Game()->GetGameClient().m_iFlags, GAME_CLIENT_PLAYING);
    TakeLines();
    Events().clear();
  }
  // A character of the record on the world, filed with the game.
  template <typename Character_t = rpgCharacter_c>
  static Character_t* Place(const char* name, int32_t record, int32_t world) {
    auto* character = new Character_t(0xFFFFFFFFu, name);
    EXPECT_TRUE(character->SetUpFromRecord(record));
    character->SetPosition(D3DXVECTOR4(4.0f, 0.0f, 6.0f, 1.0f));
    character->SetWorld(world);
    Game()->KeepCharacter(character);
    return character;
  }
  // Each packet as its kind: a game message's id, or -2 for a character replicate.
  static std::vector<int> Kinds(const std::vector<Bytes>& packets) {
    std::vector<int> kinds;
    for (const Bytes& packet : packets)
      kinds.push_back(packet[0] == NET_PACKET_CHARACTER_REPLICATE ? -2
                      : packet[0] == kGameNetMessageTag           ? packet[1]
                                                                  : -1);
    return kinds;
  }
  // What the client's link does with the packet: a message to its dispatcher, a character
  // replicate applied.
  static void ToClientHandlers(const Bytes& packet) {
    const auto size = static_cast<int32_t>(packet.size());
    if (packet[0] == kGameNetMessageTag) {
      EXPECT_TRUE(ClientDispatchMessage(packet.data(), size));
    } else if (packet[0] == NET_PACKET_CHARACTER_REPLICATE) {
      ClientReplicateChar_c reader(packet.data() + 1, size - 1);
      EXPECT_TRUE(ClientReplicateChar_c::Apply(&reader));
    }
  }
  static NPC_c* ClientCharacter(uint32_t id) {
    return static_cast<NPC_c*>(ObjectIdFind(OBJECT_IDS_CHARACTERS, id));
  }

  ClientCreationHooks_t m_SavedCreationHooks = {};
  ClientObjects_c m_ClientObjects;
};

TEST_F(MoveCharacterToWorldTest, ACharacterComingToTheClientsWorldArrivesThroughTheClientsHandlers) {
  PlayTheSecondWorld();
  auto* ann = Place<DelayedCharacter_c>("hero_ann", kHero, 0);
  const uint32_t id = ann->GetNetworkId();
  ann->m_fHealth = 42.0f;
  ann->m_iAlignment = 2;
  ann->m_aiVariations[0] = 3;
  ann->m_aiVariations[2] = 1;
  ann->m_iVariationCount = 3;
  ann->m_Delays = {{1, 4, 2.5f, 5.0f}, {15, 31, 1.0f, 1.0f}};
  const int32_t recalculations = ann->m_iRecalculations;

  EXPECT_TRUE(Game()->MoveCharacterToWorld(ann, 1));
  EXPECT_EQ(ann->GetWorld(), 1);
  EXPECT_EQ(ann->m_iRecalculations, recalculations + 2) << "the move's and its replicate's";
  EXPECT_TRUE(Events().empty()) << "only a party character has an enter event";
  EXPECT_TRUE(Logged("singleplayerserver: Character goaway: 'hero_ann', id=" + std::to_string(id)));
  const std::vector<Bytes> packets = ToClient();
  // Created, replicated whole, then its variations and delays; nothing sends it away.
  ASSERT_EQ(Kinds(packets), (std::vector<int>{NET_MSG_CHARACTER_CREATE, -2, NET_MSG_CHARACTER_VARIATIONS,
                                              NET_MSG_CHARACTER_VARIATIONS, NET_MSG_CHARACTER_VARIATIONS,
                                              NET_MSG_CHARACTER_DELAYS, NET_MSG_CHARACTER_DELAYS}));
  for (int32_t slot = 0; slot < 3; ++slot) {
    NetMsgCharacterVariations_t variation;
    ASSERT_TRUE(Unpack({packets[2 + slot]}, NET_MSG_CHARACTER_VARIATIONS, &variation));
    EXPECT_EQ(variation.m_iCharacter, static_cast<int32_t>(id));
    EXPECT_EQ(variation.m_iSlot, slot);
    EXPECT_EQ(variation.m_iVariant, ann->m_aiVariations[slot]);
    EXPECT_EQ(variation.m_iExtra, -1);
  }

  // The client makes it a character of its own world, owned elsewhere, as the server has it.
  ToClientHandlers(packets[0]);
  auto* made = dynamic_cast<Player_c*>(ClientCharacter(id));
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->m_bOwnedHere, 0);
  EXPECT_EQ(made->m_iAlignment, 2);
  EXPECT_EQ(made->m_bRemoved, 0);
  EXPECT_EQ(PartyCount(), 0);
  made->m_aiPartVariantCounts[0] = 4;
  made->m_aiPartVariantCounts[2] = 2;
  for (size_t i = 1; i < packets.size(); ++i) ToClientHandlers(packets[i]);
  EXPECT_EQ(ClientCharacterRpg(made)->m_fHealth, 42.0f);
  EXPECT_EQ(made->m_aiPartVariants[0], 3);
  EXPECT_EQ(made->m_aiPartVariants[2], 1);
  EXPECT_EQ(made->m_aafSpellDelays[0][1][4], 2.5f);
  EXPECT_EQ(made->m_aafSpellDelays[1][1][4], 5.0f);
  EXPECT_EQ(made->m_aafSpellDelays[0][15][31], 1.0f);
  EXPECT_EQ(made->m_bRemoved, 0);
}

TEST_F(MoveCharacterToWorldTest, ACharacterLeavingTheClientsWorldGoesAwayOnTheClient) {
  PlayTheSecondWorld();
  rpgCharacter_c* wolf = Place("wolf", kWolf, 1);
  const uint32_t id = wolf->GetNetworkId();
  Game()->GetGameClient().m_Sight.Push(id);
  NetMsgCharacterCreate_t create;
  wolf->FillCreateRecord(0, &create);
  EXPECT_EQ(create.m_bOnMinimap, 1) << "a server character is shown on the minimap until a script hides it";
  ToClientHandlers(Pack(&create));
  ASSERT_NE(ClientCharacter(id), nullptr);
  EXPECT_EQ(ClientCharacter(id)->m_bOnMinimap, 1) << "so the client's senses see it";

  EXPECT_TRUE(Game()->MoveCharacterToWorld(wolf, 0));
  EXPECT_EQ(wolf->GetWorld(), 0);
  EXPECT_EQ(Game()->GetGameClient().m_Sight.Find(id), -1) << "no client sees it on the old world";
  const std::vector<Bytes> packets = ToClient();
  ASSERT_EQ(Kinds(packets), std::vector<int>{NET_MSG_CHARACTER_MAP_GOAWAY});
  TakeLines();
  ToClientHandlers(packets[0]);
  EXPECT_TRUE(Logged("\tcharacter wolf, id=" + std::to_string(id) + " goes away to another map"));
  EXPECT_EQ(ClientCharacter(id)->m_bRemoved, 1);
}

TEST_F(MoveCharacterToWorldTest, TheHeroTravelsWithItsPartyAndStaysItsOneMemberOnTheClient) {
  ASSERT_TRUE(StartGame());
  GenerateMap();
  ToClient();
  auto* hero = static_cast<rpgCharacter_c*>(Game()->GetGameClient().m_Party[0]);
  hero->m_fHealth = 77.0f;
  // The client's own hero, in its party.
  NetMsgCharacterCreate_t create;
  hero->FillCreateRecord(0, &create);
  create.m_iRecord = kHero;
  ToClientHandlers(Pack(&create));
  NPC_c* member = ClientCharacter(hero->GetNetworkId());
  ASSERT_NE(member, nullptr);
  ASSERT_EQ(PartyCount(), 1);
  const int32_t recalculations = hero->m_iRecalculations;

  Send(NetMsgNavigateMapRequest_t{NET_MSG_NAVIGATE_MAP_REQUEST, 1});
  Step();
  ToClient();
  Events().clear();
  GenerateMap();
  EXPECT_EQ(hero->GetWorld(), 1);
  EXPECT_EQ(hero->m_iRecalculations, recalculations + 2) << "the move's and its replicate's";
  EXPECT_EQ(Events(), std::vector<std::string>{"loc02_enter:-1"});
  // Its client carried it: only its state comes, before the game starts on the new world.
  const std::vector<Bytes> packets = ToClient();
  EXPECT_EQ(Kinds(packets), (std::vector<int>{-2, NET_MSG_START_GAME, NET_MSG_MAP_GENERATED}));
  ToClientHandlers(packets[0]);
  EXPECT_EQ(PartyCount(), 1);
  EXPECT_EQ(PartyMember(0), member);
  EXPECT_EQ(ClientCharacter(hero->GetNetworkId()), member);
  EXPECT_EQ(member->m_bRemoved, 0);
  EXPECT_EQ(ClientCharacterRpg(member)->m_fHealth, 77.0f);
}

TEST_F(MoveCharacterToWorldTest, AMoveToTheSameWorldFromNoWorldOrToNoWorldChangesNothing) {
  PlayTheSecondWorld();
  const struct {
    const char* what;
    int32_t from, to;
    const char* line;  // the refusal's, if any
  } cases[] = {
      {"the same world", 1, 1, "Can't move character %i - the same map"},
      {"a character in no world", -1, 1, nullptr},
      {"a world that is not there", 1, 2, nullptr},
      {"a world far off", 0, -7, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    rpgCharacter_c* wolf = Place("wolf", kWolf, c.from);
    const int32_t recalculations = wolf->m_iRecalculations;
    TakeLines();
    EXPECT_FALSE(Game()->MoveCharacterToWorld(wolf, c.to));
    EXPECT_EQ(wolf->GetWorld(), c.from);
    EXPECT_EQ(wolf->m_iRecalculations, recalculations);
    EXPECT_TRUE(ToClient().empty());
    const std::vector<std::string> lines = TakeLines();
    if (c.line) {
      char expected[128];
      std::snprintf(expected, sizeof(expected), c.line, static_cast<int32_t>(wolf->GetNetworkId()));
      EXPECT_EQ(lines, std::vector<std::string>{std::string("singleplayerserver: ") + expected});
    } else {
      EXPECT_TRUE(lines.empty());
    }
  }
}
}  // namespace
