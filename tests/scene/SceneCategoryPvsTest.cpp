// SceneCategoryPvsTest.cpp -- scene categories from ".ctg" scripts, hex rows, and the PVS commands
// and loading of a tiled test mesh's ".pvs" script.
#include <gtest/gtest.h>

#include <string>

#include "core/BitArray.h"
#include "core/ConsoleCommand.h"
#include "core/FileSystem.h"
#include "core/FileTable.h"
#include "scene/SceneCategory.h"
#include "scene/ScenePvs.h"
#include "tests/TestSupport.h"
#include "tests/core/ConsoleTestSupport.h"

namespace {

class SceneCategoryPvsTest : public testing::Test, public test::ConsoleFixture {
 protected:
  void TearDown() override {
    SceneCategoriesStop();
    FileSystemClear();
  }
  void Files(std::initializer_list<std::pair<std::string, std::string>> files) {
    const std::string root =
        test::ScratchDir() + "/" + testing::UnitTest::GetInstance()->current_test_info()->name();
    for (const auto& [name, bytes] : files) ASSERT_TRUE(test::WriteFile(root + "/" + name, bytes));
    FileSystemClear();
    ASSERT_TRUE(FileAddSearchPath(root.c_str(), false, false));
  }
};

std::string RowBytes(const BitMatrix_c& m, int y) {
  const int rowBytes = m.GetWidth() / 8;
  return std::string(reinterpret_cast<const char*>(m.GetData()) + rowBytes * y, rowBytes);
}

}  // namespace

TEST_F(SceneCategoryPvsTest, EachCtgFileIsOneCategoryOfUniqueNames) {
  Files({{"trees.ctg", "scene_category_mesh oak\nscene_category_mesh pine\nscene_category_mesh oak\n"},
         {"rocks.CTG", "scene_category_mesh boulder\n"},
         {"notes.txt", "scene_category_mesh oak\n"}});
  // Outside a category script the command does nothing.
  ConsoleCommandCall("scene_category_mesh", "stray");
  SceneCategoriesStart();
  ASSERT_EQ(SceneCategoryCount(), 2);
  SceneCategory_t* trees = SceneCategoryFind("oak");
  ASSERT_NE(trees, nullptr);
  EXPECT_EQ(SceneCategoryFind("pine"), trees);
  EXPECT_NE(SceneCategoryFind("boulder"), nullptr);
  EXPECT_NE(SceneCategoryFind("boulder"), trees);
  EXPECT_EQ(SceneCategoryFind("stray"), nullptr);
  EXPECT_EQ(SceneCategoryFind(nullptr), nullptr);
  int names = 0;
  for (auto* entry = trees->First(); entry; entry = trees->Next(entry)) ++names;
  EXPECT_EQ(names, 2);
  ConsoleCommandCall("scene_category_mesh", "late");
  EXPECT_EQ(SceneCategoryFind("late"), nullptr);
  EXPECT_STREQ(ConsoleFindCommand("scene_category_mesh")->GetHelp(), "adds Scene mesh name to category");

  SceneCategoriesStop();
  EXPECT_EQ(SceneCategoryCount(), 0);
  EXPECT_EQ(SceneCategoryFind("oak"), nullptr);
}

TEST_F(SceneCategoryPvsTest, AFullCategoryFreesTheCopy) {
  std::string script;
  for (int i = 0; i < 4500; ++i) script += "scene_category_mesh mesh_" + std::to_string(i) + "\n";
  Files({{"many.ctg", script}});
  SceneCategoriesStart();
  ASSERT_EQ(SceneCategoryCount(), 1);
  int names = 0;
  SceneCategory_t* category = SceneCategoryGet(0);
  for (auto* entry = category->First(); entry; entry = category->Next(entry)) ++names;
  EXPECT_GT(names, 3000);
  EXPECT_LE(names, 4096);
  // What did not fit was freed: leak detection of this build checks it at exit.
}

TEST_F(SceneCategoryPvsTest, HexRows) {
  struct {
    int width;
    const char* text;
    std::string bytes;
  } cases[] = {
      {16, "F0 0f", std::string("\xF0\x0F", 2)},
      {16, "F", std::string("\xF0\x00", 2)},
      {24, "a-b:c*1 2 3", std::string("\xAB\xC1\x23", 3)},
      {8, "zz", std::string("\x00", 1)},
      {8, "", std::string("\x00", 1)},
  };
  for (const auto& c : cases) {
    BitArray_c row;
    row.Resize(c.width);
    row.Set(0, true);  // parsing writes every bit
    ScenePvsParseHexRow(&row, c.text);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(row.GetData()), c.width / 8), c.bytes) << c.text;
  }
}

TEST_F(SceneCategoryPvsTest, PvsScriptsFillTheMatrixOfATiledMeshOnly) {
  Files({{"tower.pvs",
          "pvs_dimension 16 3\npvs_row_data 2 \"F0 0f\"\npvs_row_data 0 \"8\"\npvs_row_data -1 \"FF\"\n"},
         {"plain.pvs", "pvs_dimension 8 8\n"}});
  ScenePvsCommandsRegister();
  ScenePvsCommandsRegister();  // once is enough; a second call changes nothing

  BitMatrix_c matrix;
  matrix.SetBit(100, 100);
  ScenePvsLoad(&matrix, "tower", kScenePvsTiledMesh);
  ASSERT_EQ(matrix.GetWidth(), 16);
  ASSERT_EQ(matrix.GetHeight(), 3);
  EXPECT_EQ(RowBytes(matrix, 2), std::string("\xF0\x0F", 2));
  EXPECT_EQ(RowBytes(matrix, 0), std::string("\x80\x00", 2));  // a short text pads with zero nibbles
  EXPECT_EQ(RowBytes(matrix, 1), std::string("\x00\x00", 2));

  // Not tiled, no script, a name too long: the matrix is left empty.
  ScenePvsLoad(&matrix, "plain", 0);
  EXPECT_EQ(matrix.GetData(), nullptr);
  matrix.SetBit(1, 1);
  ScenePvsLoad(&matrix, "missing", kScenePvsTiledMesh);
  EXPECT_EQ(matrix.GetData(), nullptr);
  ScenePvsLoad(&matrix, std::string(252, 'a').c_str(), kScenePvsTiledMesh);
  EXPECT_EQ(matrix.GetData(), nullptr);

  // Outside a ".pvs" run the commands touch no matrix.
  EXPECT_TRUE(ConsoleCommandCall("pvs_dimension", 8.0, 8.0));
  EXPECT_TRUE(ConsoleCommandCall("pvs_row_data", 0.0, "FF"));
  EXPECT_EQ(matrix.GetData(), nullptr);
}

// One line of a damaged script may not claim a huge matrix: a side beyond 4096 is refused, and a
// row beyond it is not filled (a row would grow the matrix to reach it).
TEST_F(SceneCategoryPvsTest, AMatrixStaysWithinItsSideLimit) {
  Files({{"huge.pvs",
          "pvs_dimension 65536 65536\npvs_dimension 8 5000\npvs_row_data 60000 \"FF\"\n"
          "pvs_dimension 4096 2\npvs_row_data 4095 \"80\"\n"}});
  ScenePvsCommandsRegister();
  BitMatrix_c matrix;
  ScenePvsLoad(&matrix, "huge", kScenePvsTiledMesh);
  EXPECT_EQ(matrix.GetWidth(), 4096);
  EXPECT_EQ(matrix.GetHeight(), 4096);
  EXPECT_TRUE(matrix.Get(0, 4095));
}

TEST_F(SceneCategoryPvsTest, TheDemoScriptsLoad) {
  FileSystemClear();
  ASSERT_TRUE(FileAddSearchPath(MORQUIST_SOURCE_DIR "/media/scene", false, false));
  SceneCategoriesStart();
  ASSERT_NE(SceneCategoryFind("barrel"), nullptr);
  EXPECT_EQ(SceneCategoryFind("barrel"), SceneCategoryFind("lantern"));
  ScenePvsCommandsRegister();
  BitMatrix_c tower;
  ScenePvsLoad(&tower, "tower", kScenePvsTiledMesh);
  ASSERT_EQ(tower.GetWidth(), 8);
  ASSERT_EQ(tower.GetHeight(), 4);
  EXPECT_EQ(RowBytes(tower, 1), "\xF0");
  EXPECT_TRUE(tower.Get(3, 2));
  EXPECT_FALSE(tower.Get(0, 3));
}
