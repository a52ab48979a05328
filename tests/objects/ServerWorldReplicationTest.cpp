// ServerWorldReplicationTest.cpp -- what a running world sends its clients of its changed
// characters and items every two seconds: a partial then a full character replicate of at most 32
// characters, party first and then those that waited longest, then the changed items; and what a
// client's replicate does to a character it may change.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "net/ServerReplicate.h"
#include "net/handlers/ServerHandler.h"
#include "objects/ServerObjectClasses.h"
#include "objects/ServerWorld.h"
#include "rpg/rpgCharacter.h"
#include "rpg/rpgServerItem.h"
#include "tests/net/GameServerTestSupport.h"

namespace {
// The object ids of a replicate packet's records, in their order: each record is an id and two
// chunks (a character's "client" and "server"), or one chunk (an item's "item").
std::vector<uint32_t> RecordIds(const std::vector<uint8_t>& packet, int32_t chunks) {
  std::vector<uint32_t> ids;
  auto u32 = [&packet](size_t at) {
    uint32_t value;
    std::memcpy(&value, packet.data() + at, 4);
    return value;
  };
  for (size_t at = 1; at + 4 <= packet.size();) {
    ids.push_back(u32(at));
    at += 4;
    for (int32_t chunk = 0; chunk < chunks && at + 4 <= packet.size(); ++chunk) at += u32(at);
  }
  return ids;
}

class ServerWorldReplicationTest : public GameServerTest {
 protected:
  void SetUp() override {
    ServerObjectClassesRegister();
    ServerWorldInstallFactory();
    GameServerTest::SetUp();
    ASSERT_TRUE(StartGame());
    GenerateMap();
    m_pWorld = dynamic_cast<ServerWorld_c*>(Game()->GetWorld(0));
    ASSERT_NE(m_pWorld, nullptr);
    // Whatever the game's start made has been sent whole.
    m_pWorld->SendChangedReplicates(Game());
    ToClient();
  }
  void TearDown() override {
    for (rpgCharacter_c* character : m_Characters) character->Release();
    GameServerTest::TearDown();
  }
  rpgCharacter_c* Character(double waitedSeconds) {
    auto* character = new rpgCharacter_c(kGameServerNoId, "walker");
    character->m_pServer = Game();
    Game()->AssignCharacterId(character);
    character->SetWorld(0);
    character->m_dSinceReplicated = waitedSeconds;
    character->m_fHealth = 100.0f;
    m_Characters.push_back(character);
    return character;
  }
  // The record ids of each replicate packet of the tag that reached the client.
  static std::vector<std::vector<uint32_t>> Replicates(uint8_t tag) {
    std::vector<std::vector<uint32_t>> all;
    for (const Bytes& packet : ToClient())
      if (!packet.empty() && packet[0] == tag) all.push_back(RecordIds(packet, tag == 2 ? 2 : 1));
    return all;
  }
  static std::vector<uint32_t> Joined(const std::vector<std::vector<uint32_t>>& packets) {
    std::vector<uint32_t> ids;
    for (const auto& packet : packets) ids.insert(ids.end(), packet.begin(), packet.end());
    return ids;
  }

  ServerWorld_c* m_pWorld = nullptr;
  std::vector<rpgCharacter_c*> m_Characters;
};
}  // namespace

TEST_F(ServerWorldReplicationTest, FortyChangedCharactersSendTheThirtyTwoLongestWaitingThenTheRest) {
  // Character i waited i + 1 seconds: the oldest are the last made.
  std::vector<uint32_t> ids;
  for (int32_t i = 0; i < 40; ++i) ids.push_back(Character(1.0 + i)->GetNetworkId());
  m_pWorld->SendChangedReplicates(Game());
  const std::vector<uint32_t> sent = Joined(Replicates(2));
  ASSERT_EQ(sent.size(), 64u) << "a partial and a full replicate of 32 each";
  // The partial replicate: the 32 that waited longest, longest first.
  const std::vector<uint32_t> oldest(ids.rbegin(), ids.rbegin() + 32);
  EXPECT_EQ(std::vector<uint32_t>(sent.begin(), sent.begin() + 32), oldest);
  // The full one: the eight left out come first, longest waiting first; the others just went.
  const std::vector<uint32_t> leftOut(ids.rbegin() + 32, ids.rend());
  EXPECT_EQ(std::vector<uint32_t>(sent.begin() + 32, sent.begin() + 40), leftOut);
  for (rpgCharacter_c* character : m_Characters) EXPECT_LT(character->m_dSinceReplicated, 1.0);

  // The eight whose full state did not go yet go in the next round, in both replicates.
  std::vector<uint32_t> notFull;
  for (const uint32_t id : ids)
    if (std::find(sent.begin() + 32, sent.end(), id) == sent.end()) notFull.push_back(id);
  ASSERT_EQ(notFull.size(), 8u);
  m_pWorld->SendChangedReplicates(Game());
  std::vector<uint32_t> next = Joined(Replicates(2));
  ASSERT_EQ(next.size(), 16u);
  std::sort(next.begin(), next.begin() + 8);
  std::sort(next.begin() + 8, next.end());
  std::sort(notFull.begin(), notFull.end());
  EXPECT_EQ(std::vector<uint32_t>(next.begin(), next.begin() + 8), notFull);
  EXPECT_EQ(std::vector<uint32_t>(next.begin() + 8, next.end()), notFull);

  // Nothing changed since: nothing goes, not even an empty replicate.
  m_pWorld->SendChangedReplicates(Game());
  EXPECT_TRUE(Replicates(2).empty());
}

TEST_F(ServerWorldReplicationTest, APartyCharacterGoesFirstAndAChangeOfDelaysOrHealthCounts) {
  rpgCharacter_c* walker = Character(30.0);
  rpgCharacter_c* member = Character(0.0);
  rpgCharacter_c* resting = Character(60.0);
  member->m_bPartyCharacter = 1;
  m_pWorld->SendChangedReplicates(Game());
  ToClient();
  EXPECT_EQ(walker->GetReplicatePriority(), 0);

  struct Case_t {
    const char* m_pWhat;
    void (*m_pChange)(rpgCharacter_c*);
  };
  const Case_t cases[] = {
      {"health", [](rpgCharacter_c* c) { c->m_fHealth -= 10.0f; }},
      {"a spell delay", [](rpgCharacter_c* c) { c->m_SpellDelays.Set(1, 2, 5.0f); }},
  };
  for (const Case_t& c : cases) {
    walker->m_dSinceReplicated = 2.5;
    c.m_pChange(walker);
    c.m_pChange(member);
    EXPECT_EQ(walker->GetReplicatePriority(), 2500) << c.m_pWhat;
    EXPECT_EQ(resting->GetReplicatePriority(), 0) << c.m_pWhat;
    m_pWorld->SendChangedReplicates(Game());
    const std::vector<std::vector<uint32_t>> packets = Replicates(2);
    ASSERT_EQ(packets.size(), 2u) << c.m_pWhat;
    for (const auto& packet : packets)
      EXPECT_EQ(packet, (std::vector<uint32_t>{member->GetNetworkId(), walker->GetNetworkId()})) << c.m_pWhat;
  }
}

TEST_F(ServerWorldReplicationTest, ChangedItemsFollowTheCharactersAndTheTimerHoldsTheNextRoundBack) {
  rpgCharacter_c* walker = Character(3.0);
  auto* item = new rpgServerItem_c(77, nullptr);
  m_pWorld->AddObject(static_cast<ServerObject_c*>(item));
  auto* kept = new rpgServerItem_c(78, nullptr);
  m_pWorld->AddObject(static_cast<ServerObject_c*>(kept));
  m_pWorld->SendChangedReplicates(Game());
  ToClient();

  item->m_iCount = 5;
  walker->m_fHealth = 3.0f;
  m_pWorld->Update(Game(), 5.0);
  m_pWorld->ReplicateChanges(Game(), 0);
  std::vector<uint8_t> tags;
  std::vector<uint32_t> items;
  for (const Bytes& packet : ToClient()) {
    if (packet.empty() || (packet[0] != 2 && packet[0] != 3)) continue;
    tags.push_back(packet[0]);
    if (packet[0] == 3) items = RecordIds(packet, 1);
  }
  EXPECT_EQ(tags, (std::vector<uint8_t>{2, 2, 3}));
  EXPECT_EQ(items, std::vector<uint32_t>{77});
  // Within two seconds nothing goes, however much changed.
  item->m_iCount = 6;
  m_pWorld->ReplicateChanges(Game(), 0);
  EXPECT_TRUE(Replicates(3).empty());
}

TEST_F(ServerWorldReplicationTest, AClientsReplicatePlacesItsCharacterAgainWhereItSays) {
  rpgCharacter_c* walker = Character(0.0);
  walker->SetOwner(0);
  // A replicate's read sets the position alone; the placement after it moves the box along.
  walker->m_Position = D3DXVECTOR4(40.0f, 0.0f, 50.0f, 1.0f);
  EXPECT_NE(walker->m_Box.min.x + 0.5f, 40.0f);
  ServerCharacters_c(Game(), 0, 0).UpdatePlacement(walker);
  EXPECT_FLOAT_EQ(walker->m_Box.min.x + 0.5f, 40.0f);
  EXPECT_FLOAT_EQ(walker->m_Box.min.z + 0.5f, 50.0f);
}
