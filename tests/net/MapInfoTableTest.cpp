// MapInfoTableTest.cpp -- the map table: its columns and their defaults, the loading pictures split
// at blanks, the exact case-sensitive lookup (null for null), at most 128 maps, and a reload that
// reads the rows again into the same slots.
#include <gtest/gtest.h>

#include <string>

#include "core/CallbackLists.h"
#include "core/FileSystem.h"
#include "core/FileTable.h"
#include "net/MapInfoTable.h"
#include "tests/TestSupport.h"

namespace {
int g_iWarnings = 0;
void CountWarning(const char*) { ++g_iWarnings; }

class MapInfoTableTest : public testing::Test {
 protected:
  void SetUp() override {
    FileSystemClear();
    m_Media = test::ScratchDir() + "/maps";
    Write(
        "@head,lit_name,town_flag,map_level,minimap_type,hazard,map_party,load_pics\n"
        "loc01heightmap.ls,The Vale,1,3,2,5,4,pic_a pic_b\tpic_c\n"
        "loc02heightmap.ls,Town,0,,,,,\n"
        "loc03heightmap.ls,Cave,7\n");
    ASSERT_TRUE(FileAddSearchPath(m_Media.c_str(), false, false));
  }
  void TearDown() override {
    MapInfoTableFree();
    FileSystemClear();
  }
  void Write(const std::string& text) const { ASSERT_TRUE(test::WriteFile(m_Media + "/maps.csv", text)); }

  std::string m_Media;
};
}  // namespace

TEST_F(MapInfoTableTest, ColumnsAndTheirDefaults) {
  ASSERT_TRUE(MapInfoTableLoad());
  ASSERT_EQ(MapInfoCount(), 3);
  struct Case_t {
    const char* name;
    const char* litName;
    int32_t index;
    bool town;
    int32_t level, minimap, hazard, party, pictures;
  } cases[] = {
      {"loc01heightmap.ls", "The Vale", 0, true, 3, 2, 5, 4, 3},
      {"loc02heightmap.ls", "Town", 1, false, 0, 0, 0, -1, 0},
      // A row too short for most columns.
      {"loc03heightmap.ls", "Cave", 2, true, 0, 0, 0, -1, 0},
  };
  for (const Case_t& c : cases) {
    SCOPED_TRACE(c.name);
    const MapInfo_t* map = FindMapInfo(c.name);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map, MapInfoAt(c.index));
    EXPECT_STREQ(map->m_szLitName.Get(), c.litName);
    EXPECT_EQ(map->m_iIndex, c.index);
    EXPECT_EQ(map->m_bTown, c.town);
    EXPECT_EQ(map->m_iMapLevel, c.level);
    EXPECT_EQ(map->m_iMinimapType, c.minimap);
    EXPECT_EQ(map->m_iHazard, c.hazard);
    EXPECT_EQ(map->m_iMapParty, c.party);
    EXPECT_EQ(map->m_LoadPics.Count(), c.pictures);
  }
  const MapInfo_t* vale = FindMapInfo("loc01heightmap.ls");
  EXPECT_STREQ(vale->m_LoadPics[0].Get(), "pic_a");
  EXPECT_STREQ(vale->m_LoadPics[1].Get(), "pic_b");
  EXPECT_STREQ(vale->m_LoadPics[2].Get(), "pic_c");
  // The lookup is exact: case counts, and null finds nothing.
  EXPECT_EQ(FindMapInfo("Loc01heightmap.ls"), nullptr);
  EXPECT_EQ(FindMapInfo("loc01heightmap"), nullptr);
  EXPECT_EQ(FindMapInfo(nullptr), nullptr);
  EXPECT_EQ(MapInfoAt(3), nullptr);
  EXPECT_EQ(MapInfoAt(-1), nullptr);
}

TEST_F(MapInfoTableTest, RowsPastThe128thMapAreDroppedWithAWarning) {
  std::string table = "@head,lit_name,load_pics\n";
  // A picture name of 40 characters is cut to 31.
  table += "map000,first," + std::string(40, 'p') + "\n";
  for (int i = 1; i < 129; ++i) table += "map" + std::to_string(1000 + i) + ",x\n";
  Write(table);
  g_iWarnings = 0;
  g_WarningCallbacks.Add(CountWarning);
  EXPECT_TRUE(MapInfoTableLoad());
  g_WarningCallbacks.Unregister(CountWarning);
  EXPECT_EQ(MapInfoCount(), kMapInfoSlots);
  EXPECT_EQ(g_iWarnings, 1);
  EXPECT_NE(FindMapInfo("map1127"), nullptr);
  EXPECT_EQ(FindMapInfo("map1128"), nullptr);
  EXPECT_EQ(FindMapInfo("map000")->m_LoadPics[0].Get(), std::string(31, 'p'));
}

TEST_F(MapInfoTableTest, AReloadReadsTheRowsAgainIntoTheSameSlots) {
  const int handlers = g_FileReloadCallbacks.Count();
  ASSERT_TRUE(MapInfoTableLoad());
  ASSERT_TRUE(MapInfoTableLoad());
  EXPECT_EQ(g_FileReloadCallbacks.Count(), handlers + 1);
  const MapInfo_t* first = MapInfoAt(0);
  Write("@head,lit_name\nloc09heightmap.ls,New\n");
  g_FileReloadCallbacks.Run("Maps.csv");
  EXPECT_EQ(MapInfoCount(), 3);
  g_FileReloadCallbacks.Run("maps.csv");
  EXPECT_EQ(MapInfoCount(), 1);
  EXPECT_EQ(FindMapInfo("loc09heightmap.ls"), first);
  EXPECT_STREQ(first->m_szLitName.Get(), "New");
  EXPECT_EQ(FindMapInfo("loc01heightmap.ls"), nullptr);
  MapInfoTableFree();
  EXPECT_EQ(MapInfoCount(), 0);
  EXPECT_EQ(g_FileReloadCallbacks.Count(), handlers);
}
