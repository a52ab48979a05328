// PlaceTagsTest.cpp -- place-tag tables: adding, a random point, a point near a place, full tables,
// the stream form and its damaged variants.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/FileSystem.h"
#include "core/NamedRandomGenerators.h"
#include "core/Serialize.h"
#include "objects/PlaceTags.h"
#include "tests/TestSupport.h"

namespace {
TEST(PlaceTagsTest, APlaceTagGivesOneOfItsPositionsAndAnUnknownTagNone) {
  PlaceTagsClear();
  ASSERT_TRUE(PlaceTagAdd("altar", D3DXVECTOR4(1.0f, 0.0f, 0.0f, 1.0f)));
  ASSERT_TRUE(PlaceTagAdd("altar", D3DXVECTOR4(2.0f, 0.0f, 0.0f, 1.0f)));
  g_PlaceTagRandom.SetSeed(1);
  g_LandRandom.SetSeed(77);
  D3DXVECTOR4 at(0.0f, 0.0f, 0.0f, 0.0f);
  ASSERT_TRUE(PlaceTagGetRandom("altar", &at));
  // (1 * 1664525 + 1013904223) >> 8 is odd: the second position, drawn from the tags' own
  // generator; the level generator's sequence is left as it was.
  EXPECT_EQ(at.x, 2.0f);
  EXPECT_EQ(g_PlaceTagRandom.GetSeed(), 1u * 1664525u + 1013904223u);
  EXPECT_EQ(g_LandRandom.GetSeed(), 77u);
  EXPECT_FALSE(PlaceTagGetRandom("gate", &at));
  EXPECT_EQ(at.x, 2.0f);
  PlaceTagsClear();
  EXPECT_FALSE(PlaceTagGetRandom("altar", &at));
}

TEST(PlaceTagsTest, ANearPointIsDrawnAmongThoseInReachElseTheNearestIsTaken) {
  PlaceTagsClear();
  // Points at x = 0, 10, 100 and 100 again (a later equal point wins as the nearest).
  for (float x : {0.0f, 10.0f, 100.0f, 100.0f})
    ASSERT_TRUE(PlaceTagAdd("watch", D3DXVECTOR4(x, 0.0f, 0.0f, 1.0f)));
  ASSERT_TRUE(PlaceTagAdd("watch", D3DXVECTOR4(100.0f, 0.0f, 0.0f, 2.0f)));
  const struct {
    float m_fRadius;
    D3DXVECTOR4 m_Point;
    uint32_t m_uSeed;
    float m_fX;  // the point's x
    float m_fW;  // and w, which tells equal points apart
  } cases[] = {
      // In reach of 64: x = 0 and 10; the draw (seed 1: odd) takes the second.
      {64.0f, D3DXVECTOR4(5.0f, 0.0f, 0.0f, 1.0f), 1u, 10.0f, 1.0f},
      // Seed 256 gives an even draw: the first.
      {64.0f, D3DXVECTOR4(5.0f, 0.0f, 0.0f, 1.0f), 256u, 0.0f, 1.0f},
      // The height counts: 70 above x = 0, the points x = 0 and 10 are 70 and ~70.7 away, out of
      // reach; the nearest is x = 0.
      {64.0f, D3DXVECTOR4(0.0f, 70.0f, 0.0f, 1.0f), 1u, 0.0f, 1.0f},
      // Out of reach of all: the nearest, the last of the equal ones.
      {64.0f, D3DXVECTOR4(300.0f, 0.0f, 0.0f, 1.0f), 1u, 100.0f, 2.0f},
      // Radius 0 and a point exactly there: that point.
      {0.0f, D3DXVECTOR4(10.0f, 0.0f, 0.0f, 1.0f), 5u, 10.0f, 1.0f},
  };
  for (const auto& each : cases) {
    g_PlaceTagRandom.SetSeed(each.m_uSeed);
    D3DXVECTOR4 at(-1.0f, -1.0f, -1.0f, -1.0f);
    ASSERT_TRUE(PlaceTagGetNear("watch", each.m_fRadius, each.m_Point, &at));
    EXPECT_EQ(at.x, each.m_fX) << each.m_Point.x << " " << each.m_Point.y << " seed " << each.m_uSeed;
    EXPECT_EQ(at.w, each.m_fW) << each.m_Point.x << " " << each.m_Point.y;
  }
  D3DXVECTOR4 untouched(-1.0f, -1.0f, -1.0f, -1.0f);
  EXPECT_FALSE(PlaceTagGetNear("gate", 64.0f, D3DXVECTOR4(0.0f, 0.0f, 0.0f, 1.0f), &untouched));
  EXPECT_EQ(untouched.x, -1.0f);
  PlaceTagsClear();
}
}  // namespace

namespace {
std::string TablePath() { return test::ScratchDir() + "/place_tags.sav"; }

bool WriteFile(const std::function<void(Serializeable_c&)>& body) {
  Writeable_c out(TablePath().c_str(), 1);
  if (!out.Open()) return false;
  body(out);
  const bool failed = out.HasError();
  return out.Close() && !failed;
}

bool ReadFile(PlaceTagTable_c* table) {
  Readable_c in(FileOpenPath(TablePath().c_str()), 1);
  in.SetRefusesDamage();
  if (!in.Open()) return false;
  return PlaceTagTableTransfer(table, in);
}

std::vector<std::string> Names(PlaceTagTable_c* table) {
  std::vector<std::string> names;
  for (auto* entry = table->m_Slots.First(); entry; entry = table->m_Slots.Next(entry))
    names.emplace_back(entry->m_pValue->m_szName);
  return names;
}

D3DXVECTOR4 Point(float x) { return D3DXVECTOR4(x, 2.0f * x, -x, 1.0f); }
}  // namespace

TEST(PlaceTagTableTest, OneNameGathersItsPointsAndANewNameFailsOnlyWhenItsPathIsFull) {
  auto table = std::make_unique<PlaceTagTable_c>();
  for (float x : {1.0f, 2.0f, 3.0f}) EXPECT_EQ(PlaceTagAdd("guards", table.get(), Point(x)), PLACE_TAG_ADDED);
  ASSERT_EQ(Names(table.get()).size(), 1u);
  PlaceTag_t* tag = PlaceTagFind("guards", table.get());
  ASSERT_NE(tag, nullptr);
  ASSERT_EQ(tag->m_Points.Count(), 3);
  EXPECT_EQ(tag->m_Points[2].x, 3.0f);
  EXPECT_GE(tag->m_Points.Capacity(), 4) << "a tag's points grow from 4";
  // A name of 40 characters files under its first 31, and is found by either.
  const std::string longName(40, 'q');
  EXPECT_EQ(PlaceTagAdd(longName.c_str(), table.get(), Point(4.0f)), PLACE_TAG_ADDED);
  EXPECT_EQ(PlaceTagFind(longName.c_str(), table.get()),
            PlaceTagFind(longName.substr(0, 31).c_str(), table.get()));
  EXPECT_EQ(std::strlen(PlaceTagFind(longName.c_str(), table.get())->m_szName), 31u);
  // Fill the table until a new name finds no free slot: that point is lost and nothing else moves.
  int32_t added = 2, result = PLACE_TAG_ADDED;
  for (int32_t i = 0; result == PLACE_TAG_ADDED && i < 5000; ++i) {
    result = PlaceTagAdd(("tag" + std::to_string(i)).c_str(), table.get(), Point(static_cast<float>(i)));
    added += result == PLACE_TAG_ADDED;
  }
  EXPECT_EQ(result, PLACE_TAG_TABLE_FULL);
  EXPECT_GT(added, 2000);
  EXPECT_EQ(static_cast<int32_t>(Names(table.get()).size()), added);
  EXPECT_EQ(PlaceTagAdd("guards", table.get(), Point(9.0f)), PLACE_TAG_ADDED)
      << "a known name still takes points";
  PlaceTagTableClear(table.get());
  EXPECT_TRUE(Names(table.get()).empty());
}

TEST(PlaceTagTableTest, AOnePointTagAlwaysGivesThatPointAndTheDrawsComeFromTheTagsGenerator) {
  PlaceTagTable_c* table = &g_PlaceTags;
  PlaceTagTableClear(table);
  ASSERT_EQ(PlaceTagAdd("home", table, Point(7.0f)), PLACE_TAG_ADDED);
  for (uint32_t seed : {0u, 1u, 255u, 256u, 0xFFFFFFFFu}) {
    g_PlaceTagRandom.SetSeed(seed);
    const PlaceTag_t* tag = PlaceTagGetRandom("home", table);
    ASSERT_NE(tag, nullptr);
    EXPECT_EQ(tag->m_Current.x, 7.0f) << seed;
    EXPECT_EQ(g_PlaceTagRandom.GetSeed(), seed * 1664525u + 1013904223u) << "one draw";
    g_PlaceTagRandom.SetSeed(seed);
    tag = PlaceTagGetNear("home", 0.5f, table, D3DXVECTOR3(500.0f, 0.0f, 0.0f));
    ASSERT_NE(tag, nullptr);
    EXPECT_EQ(tag->m_Current.x, 7.0f) << "out of reach: the nearest";
    EXPECT_EQ(g_PlaceTagRandom.GetSeed(), seed) << "nothing in reach, nothing drawn";
  }
  EXPECT_EQ(PlaceTagGetRandom("nowhere", table), nullptr);
  EXPECT_EQ(PlaceTagGetNear("nowhere", 10.0f, table, D3DXVECTOR3(0, 0, 0)), nullptr);
  PlaceTagTableClear(table);
}

TEST(PlaceTagTableTest, ATableReadBackHoldsTheSameTagsAndPointsButNoCurrentPoint) {
  PlaceTagTable_c written, read;
  for (const char* name : {"well", "gate", "camp"})
    for (float x : {1.0f, 2.0f, 3.0f, 4.0f, 5.0f}) PlaceTagAdd(name, &written, Point(x + name[0]));
  PlaceTagAdd("single", &written, Point(-8.5f));
  g_PlaceTagRandom.SetSeed(3);
  ASSERT_NE(PlaceTagGetRandom("well", &written), nullptr);
  ASSERT_TRUE(WriteFile([&](Serializeable_c& out) { EXPECT_TRUE(PlaceTagTableTransfer(&written, out)); }));
  PlaceTagAdd("stale", &read, Point(1.0f));
  ASSERT_TRUE(ReadFile(&read));
  EXPECT_EQ(Names(&read), Names(&written)) << "slot order kept; the stale tag cleared";
  for (const std::string& name : Names(&written)) {
    const PlaceTag_t* from = PlaceTagFind(name.c_str(), &written);
    const PlaceTag_t* to = PlaceTagFind(name.c_str(), &read);
    ASSERT_NE(to, nullptr);
    ASSERT_EQ(to->m_Points.Count(), from->m_Points.Count());
    EXPECT_EQ(std::memcmp(to->m_Points.Data(), from->m_Points.Data(), 16u * from->m_Points.Count()), 0)
        << name;
    EXPECT_EQ(to->m_Current.x, 0.0f) << "the current point is not stored";
  }
  // An empty table is a count of 0.
  PlaceTagTable_c empty;
  ASSERT_TRUE(WriteFile([&](Serializeable_c& out) { PlaceTagTableTransfer(&empty, out); }));
  EXPECT_TRUE(ReadFile(&read));
  EXPECT_TRUE(Names(&read).empty());
}

TEST(PlaceTagTableTest, DamagedTablesAreRefusedWithoutHugeAllocationsAndRepeatedNamesKeepTheFirst) {
  // A tag as the stream carries it: name, point count, then the given number of points.
  const auto tag = [](Serializeable_c& out, const char* name, int32_t points, int32_t stored) {
    uint32_t length = static_cast<uint32_t>(std::strlen(name));
    out.TransferValue(length);
    out.Transfer(const_cast<char*>(name), length + 1);
    out.TransferValue(points);
    for (int32_t i = 0; i < stored; ++i) {
      D3DXVECTOR4 point = Point(static_cast<float>(i));
      out.TransferValue(point);
    }
  };
  const std::string tooLong(32, 'n');
  const struct {
    const char* m_pWhat;
    std::function<void(Serializeable_c&)> m_Body;
  } faults[] = {
      {"a negative tag count",
       [](Serializeable_c& out) {
         int32_t n = -1;
         out.TransferValue(n);
       }},
      {"a tag count past the end",
       [](Serializeable_c& out) {
         int32_t n = 0x7FFFFFFF;
         out.TransferValue(n);
       }},
      {"a name of 32 characters",
       [&](Serializeable_c& out) {
         int32_t n = 1;
         out.TransferValue(n);
         tag(out, tooLong.c_str(), 1, 1);
       }},
      {"a negative point count",
       [&](Serializeable_c& out) {
         int32_t n = 1;
         out.TransferValue(n);
         tag(out, "well", -3, 0);
       }},
      {"a point count past the end",
       [&](Serializeable_c& out) {
         int32_t n = 1;
         out.TransferValue(n);
         tag(out, "well", 0x10000000, 1);
       }},
      {"a second tag cut short",
       [&](Serializeable_c& out) {
         int32_t n = 2;
         out.TransferValue(n);
         tag(out, "well", 2, 2);
         tag(out, "gate", 3, 1);
       }},
  };
  PlaceTagTable_c table;
  for (const auto& fault : faults) {
    SCOPED_TRACE(fault.m_pWhat);
    PlaceTagAdd("stale", &table, Point(1.0f));
    ASSERT_TRUE(WriteFile(fault.m_Body));
    EXPECT_FALSE(ReadFile(&table));
    EXPECT_EQ(PlaceTagFind("stale", &table), nullptr) << "reading clears the table first";
  }
  // The same name twice: the first is kept and the second freed (ASan sees a leak otherwise); a
  // tag stored without points is no pick.
  ASSERT_TRUE(WriteFile([&](Serializeable_c& out) {
    int32_t n = 3;
    out.TransferValue(n);
    tag(out, "well", 2, 2);
    tag(out, "well", 1, 1);
    tag(out, "bare", 0, 0);
  }));
  ASSERT_TRUE(ReadFile(&table));
  EXPECT_EQ(PlaceTagFind("well", &table)->m_Points.Count(), 2);
  ASSERT_NE(PlaceTagFind("bare", &table), nullptr);
  EXPECT_EQ(PlaceTagGetRandom("bare", &table), nullptr);
  EXPECT_EQ(PlaceTagGetNear("bare", 100.0f, &table, D3DXVECTOR3(0, 0, 0)), nullptr);
}
