// ObjectIdTablesTest.cpp -- the client's object-id tables: entering, finding and removing ids, the
// id -1, probe chains with removals, a full table, the characters' ids, the reset, and the tables'
// records in a stream with the damage a reader refuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HXParticles/SceneFx.h"
#include "characters/NPC.h"
#include "characters/ObjectIdTables.h"
#include "core/Crc32.h"
#include "core/FileSystem.h"
#include "core/Serialize.h"
#include "core/Serializer.h"
#include "tests/TestSupport.h"

namespace {
// An object of the tables in these tests: any class will do once the kinds' casts take it.
struct Thing_t {
  alignas(16) int m_iValue = 0;
};
struct Other_t {
  alignas(16) int m_iValue = 0;
};

template <typename T>
void* CastTo(void* object, const SerializerClass_t* objectClass) {
  return SerializerAs<T>(object, objectClass);
}

// The ids of a table of N slots whose probe paths start at the slot.
template <int N>
std::vector<uint32_t> IdsStartingAt(uint32_t slot, size_t count) {
  std::vector<uint32_t> ids;
  for (uint32_t id = 0; ids.size() < count; ++id)
    if (IdHash_T<N>::StartSlot(id) == slot) ids.push_back(id);
  return ids;
}

std::string Path() { return test::ScratchDir() + "/ids/ids.sav"; }

class ObjectIdTablesTest : public testing::Test {
 protected:
  void SetUp() override {
    ResetObjectIdTables();
    for (int kind = 0; kind < OBJECT_IDS_KINDS; ++kind) {
      m_aSavedCasts[kind] = g_apfnObjectIdCasts[kind];
      g_apfnObjectIdCasts[kind] = CastTo<Thing_t>;
    }
  }
  void TearDown() override {
    for (int kind = 0; kind < OBJECT_IDS_KINDS; ++kind) g_apfnObjectIdCasts[kind] = m_aSavedCasts[kind];
    ResetObjectIdTables();
    SerializerReset();
  }

  // The stream's objects, bound in order as objects outside the file, then what the body writes.
  template <typename Body_t>
  bool Write(Body_t body) {
    Writeable_c out(Path().c_str(), 0x10000);
    if (!out.Open()) return false;
    SerializerTransferRegistry(out, false);
    for (Thing_t& thing : m_aThings) SerializerTransferRegistered(out, &thing);
    SerializerTransferRegistered(out, &m_Other);
    body(out);
    const bool failed = out.HasError();
    return out.Close() && !failed;
  }
  // Reads the tables back, binding the same objects; true when the stream has no error.
  bool Read() {
    Readable_c in(FileOpenPath(Path().c_str()), 0x10000);
    in.SetRefusesDamage();
    if (!in.Open()) return false;
    SerializerTransferRegistry(in, false);
    for (Thing_t& thing : m_aThings) SerializerTransferRegistered(in, &thing);
    SerializerTransferRegistered(in, &m_Other);
    SerializeObjectIdTables(in);
    return !in.HasError();
  }

  ObjectIdCast_t m_aSavedCasts[OBJECT_IDS_KINDS] = {};
  Thing_t m_aThings[4];
  Other_t m_Other;
};
}  // namespace

TEST_F(ObjectIdTablesTest, IdsAreFoundUntilRemovedEachTableItsOwn) {
  int character = 0, lever = 0;
  EXPECT_TRUE(ObjectIdRegister(OBJECT_IDS_CHARACTERS, 7, &character));
  EXPECT_FALSE(ObjectIdRegister(OBJECT_IDS_CHARACTERS, 7, &lever));  // taken
  EXPECT_FALSE(ObjectIdRegister(OBJECT_IDS_LEVERS, 0xFFFFFFFFu, &lever));
  EXPECT_TRUE(ObjectIdRegister(OBJECT_IDS_LEVERS, 7, &lever));  // each table its own ids
  EXPECT_EQ(ObjectIdFind(OBJECT_IDS_CHARACTERS, 7), &character);
  EXPECT_EQ(ObjectIdFind(OBJECT_IDS_LEVERS, 7), &lever);
  EXPECT_EQ(ObjectIdFind(OBJECT_IDS_ITEMS, 7), nullptr);
  EXPECT_EQ(ObjectIdFind(OBJECT_IDS_CHARACTERS, 0xFFFFFFFFu), nullptr);
  EXPECT_TRUE(ObjectIdUnregister(OBJECT_IDS_CHARACTERS, 7));
  EXPECT_FALSE(ObjectIdUnregister(OBJECT_IDS_CHARACTERS, 7));
  EXPECT_EQ(ObjectIdFind(OBJECT_IDS_CHARACTERS, 7), nullptr);
  EXPECT_EQ(ObjectIdCount(OBJECT_IDS_LEVERS), 1);
  // An object without an id of its own is found by the table that holds it.
  EXPECT_EQ(ObjectIdOf(OBJECT_IDS_LEVERS, &lever), 7u);
  EXPECT_EQ(ObjectIdOf(OBJECT_IDS_MOVERS, &lever), 0xFFFFFFFFu);
  EXPECT_EQ(ObjectIdOf(OBJECT_IDS_LEVERS, &character), 0xFFFFFFFFu);
  EXPECT_EQ(ObjectIdOf(OBJECT_IDS_LEVERS, nullptr), 0xFFFFFFFFu);
  // The scene-effect kind is the effects' own table.
  alignas(16) static char effect[16];
  EXPECT_TRUE(ObjectIdRegister(OBJECT_IDS_GAME_EFFECTS, 9, effect));
  ASSERT_NE(EffectIdTableGet().Lookup(9), nullptr);
  EXPECT_EQ(static_cast<void*>(EffectIdTableGet().Lookup(9)->m_Value), effect);
  ResetObjectIdTables();
  EXPECT_EQ(EffectIdTableGet().Count(), 0);
  EXPECT_EQ(ObjectIdCount(OBJECT_IDS_LEVERS), 0);
}

TEST_F(ObjectIdTablesTest, AnIdStaysFoundAfterTheRemovalOfAnEarlierIdOnItsPath) {
  // The start slot is the CRC-32 of the id's four bytes, masked to the table.
  const uint8_t bytes[4] = {0x78, 0x56, 0x34, 0x12};
  EXPECT_EQ(IdHash_T<1024>::StartSlot(0x12345678u), Crc32(bytes, 4) & 1023u);

  const std::vector<uint32_t> chain = IdsStartingAt<1024>(5, 3);
  Thing_t a, b, c, d;
  ASSERT_TRUE(ObjectIdRegister(OBJECT_IDS_MOVERS, chain[0], &a));
  ASSERT_TRUE(ObjectIdRegister(OBJECT_IDS_MOVERS, chain[1], &b));
  ASSERT_TRUE(ObjectIdRegister(OBJECT_IDS_MOVERS, chain[2], &c));
  ASSERT_TRUE(ObjectIdUnregister(OBJECT_IDS_MOVERS, chain[0]));
  EXPECT_EQ(ObjectIdFind(OBJECT_IDS_MOVERS, chain[1]), &b) << "the network finds the later ids";
  EXPECT_EQ(ObjectIdFind(OBJECT_IDS_MOVERS, chain[2]), &c);
  // A present id is not entered twice, even with a deleted slot before it on its path.
  EXPECT_FALSE(ObjectIdRegister(OBJECT_IDS_MOVERS, chain[2], &d));
  // An absent id takes the first deleted slot of its path.
  const std::vector<uint32_t> more = IdsStartingAt<1024>(5, 4);
  ASSERT_TRUE(ObjectIdRegister(OBJECT_IDS_MOVERS, more[3], &d));
  EXPECT_EQ(ObjectIdCount(OBJECT_IDS_MOVERS), 3);
  ASSERT_TRUE(ObjectIdUnregister(OBJECT_IDS_MOVERS, chain[1]));
  EXPECT_EQ(ObjectIdFind(OBJECT_IDS_MOVERS, more[3]), &d);
  EXPECT_EQ(ObjectIdFind(OBJECT_IDS_MOVERS, chain[2]), &c);
}

TEST_F(ObjectIdTablesTest, AFullPathStoresNothing) {
  // 682 probes for 1024 slots: the 683rd id of one path finds no slot.
  const std::vector<uint32_t> ids = IdsStartingAt<1024>(100, 683);
  Thing_t thing;
  for (size_t i = 0; i < 682; ++i) ASSERT_TRUE(ObjectIdRegister(OBJECT_IDS_PROJECTILES, ids[i], &thing)) << i;
  EXPECT_FALSE(ObjectIdRegister(OBJECT_IDS_PROJECTILES, ids[682], &thing));
  EXPECT_EQ(ObjectIdFind(OBJECT_IDS_PROJECTILES, ids[682]), nullptr);
  EXPECT_EQ(ObjectIdFind(OBJECT_IDS_PROJECTILES, ids[681]), &thing);
  EXPECT_EQ(ObjectIdCount(OBJECT_IDS_PROJECTILES), 682);
}

TEST_F(ObjectIdTablesTest, ACharactersIdIsItsNetworkIdWhileEntered) {
  NPC_c* character = new NPC_c(0xFFFFFFFFu, "walker");
  EXPECT_FALSE(IdTableAddCharacter(nullptr, 3));
  EXPECT_TRUE(IdTableAddCharacter(character, 3));
  EXPECT_EQ(character->m_uNetworkId, 3u);
  EXPECT_EQ(ObjectIdFind(OBJECT_IDS_CHARACTERS, 3), character);
  EXPECT_FALSE(IdTableAddCharacter(character, 0xFFFFFFFFu));
  EXPECT_EQ(character->m_uNetworkId, 3u);
  EXPECT_FALSE(IdTableRemoveCharacter(4));
  EXPECT_TRUE(IdTableRemoveCharacter(3));
  EXPECT_EQ(character->m_uNetworkId, 0xFFFFFFFFu);
  EXPECT_EQ(ObjectIdFind(OBJECT_IDS_CHARACTERS, 3), nullptr);
  EXPECT_FALSE(IdTableRemoveCharacter(3));
  character->Release();
}

TEST_F(ObjectIdTablesTest, TheTablesAndTheirCountersComeBackFromAStream) {
  for (int i = 0; i < 5; ++i) ObjectIdNext(OBJECT_IDS_ITEMS);
  ObjectIdNext(OBJECT_IDS_MOVERS);
  ASSERT_TRUE(ObjectIdRegister(OBJECT_IDS_ITEMS, 40, &m_aThings[0]));
  ASSERT_TRUE(ObjectIdRegister(OBJECT_IDS_ITEMS, 41, &m_aThings[1]));
  ASSERT_TRUE(ObjectIdRegister(OBJECT_IDS_CONTAINERS, 40, &m_aThings[2]));
  ASSERT_TRUE(ObjectIdRegister(OBJECT_IDS_GAME_EFFECTS, 12, &m_aThings[3]));
  Thing_t unbound;  // the stream never carries it: its entry is left out
  ASSERT_TRUE(ObjectIdRegister(OBJECT_IDS_LEVERS, 2, &unbound));
  ASSERT_TRUE(Write(SerializeObjectIdTables));

  ResetObjectIdTables();
  ASSERT_TRUE(ObjectIdRegister(OBJECT_IDS_ITEMS, 99, &unbound));  // reading empties the table first
  ASSERT_TRUE(Read());
  EXPECT_EQ(ObjectIdNext(OBJECT_IDS_ITEMS), 5u);
  EXPECT_EQ(ObjectIdNext(OBJECT_IDS_MOVERS), 1u);
  EXPECT_EQ(ObjectIdNext(OBJECT_IDS_CHARACTERS), 0u);
  EXPECT_EQ(ObjectIdFind(OBJECT_IDS_ITEMS, 40), &m_aThings[0]);
  EXPECT_EQ(ObjectIdFind(OBJECT_IDS_ITEMS, 41), &m_aThings[1]);
  EXPECT_EQ(ObjectIdFind(OBJECT_IDS_ITEMS, 99), nullptr);
  EXPECT_EQ(ObjectIdFind(OBJECT_IDS_CONTAINERS, 40), &m_aThings[2]);
  EXPECT_EQ(ObjectIdFind(OBJECT_IDS_GAME_EFFECTS, 12), &m_aThings[3]);
  EXPECT_EQ(ObjectIdCount(OBJECT_IDS_LEVERS), 0);
  EXPECT_EQ(ObjectIdCount(OBJECT_IDS_ITEMS), 2);
}

TEST_F(ObjectIdTablesTest, ADamagedRecordIsTheStreamsError) {
  // The first record (the items) as written by hand: entries of {id, object reference}.
  struct Case_t {
    const char* m_pszName;
    uint32_t m_uCount;
    std::vector<std::pair<uint32_t, int>> m_Entries;  // object: 0..3 a thing, 4 the other, -1 null, 9 unbound
  };
  const Case_t cases[] = {
      {"more entries than slots", 16385, {}},
      {"more entries than bytes", 3, {{1, 0}}},
      {"an id given twice", 2, {{1, 0}, {1, 1}}},
      {"the id -1", 1, {{0xFFFFFFFFu, 0}}},
      {"a null object", 1, {{1, -1}}},
      {"an object of another class", 1, {{1, 4}}},
      {"an object the stream never carried", 1, {{1, 9}}},
  };
  for (const Case_t& c : cases) {
    SCOPED_TRACE(c.m_pszName);
    ASSERT_TRUE(Write([&](Serializeable_c& out) {
      out.TransferLabel("ObjectId_c");
      uint32_t counter = 0, count = c.m_uCount;
      out.TransferValue(counter);
      out.TransferValue(count);
      for (auto [id, object] : c.m_Entries) {
        out.TransferValue(id);
        uint32_t reference = 0xFFFFFFFFu;
        if (object >= 0 && object < 4) SerializerPointerId(&m_aThings[object], reference);
        if (object == 4) SerializerPointerId(&m_Other, reference);
        if (object == 9) reference = 77777;
        out.TransferValue(reference);
      }
    }));
    EXPECT_FALSE(Read());
    EXPECT_LE(ObjectIdCount(OBJECT_IDS_ITEMS), 1);
  }
}
