// HashTableTest.cpp -- the name hash, the probe sequence and the string, flagged and id tables.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "core/HashTable.h"

namespace {
// Keys "k0", "k1", ... whose start slot in the table is the wanted one.
template <typename Table_t>
std::vector<std::string> KeysAtSlot(uint32_t slot, int count) {
  std::vector<std::string> keys;
  for (int i = 0; static_cast<int>(keys.size()) < count; ++i) {
    std::string key = "k" + std::to_string(i);
    if (Table_t::StartSlot(key.c_str()) == slot) keys.push_back(key);
  }
  return keys;
}

// Names as the game's tables hold them: a stem and a counter.
std::vector<std::string> NumberedNames() {
  std::vector<std::string> names;
  char name[32];
  for (int i = 0; i < 4000; ++i) {
    std::snprintf(name, sizeof(name), "item_%05d", i);
    names.push_back(name);
    std::snprintf(name, sizeof(name), "unit_archer_%d", i);
    names.push_back(name);
  }
  for (int x = 0; x < 40; ++x)
    for (int y = 0; y < 50; ++y) {
      std::snprintf(name, sizeof(name), "tile_%02d_%02d", x, y);
      names.push_back(name);
    }
  return names;
}

constinit StringHash_T<4096> g_staticTable;  // ready before any static constructor runs
int g_values[64];

// The probing rules hold under both slot rules.
template <typename Rule_t>
class StringTableTest : public testing::Test {};
template <NameSlots_e Slots>
struct Rule_s {
  template <int N>
  using Table_t = StringHash_T<N, int, Slots>;
};
using Rules = testing::Types<Rule_s<NameSlots_e::SPREAD>, Rule_s<NameSlots_e::NAME_HASH>>;
struct RuleNames {
  template <typename Rule_t>
  static std::string GetName(int) {
    return std::is_same_v<Rule_t, Rule_s<NameSlots_e::SPREAD>> ? "Spread" : "NameHash";
  }
};
TYPED_TEST_SUITE(StringTableTest, Rules, RuleNames);
}  // namespace

TEST(HashTableTest, NameHashRotatesSignExtendedBytesByPosition) {
  struct Case {
    std::string text;
    uint32_t hash;
  };
  const Case cases[] = {
      {"", 0x0u},
      {"a", 0x61u},
      {"ab", 0x61u ^ (0x62u << 1)},
      {"\xE9", 0xFFFFFFE9u},  // above 127: the upper 24 bits set
      {"x\xE9", 0xFFFFFFABu},
      {"\x80\xFF\x7F", 0x183u},
      {"textures\\stone.dds", 0x00B3F92Eu},
      {std::string(33, 'A'), 0x41u},  // position 32 rotates as position 0
      {std::string(32, 'a') + "b", 0xFFFFFF9Du},
  };
  for (const Case& c : cases) {
    uint32_t length = 99;
    EXPECT_EQ(NameHash(c.text.c_str(), &length), c.hash) << c.text;
    EXPECT_EQ(length, c.text.size());
  }
  EXPECT_NE(NameHash("Name"), NameHash("name"));  // case is not folded
}

TEST(HashTableTest, ProbeLimitsAndStaticConstruction) {
  EXPECT_EQ(g_staticTable.GetProbeLimit(), 2730);
  EXPECT_EQ(std::make_unique<StringHash_T<16384>>()->GetProbeLimit(), 10922);
  EXPECT_EQ(std::make_unique<StringHash_T<131072>>()->GetProbeLimit(), 87381);
  EXPECT_EQ(std::make_unique<IdHash_T<1024>>()->GetProbeLimit(), 682);

  // A table whose probe limit is 0 finds nothing and reports full.
  StringHash_T<1> none;
  EXPECT_EQ(none.GetProbeLimit(), 0);
  EXPECT_EQ(none.Find("a"), nullptr);
  EXPECT_EQ(none.FindSlot("a"), nullptr);
  EXPECT_EQ(none.Insert(&g_values[0], "a"), HASH_TABLE_FULL);
}

TYPED_TEST(StringTableTest, InsertFindAndProbeSequence) {
  using Table_t = typename TypeParam::template Table_t<4096>;
  auto table = std::make_unique<Table_t>();
  const std::vector<std::string> keys = KeysAtSlot<Table_t>(7, 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(table->Insert(&g_values[i], keys[i].c_str()), HASH_INSERTED);
  // Keys with one start slot stand one step apart along their path.
  for (int i = 0; i < 3; ++i) {
    auto* entry = table->Find(keys[i].c_str());
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry - table->GetEntries(), 7 + Table_t::kStep * i);
    EXPECT_EQ(entry->m_pValue, &g_values[i]);
    EXPECT_EQ(entry->m_uHash, NameHash(keys[i].c_str()));
  }
  // Inserting a key twice keeps the first value.
  std::string copy = keys[1];
  EXPECT_EQ(table->Insert(&g_values[9], copy.c_str()), HASH_KEY_PRESENT);
  EXPECT_EQ(table->Get(keys[1].c_str()), &g_values[1]);

  // An absent key gives the empty entry that ends its path.
  auto* miss = table->Find("absent");
  ASSERT_NE(miss, nullptr);
  EXPECT_EQ(miss->m_pValue, nullptr);
  EXPECT_EQ(table->Get("absent"), nullptr);

  int seen = 0;
  for (auto* e = table->First(); e; e = table->Next(e)) ++seen;
  EXPECT_EQ(seen, 3);
  table->Clear();
  EXPECT_EQ(table->First(), nullptr);
}

TYPED_TEST(StringTableTest, RemovedEntriesArePassedOverAndReused) {
  using Table_t = typename TypeParam::template Table_t<64>;
  auto table = std::make_unique<Table_t>();
  const std::vector<std::string> keys = KeysAtSlot<Table_t>(5, 4);
  for (int i = 0; i < 3; ++i) ASSERT_EQ(table->Insert(&g_values[i], keys[i].c_str()), HASH_INSERTED);

  ASSERT_TRUE(table->Remove(keys[0].c_str()));
  auto* removed = &table->GetEntries()[5];
  EXPECT_EQ(removed->m_bDeleted, 1);
  EXPECT_EQ(removed->m_pValue, nullptr);
  EXPECT_EQ(removed->m_pKey, keys[0].c_str());  // the key pointer stays
  EXPECT_EQ(table->Get(keys[2].c_str()), &g_values[2]);
  EXPECT_EQ(table->Get(keys[0].c_str()), nullptr);
  EXPECT_FALSE(table->Remove(keys[0].c_str()));
  EXPECT_EQ(table->FindSlot(keys[3].c_str()), removed);

  // A key held further along the path is found before the deleted entry is reused...
  EXPECT_EQ(table->Insert(&g_values[9], keys[2].c_str()), HASH_KEY_PRESENT);
  EXPECT_EQ(removed->m_pValue, nullptr);
  // ...and a new key takes the deleted entry.
  EXPECT_EQ(table->Insert(&g_values[3], keys[3].c_str()), HASH_INSERTED);
  EXPECT_EQ(removed->m_pValue, &g_values[3]);
  EXPECT_EQ(removed->m_bDeleted, 0);
  int seen = 0;
  for (auto* e = table->First(); e; e = table->Next(e)) ++seen;
  EXPECT_EQ(seen, 3);
}

TYPED_TEST(StringTableTest, AFullTableReportsFullAndKeepsItsEntries) {
  auto table = std::make_unique<typename TypeParam::template Table_t<16>>();
  std::vector<std::string> keys;
  for (int i = 0; i < 200; ++i) keys.push_back("file" + std::to_string(i) + ".dds");
  std::map<std::string, int*> stored;
  int full = 0;
  for (int i = 0; i < 200; ++i) {
    const auto before = std::vector<char>(reinterpret_cast<char*>(table->GetEntries()),
                                          reinterpret_cast<char*>(table->GetEntries() + 16));
    int result = table->Insert(&g_values[i % 64], keys[i].c_str());
    if (result == HASH_INSERTED) {
      stored[keys[i]] = &g_values[i % 64];
    } else {
      ASSERT_EQ(result, HASH_TABLE_FULL);
      ++full;
      const auto after = std::vector<char>(reinterpret_cast<char*>(table->GetEntries()),
                                           reinterpret_cast<char*>(table->GetEntries() + 16));
      EXPECT_EQ(before, after) << "a refused insert changed the table";
      EXPECT_EQ(table->FindSlot(keys[i].c_str()), nullptr);
    }
  }
  EXPECT_GT(full, 0);
  EXPECT_LE(stored.size(), 16u);
  EXPECT_GE(stored.size(), 10u);  // the first ten probes of every path meet a free slot first
  for (const auto& [key, value] : stored) EXPECT_EQ(table->Get(key.c_str()), value) << key;
  // A lookup of an absent key ends at an empty entry or at the probe limit.
  auto* miss = table->Find("absent.dds");
  if (miss) {
    EXPECT_EQ(miss->m_pValue, nullptr);
  }
}

TYPED_TEST(StringTableTest, NumberedNamesAreFoundRemovedAndTakenAgain) {
  auto table = std::make_unique<typename TypeParam::template Table_t<16384>>();
  const std::vector<std::string> names = NumberedNames();
  for (const std::string& name : names)
    ASSERT_EQ(table->Insert(&g_values[0], name.c_str()), HASH_INSERTED) << name;
  for (size_t i = 0; i < names.size(); i += 2) ASSERT_TRUE(table->Remove(names[i].c_str())) << names[i];
  for (size_t i = 0; i < names.size(); ++i)
    ASSERT_EQ(table->Get(names[i].c_str()), i % 2 ? &g_values[0] : nullptr) << names[i];
  // Copies of the texts: a probe compares texts, not key pointers.
  for (size_t i = 1; i < names.size(); i += 2)
    ASSERT_EQ(table->Insert(&g_values[1], std::string(names[i]).c_str()), HASH_KEY_PRESENT) << names[i];
  for (size_t i = 0; i < names.size(); i += 2)
    ASSERT_EQ(table->Insert(&g_values[2], names[i].c_str()), HASH_INSERTED);
  int used = 0;
  for (auto* e = table->First(); e; e = table->Next(e)) ++used;
  EXPECT_EQ(used, static_cast<int>(names.size()));
  EXPECT_EQ(table->Get(names[0].c_str()), &g_values[2]);
}

TEST(HashTableTest, NumberedNamesSpreadOverTheTable) {
  using Spread_t = StringHash_T<16384, int>;
  using ByNameHash_t = StringHash_T<16384, int, NameSlots_e::NAME_HASH>;
  const std::vector<std::string> names = NumberedNames();
  std::set<uint32_t> spread, byNameHash;
  for (const std::string& name : names) {
    spread.insert(Spread_t::StartSlot(name.c_str()));
    byNameHash.insert(ByNameHash_t::StartSlot(name.c_str()));
  }
  // NameHash leaves such names a few hundred start slots; the spread rule nearly one each.
  EXPECT_LT(byNameHash.size(), 1000u);
  EXPECT_GT(spread.size(), names.size() * 6 / 10);

  // A found key sits a step or two past its start slot on average.
  auto table = std::make_unique<Spread_t>();
  for (const std::string& name : names) ASSERT_EQ(table->Insert(&g_values[0], name.c_str()), HASH_INSERTED);
  int64_t displacement = 0;
  for (const std::string& name : names) {
    const auto slot = static_cast<uint32_t>(table->Find(name.c_str()) - table->GetEntries());
    displacement += (slot - Spread_t::StartSlot(name.c_str())) & (Spread_t::Size() - 1);
  }
  EXPECT_LT(static_cast<double>(displacement) / static_cast<double>(names.size()), 2.0);
}

TEST(HashTableTest, FlaggedStringTable) {
  auto table = std::make_unique<FlaggedStringHash_T<4096, uint32_t>>();
  EXPECT_EQ(table->GetEntries()[0].m_bEmpty, 1);
  EXPECT_EQ(table->GetEntries()[4095].m_bEmpty, 1);
  EXPECT_EQ(table->Insert("character", 7u), HASH_INSERTED);
  EXPECT_EQ(table->Insert("character", 8u), HASH_KEY_PRESENT);
  auto* entry = table->Lookup("character");
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->m_Value, 7u);
  EXPECT_EQ(entry - table->GetEntries(), table->StartSlot("character"));
  auto* miss = table->Find("decal");
  ASSERT_NE(miss, nullptr);
  EXPECT_EQ(miss->m_bEmpty, 1);
  EXPECT_TRUE(table->Remove("character"));
  EXPECT_EQ(table->Lookup("character"), nullptr);
  EXPECT_EQ(table->Count(), 0);
}

TEST(HashTableTest, IdTablesStartAtTheCrcOfTheId) {
  auto table = std::make_unique<IdHash_T<1024, int*>>();
  const uint32_t id = 0x12345678u;
  const uint8_t bytes[4] = {0x78, 0x56, 0x34, 0x12};
  ASSERT_EQ(table->Insert(id, &g_values[1]), HASH_INSERTED);
  auto* entry = table->Lookup(id);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry - table->GetEntries(), Crc32(bytes, 4) & 1023);
  EXPECT_EQ(entry->m_Value, &g_values[1]);
  EXPECT_EQ(table->Insert(id, &g_values[2]), HASH_KEY_PRESENT);
  EXPECT_EQ(table->Count(), 1);

  // Pointer-sized ids hash all their bytes.
  auto byPointer = std::make_unique<IdHash_T<64, int, uintptr_t>>();
  const auto pointerId = reinterpret_cast<uintptr_t>(&g_values[5]);
  ASSERT_EQ(byPointer->Insert(pointerId, 5), HASH_INSERTED);
  EXPECT_EQ(byPointer->Lookup(pointerId) - byPointer->GetEntries(),
            Crc32(&pointerId, sizeof(pointerId)) & 63);
}

TEST(HashTableTest, IdTableFillsUpRemovesAndIterates) {
  auto table = std::make_unique<IdHash_T<16, int>>();
  std::map<uint32_t, int> stored;
  int full = 0;
  for (uint32_t id = 1; id <= 100; ++id) {
    int result = table->Insert(id, static_cast<int>(id) * 10);
    if (result == HASH_INSERTED)
      stored[id] = static_cast<int>(id) * 10;
    else if (result == HASH_TABLE_FULL)
      ++full;
  }
  EXPECT_GT(full, 0);
  EXPECT_EQ(table->Count(), static_cast<int>(stored.size()));
  for (const auto& [id, value] : stored) {
    auto* entry = table->Lookup(id);
    ASSERT_NE(entry, nullptr) << id;
    EXPECT_EQ(entry->m_Value, value);
  }
  const uint32_t first = stored.begin()->first;
  EXPECT_TRUE(table->Remove(first));
  EXPECT_FALSE(table->Remove(first));
  EXPECT_EQ(table->Lookup(first), nullptr);
  for (auto it = std::next(stored.begin()); it != stored.end(); ++it)
    EXPECT_NE(table->Lookup(it->first), nullptr);
  int seen = 0;
  for (auto* e = table->First(); e; e = table->Next()) {
    EXPECT_NE(e->m_Key, first);
    ++seen;
  }
  EXPECT_EQ(seen, static_cast<int>(stored.size()) - 1);
  EXPECT_EQ(table->Insert(first, 1), HASH_INSERTED);  // a freed slot on its path is reused
}

TEST(HashTableTest, StepTwoRuleKeepsAKeyOnTheSlotsOfItsStartsParity) {
  using Halves_t = StringHash_T<128, int, NameSlots_e::NAME_HASH_STEP2>;
  auto table = std::make_unique<Halves_t>();
  EXPECT_EQ(table->GetProbeLimit(), 85);
  // Fill the 64 even slots with keys that start on them; every odd slot stays free.
  // The start's parity is the first byte's lowest bit (the later bytes rotate theirs away), so
  // keys of one first letter share one half.
  std::vector<std::string> even, odd = {"uip_0"};
  for (int i = 0; i < 65; ++i) even.push_back("tip_" + std::to_string(i));
  for (const std::string& name : even) ASSERT_EQ(Halves_t::StartSlot(name.c_str()) % 2, 0u);
  ASSERT_EQ(Halves_t::StartSlot(odd[0].c_str()) % 2, 1u);

  for (int i = 0; i < 64; ++i) ASSERT_EQ(table->Insert(&g_values[0], even[i].c_str()), HASH_INSERTED) << i;
  for (auto* e = table->First(); e; e = table->Next(e)) EXPECT_EQ((e - table->GetEntries()) % 2, 0);
  EXPECT_EQ(table->Insert(&g_values[1], even[64].c_str()), HASH_TABLE_FULL);
  EXPECT_EQ(table->Insert(&g_values[1], odd[0].c_str()), HASH_INSERTED);
  EXPECT_EQ(table->Get(even[63].c_str()), &g_values[0]);
  EXPECT_EQ(table->Get(odd[0].c_str()), &g_values[1]);
}
