// FXPatchRecordTest.cpp -- patch records, their array and the "patch_mat_" commands.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "HXRender/FXPatch.h"
#include "HXRender/FXPatchRecord.h"
#include "core/ConsoleCommand.h"
#include "core/ConsoleScript.h"

namespace {
// Checks patch records from three sides: their defaults and blend modes, the growth of the array
// that holds them, and the console commands that fill them in. The command tests share the one
// array behind FXGetPatchArray, so the fixture registers the commands before each test and
// afterwards frees the array and removes the commands. Begin makes one record current, Run
// executes script text, and Record looks at the result. The current record is the last one
// counted, so m_iCount decides where a field command writes.
class FXPatchCommandsTest : public testing::Test {
 protected:
  void SetUp() override { FXRegisterPatchCommands(); }
  // Records left behind would reach the next test, and one of them relies on starting with a count
  // of 0 and no block.
  void TearDown() override {
    FXGetPatchArray().Free();
    ConsoleRemoveAllCommands();
  }
  static void Run(const std::string& text) {
    ConsoleExecText(text.data(), static_cast<uint32_t>(text.size()));
  }
  // Room for two records but only one in use, so the first append needs no growth.
  static void Begin() {
    FXGetPatchArray().ReserveFor(2);
    FXGetPatchArray().m_iCount = 1;
  }
  // The reference points into the array's block; take it again after a command that may grow the
  // array.
  static FXPatchRecord_t& Record(int i) { return FXGetPatchArray().m_pRecords[i]; }
};
}  // namespace

TEST(FXPatchRecord, DefaultsAndBlendModes) {
  FXPatchRecord_t record;
  EXPECT_EQ(record.m_cLuminosity[3], 0.0f);
  EXPECT_EQ(record.m_cEnv[0], 1.0f);
  EXPECT_EQ(record.m_tgDiffuse.m_fScaleU, 1.0f);
  EXPECT_EQ(record.m_tgExtra.m_vRowV[1], 1.0f / 2048.0f);
  EXPECT_EQ(record.m_fShadowTransp, 1.0f);
  EXPECT_EQ(record.m_uAlphaCut, 128u);
  EXPECT_EQ(record.m_uSrcBlend, 2u);
  EXPECT_EQ(record.m_uDestBlend, 2u);
  EXPECT_EQ(record.m_fTranspNoise, 0.2f);
  EXPECT_EQ(record.m_fTranspPeriodMax, 2.0f);
  // Pins the record's size, which the capacity limit in the death test below is computed from.
  EXPECT_EQ(sizeof(FXPatchRecord_t), 2336u);

  // The mode depends on all three numbers. Source 5 with destination 6 gives 3 under operation 1,
  // but 0 under operations 0 and 3. Pairs without a mode of their own, such as 6 and 6, also give
  // 0.
  struct Case_t {
    uint32_t op, src, dst;
    int mode;
  } cases[] = {{0, 5, 6, 0}, {1, 2, 2, 1}, {1, 5, 2, 2}, {1, 5, 6, 3}, {1, 3, 2, 2}, {1, 5, 4, 2},
               {1, 2, 5, 1}, {3, 5, 2, 5}, {3, 2, 2, 4}, {1, 6, 6, 0}, {2, 2, 2, 0}, {3, 5, 6, 0}};
  for (const Case_t& c : cases) {
    record.m_uBlendOp = c.op;
    record.m_uSrcBlend = c.src;
    record.m_uDestBlend = c.dst;
    EXPECT_EQ(FXBlendModeFromRecord(record), c.mode) << c.op << " " << c.src << " " << c.dst;
  }
}

TEST(FXPatchRecord, ReserveKeepsRecordsAndDefaultsTheRest) {
  MaterialPatchArray_t array;
  array.Reserve(32);
  ASSERT_EQ(array.m_iCapacity, 32);
  ASSERT_EQ(array.m_iCount, 0);
  for (int i = 0; i < 32; ++i) {
    array.m_pRecords[i].m_uLayer = static_cast<uint32_t>(i + 100);
    std::snprintf(array.m_pRecords[i].m_szName, 256, "r%d", i);
  }
  // Reserve leaves the count at 0, so the filled records are declared in use by hand before the
  // array grows.
  array.m_iCount = 32;
  FXPatchRecord_t* first = array.m_pRecords;
  // Requests at or below the capacity must not move the block or shrink it.
  array.Reserve(16);
  array.Reserve(32);
  EXPECT_EQ(array.m_pRecords, first);
  EXPECT_EQ(array.m_iCapacity, 32);
  array.Reserve(64);
  EXPECT_EQ(array.m_iCapacity, 64);
  EXPECT_EQ(array.m_iCount, 32);
  for (int i = 0; i < 32; ++i) {
    EXPECT_EQ(array.m_pRecords[i].m_uLayer, static_cast<uint32_t>(i + 100));
    EXPECT_EQ(std::string(array.m_pRecords[i].m_szName), "r" + std::to_string(i));
  }
  FXPatchRecord_t fresh;
  // Compares whole records byte by byte, so the new ones must be fully constructed and not just
  // zeroed.
  for (int i = 32; i < 64; ++i) EXPECT_EQ(std::memcmp(&array.m_pRecords[i], &fresh, sizeof(fresh)), 0) << i;
  // One record more than the capacity gives 128, twice the 64 in place, not 65.
  array.ReserveFor(65);
  EXPECT_EQ(array.m_iCapacity, 128);
  array.Free();
  EXPECT_EQ(array.m_iCapacity, 0);
  EXPECT_EQ(array.m_pRecords, nullptr);
}

TEST(FXPatchRecord, GrowingCopiesNoMoreThanTheOldBlockHolds) {
  // A count past the capacity (a caller that appended without reserving) copies only the
  // records the old block has; ASan sees any read past it.
  MaterialPatchArray_t array;
  array.Reserve(2);
  std::strcpy(array.m_pRecords[1].m_szName, "kept");
  // With 5 counted and room for 2, growing may copy only 2 records; the count itself stays at 5.
  array.m_iCount = 5;
  array.Reserve(32);
  EXPECT_STREQ(array.m_pRecords[1].m_szName, "kept");
  EXPECT_EQ(array.m_iCount, 5);
  array.Free();
}

// With records of 2336 bytes the first count tried is 1838600, the smallest whose size passes 32
// bits: 4294969600 bytes. Cut to 32 bits that would be 2304, less than a single record. The
// message gives 4294967295, the largest 32-bit value, for both counts.
TEST(FXPatchRecordDeathTest, ACapacityWhoseBytesPass32BitsIsRefused) {
  // The block is never cut to 4 GB with every record still constructed in it.
  const int32_t records = static_cast<int32_t>(0x100000000ull / sizeof(FXPatchRecord_t)) + 1;
  for (int32_t n : {records, INT32_MAX}) {
    // The statement runs in a child process, so its exit with code 1 does not end the test run.
    EXPECT_EXIT(
        {
          MaterialPatchArray_t array;
          array.Reserve(n);
        },
        testing::ExitedWithCode(1), "Can't allocate additional 4294967295 bytes")
        << n;
  }
  // Rounding this request up must not wrap round to a small or negative capacity that would pass
  // as already reserved.
  EXPECT_EXIT(
      {
        MaterialPatchArray_t array;
        array.ReserveFor(INT32_MAX);
      },
      testing::ExitedWithCode(1), "Can't allocate additional 4294967295 bytes");
}

TEST_F(FXPatchCommandsTest, CommandsFillTheCurrentRecord) {
  Begin();
  Run("patch_mat_name \"wall\"\n"
      "patch_mat_diffuse 255 128 0\n"
      "patch_mat_anim_diffuse 0 1 2 3\n"
      "patch_mat_anim_transp 0.2 0.6 0.1 1.5 2.5\n"
      "patch_mat_transparency 40.9\n"
      "patch_mat_blending 1 5 6\n"
      "patch_mat_flags 1040\n"
      "patch_mat_diffuse_tex \"textures\\wall.tga\"\n"
      "patch_mat_packed_bump \"pb.tga\"\n"
      "patch_mat_shadow_transparency 0.5\n"
      "patch_mat_layer 3\n");
  const FXPatchRecord_t& r = Record(0);
  EXPECT_STREQ(r.m_szName, "wall");
  EXPECT_EQ(r.m_cDiffuse[0], 1.0f);
  // Colours are given as 0 to 255 and stored divided by 255: 128 becomes 0.50196. Only three
  // numbers are given, so alpha keeps its default of 1.
  EXPECT_NEAR(r.m_cDiffuse[1], 0.50196f, 1e-5f);
  EXPECT_EQ(r.m_cDiffuse[2], 0.0f);
  EXPECT_EQ(r.m_cDiffuse[3], 1.0f);
  // The three numbers go into the rotation fields, whatever the type; the speeds stay 0.
  EXPECT_EQ(r.m_tgDiffuse.m_iType, 0);
  EXPECT_EQ(r.m_tgDiffuse.m_fRotCenterU, 1.0f);
  EXPECT_EQ(r.m_tgDiffuse.m_fRotCenterV, 2.0f);
  EXPECT_EQ(r.m_tgDiffuse.m_fRotSpeed, 3.0f);
  EXPECT_EQ(r.m_tgDiffuse.m_fSpeedU, 0.0f);
  EXPECT_EQ(r.m_fTranspMin, 0.2f);
  EXPECT_EQ(r.m_fTranspPeriodMax, 2.5f);
  // The fraction is cut off, not rounded: 40.9 becomes 40.
  EXPECT_EQ(r.m_uTransparency, 40u);
  // The arguments are operation, source and destination in that order; 1 5 6 is mode 3.
  EXPECT_EQ(FXBlendModeFromRecord(r), 3);
  EXPECT_EQ(r.m_uFlags, 1040u);
  EXPECT_STREQ(r.m_szDiffuseTex, "textures\\wall.tga");
  EXPECT_STREQ(r.m_szPackedBumpTex, "pb.tga");
  EXPECT_EQ(r.m_fShadowTransp, 0.5f);
  EXPECT_EQ(r.m_uLayer, 3u);
  const ConsoleCommand_c* index = ConsoleFindCommand("patch_mat_index");
  ASSERT_NE(index, nullptr);
  EXPECT_STREQ(index->GetHelp(), "[material_index] // begin i-th material definition");
  EXPECT_STREQ(ConsoleFindCommand("patch_mat_packed_specular")->GetHelp(),
               "[texture_file] // pack specular texture file name");
}

TEST_F(FXPatchCommandsTest, IndexSelectsOrAppendsAndLaterCommandsFillTheLast) {
  Begin();
  // Index 0 selects the first record. Index 5 does not leave a gap: it appends one record, which
  // lands at position 1.
  Run("patch_mat_index 0\npatch_mat_name first\npatch_mat_index 5\npatch_mat_name second\n");
  EXPECT_EQ(FXGetPatchArray().m_iCount, 2);
  EXPECT_STREQ(Record(0).m_szName, "first");
  EXPECT_STREQ(Record(1).m_szName, "second");
  // Appending past the two reserved records grows the array first.
  for (int i = 0; i < 40; ++i) Run("patch_mat_index 1\npatch_mat_layer " + std::to_string(i) + "\n");
  EXPECT_EQ(FXGetPatchArray().m_iCount, 42);
  EXPECT_GE(FXGetPatchArray().m_iCapacity, 42);
  EXPECT_STREQ(Record(1).m_szName, "second");
  EXPECT_EQ(Record(41).m_uLayer, 39u);
  // Going back to index 0 drops the count to 1, which makes the first record current again.
  Run("patch_mat_index 0\n");
  EXPECT_EQ(FXGetPatchArray().m_iCount, 1);
}

TEST_F(FXPatchCommandsTest, WithoutAPatchFileRunningTheFieldCommandsWriteNothing) {
  ASSERT_EQ(FXGetPatchArray().m_iCount, 0);
  // A name longer than the field and every other field command, with no record in use.
  Run("patch_mat_name \"" + std::string(600, 'x') + "\"\npatch_mat_diffuse 1 2 3\npatch_mat_layer 2\n");
  EXPECT_EQ(FXGetPatchArray().m_iCount, 0);
  EXPECT_EQ(FXGetPatchArray().m_pRecords, nullptr);
  // "patch_mat_index" at the console makes room before it makes a record current.
  Run("patch_mat_index 7\npatch_mat_name \"" + std::string(600, 'y') + "\"\n");
  // Index 7 on an empty array makes one record, not eight.
  ASSERT_EQ(FXGetPatchArray().m_iCount, 1);
  // The 600 characters are cut to 255, leaving room for the closing NUL in the 256-byte field.
  EXPECT_EQ(std::strlen(Record(0).m_szName), 255u);
}
