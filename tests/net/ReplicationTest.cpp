// ReplicationTest.cpp -- character, item and behaviour replicates between the client's characters
// and a server world over the in-process link: records, chunks, priorities, packet cuts, unknown
// ids, malformed chunks and the behaviour buffers that NET_MSG_BRAINS names.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ai/Behavior.h"
#include "ai/BrainFuzzy.h"
#include "characters/NPC.h"
#include "characters/Party.h"
#include "rpg/rpgCharacterStatsInfo.h"
#include "net/ClientReplicate.h"
#include "net/NetLink.h"
#include "net/NetLog.h"
#include "net/ReplicateBrains.h"
#include "net/ServerReplicate.h"
#include "objects/ServerWorld.h"
#include "rpg/rpgCharacter.h"
#include "rpg/rpgCharacterInfo.h"
#include "rpg/rpgItemInfo.h"
#include "scene/PartyActive.h"
#include "tests/net/SizedCharacter.h"

namespace {
using Bytes = std::vector<uint8_t>;
using Lines = std::vector<std::pair<int, std::string>>;

// Drives both ends of replication in one process: a replicate is filled with entries, built into
// bytes, cut into tagged packets, sent over the local link and applied to the objects of the other
// end. The fixture supplies the client's id tables, a server world and helpers that return the
// packets as they arrive. Log lines are gathered in this global through the sink and taken out by
// Drain, so tests can also check which path a reader took. Some tests skip the link and hand the
// built or handwritten bytes straight to a reader.
Lines g_Lines;
void Collect(int32_t channel, const char* line, int32_t length) {
  // The text is taken by its given length, without relying on a terminating zero.
  g_Lines.emplace_back(channel, std::string(line, static_cast<size_t>(length)));
}

// The client's object-id tables.
class ClientObjects_c : public ReplicateClientObjects_i {
 public:
  // A null result stands for an id the client does not know; the reader then skips that record and
  // goes on.
  ReplicateCharacter_i* FindCharacter(uint32_t id) override {
    auto found = m_Characters.find(id);
    return found == m_Characters.end() ? nullptr : found->second;
  }
  ReplicateItem_i* FindItem(uint32_t id) override {
    auto found = m_Items.find(id);
    return found == m_Items.end() ? nullptr : found->second;
  }
  // Both maps only borrow their objects: the tests own the items, and the fixture releases the
  // characters.
  std::map<uint32_t, ReplicateCharacter_i*> m_Characters;
  std::map<uint32_t, ReplicateItem_i*> m_Items;
};

// Holds the network, the log settings and the client's tables for one test. These are
// process-wide, so what SetUp installs, TearDown has to take back before the members they point to
// are destroyed.
class ReplicationTest : public testing::Test {
 protected:
  void SetUp() override {
    g_Lines.clear();
    NetLogSetSink(Collect);
    NetLogSetLevel(3);
    // Each channel is both enabled and opened, so that the lines the tests look for reach Collect.
    for (int channel = 0; channel < NET_LOG_CHANNELS; ++channel) {
      NetLogEnableChannel(channel, true);
      NetLogOpenChannel(channel, true);
    }
    ASSERT_TRUE(NetworkStartLocal());
    ASSERT_TRUE(g_pNetClient->Connect("127.0.0.1", -1));
    // The poll must report connection 0, the number that the send and receive helpers use for this
    // client.
    ASSERT_EQ(g_pNetServer->Poll(0), 0);
    ReplicateSetClientObjects(&m_Client);
    m_pWorld = std::make_unique<ServerWorld_c>();
    // The lambda captures nothing, so it records the placed ids in the static s_Placed. That list
    // outlives a test and is cleared below.
    m_pWorld->m_pPlacement = [](ServerWorld_c*, ReplicateServerCharacter_i* character) {
      s_Placed.push_back(character->GetNetworkId());
    };
    s_Placed.clear();
    // Lines logged while the link came up are dropped, leaving each test only its own.
    Drain();
  }
  void TearDown() override {
    ReplicateSetClientObjects(nullptr);
    for (NPC_c* npc : m_Npcs) {
      // The character leaves the party before its release, so the party is not left holding a
      // released one. The call is made for characters that never joined, too.
      PartyRemove(npc);
      npc->Release();
    }
    NetworkStop();
    // This drain comes while the sink is still set, so lines from the shutdown do not spill into a
    // later test.
    Drain();
    for (int channel = 0; channel < NET_LOG_CHANNELS; ++channel) {
      NetLogOpenChannel(channel, false);
      // Channels 3 and 4 end disabled, the others enabled, and all of them closed.
      NetLogEnableChannel(channel, channel != 3 && channel != 4);
    }
    NetLogSetLevel(0);
    NetLogSetSink(nullptr);
  }

  // The new character gets an rpgCharacterInfo_c, which is what lets the tests cast m_pRpgData to
  // that type. It is entered in the client's table under its id, where Apply looks it up, and
  // TearDown releases it.
  NPC_c* MakeNpc(uint32_t id, const char* name) {
    NPC_c* npc = new NPC_c(id, name);
    npc->m_pRpgData = new rpgCharacterInfo_c;
    m_Npcs.push_back(npc);
    m_Client.m_Characters[id] = npc;
    return npc;
  }
  // The fixture owns the character and the world gets its bare pointer. The unique_ptr keeps that
  // address stable when the vector grows.
  rpgCharacter_c* MakeServerCharacter(uint32_t id, const char* name) {
    m_ServerCharacters.push_back(std::make_unique<rpgCharacter_c>(id, name));
    // EXPECT and not ASSERT, since a gtest ASSERT returns without a value and cannot stand in a
    // function that returns one.
    EXPECT_TRUE(m_pWorld->AddCharacter(m_ServerCharacters.back().get()));
    return m_ServerCharacters.back().get();
  }

  // Sends a built replicate from one end in tagged packets; the bodies that arrive at the other.
  static std::vector<Bytes> SendFromClient(GameReplicate_c& replicate) {
    const uint8_t tag = replicate.GetPacketTag();
    const bool sent =
        replicate.SendPieces("Ardeth", NET_LOG_REPLICATE_CLIENT, [&](const uint8_t* piece, int32_t length) {
          return g_pNetClient->SendTwoParts(&tag, 1, piece, length, replicate.IsFull());
        });
    EXPECT_TRUE(sent);
    return Arrivals([](uint8_t* buffer) { return g_pNetServer->Receive(0, buffer, kNetMaxMessageSize); });
  }
  static std::vector<Bytes> SendFromServer(GameReplicate_c& replicate) {
    const uint8_t tag = replicate.GetPacketTag();
    EXPECT_TRUE(
        replicate.SendPieces("server", NET_LOG_REPLICATE_SERVER, [&](const uint8_t* piece, int32_t length) {
          return g_pNetServer->SendTwoParts(0, &tag, 1, piece, length, replicate.IsFull());
        }));
    return Arrivals([](uint8_t* buffer) { return g_pNetClient->Receive(buffer, kNetMaxMessageSize); });
  }
  template <typename Receive_t>
  static std::vector<Bytes> Arrivals(Receive_t receive) {
    std::vector<Bytes> packets;
    Bytes buffer(kNetMaxMessageSize);
    // Receives until a length of zero or less says that nothing is waiting. Each packet is copied
    // out because the buffer is used again for the next.
    for (int32_t length; (length = receive(buffer.data())) > 0;)
      packets.emplace_back(buffer.begin(), buffer.begin() + length);
    return packets;
  }
  // Drops the tag byte; the packet must hold at least that one byte.
  static Bytes Body(const Bytes& packet) { return Bytes(packet.begin() + 1, packet.end()); }
  static Lines Drain() {
    NetLogDrainAll();
    // Pending lines are pushed to the sink first, then the list is handed out and left empty, so a
    // second call returns only newer lines. A test that checks several lines of one step has to
    // keep the result.
    return std::exchange(g_Lines, {});
  }
  // Compares the whole text, leading tab included, and ignores the channel.
  static bool Logged(const Lines& lines, const std::string& text) {
    for (const auto& line : lines)
      if (line.second == text) return true;
    return false;
  }

  ClientObjects_c m_Client;
  std::unique_ptr<ServerWorld_c> m_pWorld;
  std::vector<NPC_c*> m_Npcs;
  std::vector<std::unique_ptr<rpgCharacter_c>> m_ServerCharacters;
  static std::vector<uint32_t> s_Placed;
};
std::vector<uint32_t> ReplicationTest::s_Placed;

// Lowest byte first, as the replicate stores its numbers: 40004 is 0x9C44 and gives 44 9C 00 00.
Bytes U32(uint32_t value) {
  return {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24)};
}
Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}
}  // namespace

TEST_F(ReplicationTest, TheClientsCharactersReachTheServerWorldAndTheServersComeBack) {
  NPC_c* hero = MakeNpc(11, "hero");
  NPC_c* dog = MakeNpc(12, "dog");
  rpgCharacter_c* serverHero = MakeServerCharacter(11, "hero");
  MakeServerCharacter(12, "dog");
  hero->m_afPosition[0] = 10.0f;
  static_cast<rpgCharacterInfo_c*>(hero->m_pRpgData)->m_iCurrentSpellSlot = 4;
  static_cast<rpgCharacterInfo_c*>(hero->m_pRpgData)->m_fLevel = 99.0f;  // the server's to say
  static_cast<rpgCharacterInfo_c*>(hero->m_pRpgData)->m_iMoney = 999;
  dog->m_iAnimationState = 3;

  ClientReplicateChar_c replicate(true);
  ReplicateAddEntry(&replicate, hero);
  ReplicateAddEntry(&replicate, dog);
  EXPECT_EQ(replicate.Build(), 2);
  EXPECT_EQ(replicate.GetEnds().Count(), 2);
  const std::vector<Bytes> packets = SendFromClient(replicate);
  ASSERT_EQ(packets.size(), 1u);
  EXPECT_EQ(packets[0][0], kReplicateTagCharacters);
  const Bytes body = Body(packets[0]);
  ServerReplicateChar_c reader(body.data(), static_cast<int32_t>(body.size()));
  ASSERT_TRUE(ServerReplicateChar_c::Apply(&reader, m_pWorld.get()));
  EXPECT_EQ(serverHero->m_iCurrentSpellSlot, 4);  // the client's choice
  EXPECT_EQ(serverHero->m_fLevel, 1.0f);          // not the client's to change
  EXPECT_EQ(serverHero->m_iMoney, 0);
  // The placement hook ran once for each of the two characters applied.
  EXPECT_EQ(s_Placed.size(), 2u);
  EXPECT_TRUE(Logged(Drain(), "Creating replicate for character 'hero', object id=11"));

  // The server's word on the rules comes back, with a statistics block the client has not had.
  serverHero->m_fLevel = 5.0f;
  serverHero->m_fHealth = 80.0f;
  serverHero->m_iMoney = 250;
  // The setter is given 3 and then 1, while the client's getter below is asked for 1 and then 3;
  // both mean the same delay.
  serverHero->SetSpellDelay(3, 1, 2.5f, 0.0f);
  serverHero->m_pStatistics = new rpgCharacterStatsInfo_c;
  serverHero->m_pStatistics->SetGroupValue(4, 6, 0.25f);
  // The character recomputes before its record: its statistics show its spent points, and no
  // attack spell leaves the damage groups empty.
  serverHero->m_afAddedStats[rpgCharacter_c::AddedStatSlot(RPG_STAT_STR)] = 3.0f;
  // The client moves on after its send, so a position of 10 coming back from the server would show
  // up in the check below.
  hero->m_afPosition[0] = 20.0f;
  ServerReplicateChar_c back(true);
  ReplicateAddEntry(&back, serverHero);
  ASSERT_EQ(back.Build(), 1);
  const std::vector<Bytes> returned = SendFromServer(back);
  ASSERT_EQ(returned.size(), 1u);
  const Bytes returnedBody = Body(returned[0]);
  ClientReplicateChar_c clientReader(returnedBody.data(), static_cast<int32_t>(returnedBody.size()));
  ASSERT_TRUE(ClientReplicateChar_c::Apply(&clientReader));
  auto* heroInfo = static_cast<rpgCharacterInfo_c*>(hero->m_pRpgData);
  EXPECT_EQ(heroInfo->m_fLevel, 5.0f);
  EXPECT_EQ(heroInfo->m_fHealth, 80.0f);
  EXPECT_EQ(heroInfo->m_iMoney, 250);
  EXPECT_EQ(heroInfo->GetSpellDelay(1, 3), 2.5f);
  // The client's character had no statistics block, so applying the record has to create one.
  ASSERT_NE(heroInfo->m_pStatistics, nullptr);
  EXPECT_EQ(heroInfo->m_pStatistics->GetSingle(0), 3.0f);
  // The 0.25 set above does not arrive: the recompute before the record clears the damage groups.
  EXPECT_EQ(heroInfo->m_pStatistics->GetGroupValue(4, 6), 0.0f);
  // The server wrote the "client" chunk empty: the character's own state is left as it is.
  EXPECT_EQ(hero->m_afPosition[0], 20.0f);
  // After the 4 bytes of the id comes the length of the "client" chunk. It counts itself, so 4
  // means an empty chunk.
  EXPECT_EQ(Bytes(returnedBody.begin() + 4, returnedBody.begin() + 8), U32(4));
}

TEST_F(ReplicationTest, BodiesAreCutIntoPacketsAtCharacterEnds) {
  struct Case_t {
    std::vector<int32_t> m_Records;  // record sizes
    std::vector<size_t> m_Packets;   // packet sizes, the tag included
  };
  // A packet holds at most 12000 bytes with its tag, so 11999 of records. Sizes 3000, 3000, 3000
  // and 3001 add up to 12001: the cut falls after the third, giving 9001 and 3002. A record is
  // never split between two packets.
  const Case_t cases[] = {
      {{11999}, {12000}},           {{6000, 5999}, {12000}},
      {{6000, 6000}, {6001, 6001}}, {{3000, 3000, 3000, 3001}, {9001, 3002}},
      {{11999, 12}, {12000, 13}},
  };
  for (const Case_t& c : cases) {
    std::vector<std::unique_ptr<SizedCharacter_c>> characters;
    ClientReplicateChar_c replicate(true);
    for (int32_t size : c.m_Records) {
      // The extra bytes are taken off so that the finished record, not its payload, has the size
      // in the table. The falling priorities, 100, 99 and so on, make Build keep the table's
      // order.
      characters.push_back(std::make_unique<SizedCharacter_c>(static_cast<uint32_t>(characters.size() + 1),
                                                              size - kSizedRecordExtra,
                                                              100 - int32_t(characters.size())));
      ReplicateAddEntry(&replicate, characters.back().get());
    }
    ASSERT_EQ(replicate.Build(), static_cast<int32_t>(c.m_Records.size()));
    std::vector<size_t> sizes;
    Bytes joined;
    for (const Bytes& packet : SendFromClient(replicate)) {
      sizes.push_back(packet.size());
      joined.insert(joined.end(), packet.begin() + 1, packet.end());
    }
    EXPECT_EQ(sizes, c.m_Packets);
    // The bodies put together give back the built data, so cutting loses nothing, and the tag is
    // not part of that data.
    EXPECT_EQ(joined, Bytes(replicate.GetData(), replicate.GetData() + replicate.GetSize()));
  }
}

TEST_F(ReplicationTest, ARecordOf12000BytesStopsTheSend) {
  // With its tag the huge record would need 12001 bytes, one more than a packet holds. The small
  // one has the higher priority and so comes before it.
  SizedCharacter_c small(1, 100, 2), huge(2, 12000 - kSizedRecordExtra, 1);
  ClientReplicateChar_c replicate(false);
  ReplicateAddEntry(&replicate, &small);
  ReplicateAddEntry(&replicate, &huge);
  ASSERT_EQ(replicate.Build(), 2);
  int sends = 0;
  // The callback counts the pieces and reports success, so the false result comes from the
  // oversized record and not from a failed send.
  EXPECT_FALSE(replicate.SendPieces("Ardeth", NET_LOG_REPLICATE_CLIENT,
                                    [&](const uint8_t*, int32_t) { return ++sends, true; }));
  EXPECT_EQ(sends, 1);  // the small one went first
  EXPECT_TRUE(Logged(Drain(), "Ardeth: Error: Replicate packet is too big, size = 12000 bytes"));
}

TEST_F(ReplicationTest, UnknownIdsAreSkippedWholeAndTheRecordsAfterThemApply) {
  NPC_c* known = MakeNpc(21, "known");
  MakeServerCharacter(21, "known")->m_fLevel = 7.0f;
  // Neither the client's table nor the server world knows this character. It is added first, so
  // the reader has to get past its record to reach the known one.
  rpgCharacter_c stranger(99, "stranger");
  stranger.m_fLevel = 9.0f;
  ServerReplicateChar_c replicate(true);
  ReplicateAddEntry(&replicate, &stranger);
  ReplicateAddEntry(&replicate, m_ServerCharacters[0].get());
  ASSERT_EQ(replicate.Build(), 2);
  GameReplicate_c reader(NET_LOG_REPLICATE_CLIENT, replicate.GetData(),
                         static_cast<int32_t>(replicate.GetSize()));
  ASSERT_TRUE(ClientReplicateChar_c::Apply(&reader));
  EXPECT_EQ(static_cast<rpgCharacterInfo_c*>(known->m_pRpgData)->m_fLevel, 7.0f);
  const Lines lines = Drain();
  EXPECT_TRUE(Logged(lines, "\tCan't find character Id=99"));
  EXPECT_TRUE(Logged(lines, "\tApplying replicate for character 'known', object id=21"));
}

TEST_F(ReplicationTest, TheListKeeps32EntriesAndTheControlledCharacterComesFirst) {
  std::vector<std::unique_ptr<SizedCharacter_c>> characters;
  ClientReplicateChar_c replicate(true);
  // The list is filled to its 32 entries with priorities 100 to 131.
  for (int i = 0; i < 32; ++i) {
    characters.push_back(std::make_unique<SizedCharacter_c>(100 + i, 1, 100 + i));
    ReplicateAddEntry(&replicate, characters.back().get());
  }
  // Priority 100 only ties with the lowest entry and is turned away; 101 beats it and takes the
  // place of characters[0].
  SizedCharacter_c equal(200, 1, 100), higher(201, 1, 101);
  ReplicateAddEntry(&replicate, &equal);
  EXPECT_EQ(replicate.GetEntries().Count(), 32);
  for (const auto& entry : replicate.GetEntries()) EXPECT_NE(entry.m_pObject, &equal);
  ReplicateAddEntry(&replicate, &higher);
  ASSERT_EQ(replicate.GetEntries().Count(), 32);
  bool lowestGone = true, higherIn = false;
  for (const auto& entry : replicate.GetEntries()) {
    lowestGone = lowestGone && entry.m_pObject != characters[0].get();
    higherIn = higherIn || entry.m_pObject == &higher;
  }
  EXPECT_TRUE(lowestGone);
  EXPECT_TRUE(higherIn);

  // The controlled character, with nothing changed, still goes first.
  NPC_c* leader = MakeNpc(7, "leader");
  PartyAdd(leader);
  PartySetActive(leader);
  ASSERT_EQ(PartyGetActive(), leader);
  ClientReplicateChar_c ordered(true);
  ReplicateAddEntry(&ordered, characters[5].get());
  ReplicateAddEntry(&ordered, leader);
  ReplicateAddEntry(&ordered, characters[9].get());
  // Index 1 is the leader's place in the order of adding; this is read before Build, which puts it
  // first.
  EXPECT_EQ(ordered.GetEntries()[1].m_iPriority, INT_MAX);
  ASSERT_EQ(ordered.Build(), 3);
  EXPECT_EQ(Bytes(ordered.GetData(), ordered.GetData() + 4), U32(7));
  PartyRemove(leader);
  // Taking the active character out of the party also leaves no active one.
  EXPECT_EQ(PartyGetActive(), nullptr);

  // The server puts its party characters first.
  rpgCharacter_c member(1, "member"), other(2, "other");
  member.m_bPartyCharacter = 1;
  other.m_fHealth = 12.0f;  // changed since it was sent, five seconds ago
  other.m_dSinceReplicated = 5.0;
  // Five seconds since the last send count as 5000, far above the small priorities used earlier in
  // this test.
  ASSERT_EQ(other.GetReplicatePriority(), 5000);
  ServerReplicateChar_c server(true);
  // The party character is added last and still has to come first in the built data.
  ReplicateAddEntry(&server, &other);
  ReplicateAddEntry(&server, &member);
  ASSERT_EQ(server.Build(), 2);
  EXPECT_EQ(Bytes(server.GetData(), server.GetData() + 4), U32(1));
}

TEST_F(ReplicationTest, BrokenChunksFailTheApply) {
  // The client must know id 5, or the reader would skip the record as unknown and never reach the
  // later messages.
  NPC_c* known = MakeNpc(5, "known");
  (void)known;
  struct Case_t {
    const char* m_pWhat;
    Bytes m_Body;
    const char* m_pLog;
  };
  // A chunk's length counts its own 4 bytes, so 3 is impossible, and 9 needs 5 body bytes where
  // one is present. In the case of the short deltas, length 5 leaves a body of one byte; the two
  // bytes after it lie outside the chunk and must not be used to complete the deltas. The last
  // case has no text to look for: only the failure counts.
  const Case_t cases[] = {
      {"an id cut short", {5, 0}, "ZARVE: failed id serialization"},
      {"a client chunk of length 3", Concat({U32(5), U32(3)}), "ZARVE: failed 'client' chunk, id: 5"},
      {"a client chunk past the end", Concat({U32(5), U32(9), {0}}), "ZARVE: failed 'client' chunk, id: 5"},
      {"no server chunk", Concat({U32(5), U32(4)}), "ZARVE: failed 'server' chunk, id: 5"},
      {"a server chunk past the end", Concat({U32(5), U32(4), U32(100), {0, 0, 0}}),
       "ZARVE: failed 'server' chunk, id: 5"},
      {"a server chunk too short for its deltas", Concat({U32(5), U32(4), U32(5), {0}, {0}, {0}}),
       "ZARVE: can't replicate rpg info for character 'known', object id=5"},
      {"an unknown id's chunk of length 3", Concat({U32(6), U32(3)}), nullptr},
  };
  for (const Case_t& c : cases) {
    SCOPED_TRACE(c.m_pWhat);
    GameReplicate_c reader(NET_LOG_REPLICATE_CLIENT, c.m_Body.data(), static_cast<int32_t>(c.m_Body.size()));
    EXPECT_FALSE(ClientReplicateChar_c::Apply(&reader));
    const Lines lines = Drain();
    if (c.m_pLog) {
      EXPECT_TRUE(Logged(lines, c.m_pLog));
    }
    // The server's reader gets the same bytes and must refuse them as well, though its log text is
    // not compared.
    GameReplicate_c serverReader(NET_LOG_REPLICATE_SERVER, c.m_Body.data(),
                                 static_cast<int32_t>(c.m_Body.size()));
    MakeServerCharacter(5, "known");
    EXPECT_FALSE(ServerReplicateChar_c::Apply(&serverReader, m_pWorld.get()));
    // The next case adds another character with id 5, so this one has to leave the world first.
    m_pWorld->RemoveCharacter(5);
    Drain();
  }
  // A failed apply must not place a character in the world.
  EXPECT_TRUE(s_Placed.empty());
}

TEST_F(ReplicationTest, ItemsGoOutWhenTheyChangedAndApplyToTheClientsItems) {
  // Server and client hold separate objects under the same ids, so a value can reach the client's
  // item only through the replicate.
  rpgItemInfo_c sword(300), shield(301);
  rpgItemInfo_c clientSword(300), clientShield(301);
  m_Client.m_Items[300] = &clientSword;
  m_Client.m_Items[301] = &clientShield;
  sword.m_iPrice = 40;
  {
    ServerReplicateItem_c replicate;
    replicate.AddItem(&sword);
    replicate.AddItem(&shield);
    ASSERT_EQ(replicate.Build(), 2);  // both are new
    const std::vector<Bytes> packets = SendFromServer(replicate);
    ASSERT_EQ(packets.size(), 1u);
    EXPECT_EQ(packets[0][0], kReplicateTagItems);
    const Bytes body = Body(packets[0]);
    ClientReplicateItem_c reader(body.data(), static_cast<int32_t>(body.size()));
    ASSERT_TRUE(ClientReplicateItem_c::Apply(&reader));
    EXPECT_EQ(clientSword.m_iPrice, 40);
  }
  // Both items went out in the first batch, and only the sword changes after it. The shield is
  // therefore turned away when it is added and never reaches Build.
  sword.m_iCount = 3;
  ServerReplicateItem_c replicate;
  replicate.AddItem(&sword);
  replicate.AddItem(&shield);  // unchanged
  EXPECT_EQ(replicate.GetEntries().Count(), 1);
  ASSERT_EQ(replicate.Build(), 1);
  GameReplicate_c reader(NET_LOG_REPLICATE_CLIENT, replicate.GetData(),
                         static_cast<int32_t>(replicate.GetSize()));
  m_Client.m_Items.erase(301);
  ASSERT_TRUE(ClientReplicateItem_c::Apply(&reader));
  EXPECT_EQ(clientSword.m_iCount, 3);
}

TEST_F(ReplicationTest, BehaviourBuffersAreFoundOnlyByTheirSerialAndLength) {
  NPC_c* npc = MakeNpc(41, "wolf");
  // The links are installed before the character is given its brains.
  AIInstallCharacterLinks();
  ai::BrainFuzzy_c prototype("wolf_brain");
  CharacterBrain_i* const set[] = {&prototype};
  npc->SetBrains(set, 1, true, false);
  // The expected bytes below hold the id as one byte followed by three zeros, so they are right
  // only for ids under 256.
  const uint8_t id = static_cast<uint8_t>(prototype.GetBrainId());
  // One fuzzy brain (its id, no running behaviour, no behaviours, no current name, the time since
  // its start and its drawn delay), then the stack at its base.
  const Bytes brains = {1, 0, 0, 0, id, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                        0, 0, 0, 0, 0,  0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  rpgCharacter_c* wolf = MakeServerCharacter(41, "wolf");

  // The client's brains reach the server's store.
  ClientReplicateCharBehaviors_c mine;
  mine.AppendEntry(npc, 0);
  ASSERT_EQ(mine.Build(), 1);
  const ReplicateBrainsRef_t sent = ReplicateBrainsPublish(REPLICATE_BRAINS_CLIENT, &mine);
  // Two 4-byte numbers stand before the 30 bytes of the brains, 38 bytes in all.
  EXPECT_EQ(sent.m_iLength, 4 + 4 + 30);
  const uint8_t* found = ReplicateBrainsFind(REPLICATE_BRAINS_CLIENT, sent.m_iSerial, sent.m_iLength);
  ASSERT_NE(found, nullptr);
  ServerReplicateCharBehaviors_c serverReader(found, sent.m_iLength);
  ASSERT_TRUE(ServerReplicateCharBehaviors_c::Apply(&serverReader, m_pWorld.get()));
  // The server keeps the brains as the raw bytes it received, which is how it can hand them back
  // later.
  EXPECT_EQ(Bytes(wolf->m_BehaviorStore.begin(), wolf->m_BehaviorStore.end()), brains);

  // The server hands them back with the world.
  std::vector<ReplicateBrainsRef_t> messages;
  // The lambda below captures nothing and reaches the local vector through this static pointer. It
  // is set again on each run and is valid only while this test runs.
  static std::vector<ReplicateBrainsRef_t>* s_pMessages;
  s_pMessages = &messages;
  m_pWorld->m_pSendBrains = [](ServerWorld_c*, ReplicateBrainsRef_t brains) {
    s_pMessages->push_back(brains);
  };
  // The client's brains are cleared, so those found at the end can only have come from the
  // server's buffer.
  npc->ClearBrains();
  const ReplicateBrainsRef_t back = m_pWorld->SendBrains();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].m_iSerial, back.m_iSerial);
  // The serial and the length are each put off by one in turn; either mismatch alone must find
  // nothing.
  EXPECT_EQ(ReplicateBrainsFind(REPLICATE_BRAINS_SERVER, back.m_iSerial + 1, back.m_iLength), nullptr);
  EXPECT_EQ(ReplicateBrainsFind(REPLICATE_BRAINS_SERVER, back.m_iSerial, back.m_iLength + 1), nullptr);
  const uint8_t* served = ReplicateBrainsFind(REPLICATE_BRAINS_SERVER, back.m_iSerial, back.m_iLength);
  ASSERT_NE(served, nullptr);
  GameReplicate_c clientReader(NET_LOG_REPLICATE_CLIENT, served, back.m_iLength);
  ASSERT_TRUE(ClientReplicateCharBehaviors_c::Apply(&clientReader));
  ASSERT_EQ(npc->m_iBrainCount, 1);
  EXPECT_STREQ(ActiveBrainName(npc), "wolf_brain");
  EXPECT_EQ(npc->m_apBrains[0]->GetBrainId(), prototype.GetBrainId());
  EXPECT_TRUE(Logged(Drain(), "\tApplying behavior replicate for character 'wolf', object id=41"));
}

TEST(GameReplicateTest, ChunksCountThemselvesAndSurviveTheBuffersGrowth) {
  struct Writer_c : GameReplicate_c {
    Writer_c() : GameReplicate_c(3, 2, true) {}
  } writer;
  EXPECT_TRUE(writer.BeginChunk("client"));
  EXPECT_TRUE(writer.IsChunkEmpty());
  Bytes big(40000, 0xAB);  // past the first capacity of 32768
  // The buffer grows while the chunk is open, so its length has to be written to the right place
  // in the new storage when the chunk ends.
  EXPECT_TRUE(writer.Transfer(big.data(), static_cast<uint32_t>(big.size())));
  EXPECT_EQ(writer.GetChunkBodySize(), 40000);
  writer.EndChunk();
  EXPECT_FALSE(writer.HasError());
  // 40000 bytes of body and the 4 of the length itself.
  EXPECT_EQ(Bytes(writer.GetData(), writer.GetData() + 4), U32(40004));
  writer.EndChunk();  // no chunk open
  EXPECT_TRUE(writer.HasError());

  // A window ends at its chunk: a delta cannot read the next chunk's bytes.
  const Bytes body = Concat({U32(6), {1, 0}, U32(5), {2}});
  GameReplicate_c reader(3, body.data(), static_cast<int32_t>(body.size()));
  ASSERT_TRUE(reader.BeginChunk("a"));
  GameNetBuffer_t window = reader.ReserveWindow();
  EXPECT_EQ(window.m_iSize, 2);
  // Nothing was read from the window, yet the next chunk must be found at offset 6, right after
  // the end of this one.
  reader.EndChunk();
  ASSERT_TRUE(reader.BeginChunk("b"));
  EXPECT_EQ(reader.ReserveWindow().m_iSize, 1);
  reader.EndChunk();
  EXPECT_EQ(reader.GetCursor(), static_cast<int32_t>(body.size()));
  // No byte is left after the last chunk, and asking for a window there sets the error flag.
  reader.ReserveWindow();  // at the end
  EXPECT_TRUE(reader.HasError());
}

TEST_F(ReplicationTest, AnObjectWhoseWriteFailsIsLeftOutWhole) {
  // Its priority of 5 puts it between the other two, 9 and 1, so any bytes left from the failed
  // write would lie in the middle of the data.
  struct Failing_c : SizedCharacter_c {
    Failing_c() : SizedCharacter_c(2, 50, 5) {}
    bool ReplicateRpgInfo(GameReplicate_c*) override { return false; }
  } failing;
  SizedCharacter_c first(1, 10, 9), last(3, 20, 1);
  ClientReplicateChar_c replicate(true);
  for (ReplicateCharacter_i* character :
       std::initializer_list<ReplicateCharacter_i*>{&first, &failing, &last})
    ReplicateAddEntry(&replicate, character);
  EXPECT_EQ(replicate.Build(), 2);
  // A failing object is dropped without marking the replicate itself as failed, so the others can
  // still be sent.
  EXPECT_FALSE(replicate.HasError());
  ASSERT_EQ(replicate.GetSize(), uint32_t(2 * kSizedRecordExtra + 10 + 20));
  // The first record is kSizedRecordExtra + 10 bytes long, and right after it stands id 3, with no
  // trace of id 2.
  EXPECT_EQ(Bytes(replicate.GetData() + kSizedRecordExtra + 10, replicate.GetData() + kSizedRecordExtra + 14),
            U32(3));
  // The dropped object leaves no end mark either; a stray one would be a wrong place to cut
  // packets.
  EXPECT_EQ(replicate.GetEnds().Count(), 2);
}
