// MinimapFogTest.cpp -- the minimap's fog of war: the reveal window at the table's corner, revealing
// twice, the brush from the bitmap's green and its broken forms, the edge fade, the reads outside
// the table, the focus's reveal and the display switch.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "HXWorld/Minimap.h"
#include "HXWorld/Minimap_local.h"
#include "core/FileSystem.h"
#include "HXRender/rmode_texload.h"
#include "tests/HXWorld/MinimapTestSupport.h"
#include "tests/HXWorld/WorldDrawSupport.h"
#include "tests/HXWorld/WorldTestSupport.h"

namespace {

constexpr int kSize = MINIMAP_FOG_SIZE;

// Each test starts with a freshly built minimap and a cleared fog table. The brush bitmap is
// written or left out as Warfog() says. SetUp runs after construction, so that virtual call
// reaches a derived fixture's override.
class MinimapFogTest : public worlddraw::WorldDrawTest {
 protected:
  void SetUp() override {
    WorldDrawTest::SetUp();
    FileSystemClear();
    RenderTextureInfoClear();
    minimaptest::Media_t media;
    media.m_bWarfog = Warfog();
    minimaptest::WriteMedia(test::ScratchDir() + "/minimapfog", media);
    Start("ps11");
    // Collecting starts before the build, so a warning about the brush's file raised while
    // building is counted.
    m_Warnings.emplace();
    // A world of 16 x 16 tiles: 256 units, texels of 255 / 256 units.
    MakeWorld(16, 16, [](int, int) { return 1000.0f; });
    MinimapBuild();
    ASSERT_TRUE(MinimapExists());
  }
  void TearDown() override {
    m_Warnings.reset();
    MinimapRelease();
    // A build switches the fog display off; it is put back on so that the next test doesn't
    // inherit that.
    MinimapFogSetDisplay(true);
    WorldDrawTest::TearDown();
    FileSystemClear();
    RenderTextureInfoClear();
  }
  virtual bool Warfog() const { return true; }
  // The warnings about the brush's file.
  int BrushWarnings() const {
    int count = 0;
    for (const std::string& text : m_Warnings->Texts())
      count += text.find("minimap_warfog.bin") != std::string::npos;
    return count;
  }
  // Returns a copy, so a table taken before a reveal stays comparable afterwards.
  static std::vector<uint8_t> Table() { return {MinimapFogTable(), MinimapFogTable() + kSize * kSize}; }
  // The world position of the centre of a texel.
  static D3DXVECTOR4 At(int row, int column) {
    // Rows run against z: row 0 lies at the high z end. The added half aims at the texel's middle,
    // so rounding can't slip into a neighbour: At(128, 128) is about x = 127.998, z = 127.002.
    return D3DXVECTOR4((float(column) + 0.5f) * 255.0f / 256.0f, 1,
                       (1.0f - (float(row) + 0.5f) / 256.0f) * 255.0f, 1);
  }

  std::optional<worldtest::Warnings> m_Warnings;
};

TEST_F(MinimapFogTest, ARevealAtTheCornerRaisesTheWindowInsideTheTableFadedToItsBorder) {
  EXPECT_EQ(BrushWarnings(), 0);
  const std::vector<uint8_t> before = Table();
  EXPECT_EQ(before, std::vector<uint8_t>(kSize * kSize, 0)) << "every build clears the table";
  MinimapFogReveal(D3DXVECTOR4(0, 1, 0, 1));  // column 0, row 256
  const std::vector<uint8_t> after = Table();
  const uint8_t* brush = MinimapFogBrush();
  int raised = 0;
  for (int r = 0; r < kSize; ++r)
    for (int c = 0; c < kSize; ++c) {
      // The 48-texel brush starts 24 before its centre, so around row 256, column 0 it spans rows
      // 232 to 279 and columns -24 to 23. Clipping leaves rows 232 to 254; column 0 is left out
      // because its fade is 0.
      const bool inWindow = r >= 232 && r <= 254 && c >= 1 && c <= 23;
      // The product is cut to an integer, not rounded: a brush value of 129 at a fade of 0.5 gives
      // 64.
      const int expected =
          inWindow ? int(MinimapFogEdgeFade(r, c) * float(brush[(r - 256 + 24) * MINIMAP_FOG_BRUSH + c + 24]))
                   : 0;
      ASSERT_EQ(after[r * kSize + c], expected) << "row " << r << ", column " << c;
      raised += after[r * kSize + c] != 0;
    }
  // With an empty brush the loop above would compare zeros with zeros and pass; this count rules
  // that out.
  EXPECT_GT(raised, 200);
  EXPECT_EQ(after[250 * kSize + 0], 0) << "column 0 fades to nothing";

  MinimapFogReveal(D3DXVECTOR4(0, 1, 0, 1));
  // A reveal that added the brush to the table would raise these texels again and fail here.
  EXPECT_EQ(Table(), after) << "revealing twice equals once";
  MinimapFogReveal(D3DXVECTOR4(255, 1, 0, 1));  // column 256: row and column 255 are never written
  for (int i = 0; i < kSize; ++i) {
    EXPECT_EQ(Table()[255 * kSize + i], 0) << i;
    EXPECT_EQ(Table()[i * kSize + 255], 0) << i;
  }
  // No value is compared; the calls only have to return. Converting NaN, an infinity or 1e30 to
  // int is undefined in C++.
  for (float bad : {NAN, INFINITY, -INFINITY, 1e30f}) MinimapFogReveal(D3DXVECTOR4(bad, 1, bad, 1));
}

TEST_F(MinimapFogTest, RevealedPlacesReadTheirValuesAndPlacesOutsideReadNothing) {
  const D3DXVECTOR4 middle = At(128, 128);
  EXPECT_FALSE(MinimapFogIsRevealedAt(middle));
  MinimapFogReveal(middle);
  // Brush entry (24, 24) falls on the revealed texel itself, and 128 is far enough from the border
  // for a fade of 1, so the value arrives unscaled.
  EXPECT_EQ(MinimapFogValueAt(middle), MinimapFogBrush()[24 * MINIMAP_FOG_BRUSH + 24]);
  EXPECT_TRUE(MinimapFogIsRevealedAt(middle));
  EXPECT_FALSE(MinimapFogIsRevealedAt(At(128, 160))) << "beyond the brush";
  // A faint value counts only where the edge fade is 0; nothing is ever written there.
  const D3DXVECTOR4 rim = At(128, 151);
  // Column 151 = 128 + 23 is the last one the brush reaches. The bounds rest on the bitmap from
  // the test media: a brush with a stronger rim would fail here.
  EXPECT_GT(MinimapFogValueAt(rim), 0);
  EXPECT_LE(MinimapFogValueAt(rim), 10);
  EXPECT_FALSE(MinimapFogIsRevealedAt(rim));
  // The first position is a corner of the world, yet z = 0 gives row 256, one past the last row.
  for (const D3DXVECTOR4& outside :
       {D3DXVECTOR4(0, 1, 0, 1), D3DXVECTOR4(-3, 1, 40, 1), D3DXVECTOR4(300, 1, 40, 1),
        D3DXVECTOR4(40, 1, 300, 1), D3DXVECTOR4(NAN, 1, NAN, 1)}) {
    EXPECT_EQ(MinimapFogValueAt(outside), 0);
    EXPECT_EQ(MinimapFogEdgeFadeAt(outside), 0.0f);
  }
}

TEST_F(MinimapFogTest, TheEdgeFadeRisesOverEightTexelsFromTheBorder) {
  // The fade is the distance to the nearest border over 8, capped at 1. The far side counts from
  // 256, so index 0 gives 0 but 255 gives 0.125. The smaller of the two directions decides, not
  // their product: (3, 250) has 3/8 and 6/8 and gives 0.375.
  const struct {
    int row, column;
    float fade;
  } cases[] = {{0, 100, 0.0f},   {4, 100, 0.5f},   {7, 7, 0.875f},    {8, 8, 1.0f},
               {100, 247, 1.0f}, {100, 248, 1.0f}, {100, 250, 0.75f}, {255, 255, 0.125f},
               {-1, 5, 0.0f},    {256, 5, 0.0f},   {3, 250, 0.375f}};
  for (const auto& c : cases)
    EXPECT_FLOAT_EQ(MinimapFogEdgeFade(c.row, c.column), c.fade) << c.row << ", " << c.column;
  EXPECT_FLOAT_EQ(MinimapFogEdgeFadeAt(At(4, 100)), 0.5f);
}

TEST_F(MinimapFogTest, TheFocusRevealsOnlyAboveHeightOne) {
  const D3DXVECTOR4 place = At(100, 100);
  MinimapSetFocus(D3DXVECTOR4(place.x, 1.0f, place.z, 1));
  MinimapFogUpdate();
  EXPECT_EQ(MinimapFogValueAt(place), 0);
  MinimapSetFocus(D3DXVECTOR4(place.x, 1.5f, place.z, 1));
  MinimapFogUpdate();
  EXPECT_GT(MinimapFogValueAt(place), 10);
  MinimapRelease();
  // The first reveal covered rows and columns 76 to 123 only, so a value at (50, 50) could come
  // only from the update after the release.
  MinimapSetFocus(D3DXVECTOR4(At(50, 50).x, 5, At(50, 50).z, 1));
  MinimapFogUpdate();
  EXPECT_EQ(MinimapFogValueAt(At(50, 50)), 0) << "no minimap";
}

TEST(MinimapFogBrush, TheBrushIsSixTenthsOfTheGreenLess24) {
  const uint32_t offset = 54;
  std::vector<uint8_t> bitmap(offset + 48 * 48 * 4, 0);
  // As in a BMP file header, the 32-bit value at byte 10 says where the pixels start.
  std::memcpy(bitmap.data() + 10, &offset, 4);
  const uint8_t greens[] = {0, 40, 41, 42, 100, 255};
  for (int i = 0; i < 6; ++i) bitmap[offset + i * 4 + 1] = greens[i];
  bitmap[offset + 47 * 48 * 4 + 47 * 4 + 1] = 255;  // the last pixel, the brush's last
  std::vector<uint8_t> brush(48 * 48, 7);
  ASSERT_TRUE(MinimapFogBrushFromBytes(bitmap.data(), uint32_t(bitmap.size()), brush.data()));
  // The 24 comes off after the scaling: 42 gives 25.2 - 24 = 1.2, stored as 1, and 100 gives 36.
  // Negative results become 0.
  const uint8_t expected[] = {0, 0, 0, 1, 36, 129};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(brush[i], expected[i]) << int(greens[i]);
  EXPECT_EQ(brush[48 * 48 - 1], 129);

  // Too short for its header or its pixels: all 0, the bytes never read past.
  const struct {
    // 13 bytes end inside the offset field; the next two cases miss the last pixel by one byte.
    // The huge offsets wrap in 32 bits: 0xFFFFFFFF + 9216 is 9215, which would seem to fit in 9270
    // bytes.
    uint32_t size;
    uint32_t offset;
  } broken[] = {{13, 54},
                {54 + 48 * 48 * 4 - 1, 54},
                {54 + 48 * 48 * 4, 55},
                {54 + 48 * 48 * 4, 0xFFFFFFFFu},
                {54 + 48 * 48 * 4, 0xFFFFF000u}};
  for (const auto& b : broken) {
    std::vector<uint8_t> bytes(b.size, 0xFF);
    if (b.size >= 14) std::memcpy(bytes.data() + 10, &b.offset, 4);
    // The 7s show that a failed call overwrites the whole brush rather than leaving it as it was.
    std::fill(brush.begin(), brush.end(), 7);
    EXPECT_FALSE(MinimapFogBrushFromBytes(bytes.data(), b.size, brush.data())) << b.size << " " << b.offset;
    EXPECT_EQ(brush, std::vector<uint8_t>(48 * 48, 0));
  }
  EXPECT_FALSE(MinimapFogBrushFromBytes(nullptr, 0, brush.data()));
}

class MinimapFogWithoutBrushTest : public MinimapFogTest {
 protected:
  bool Warfog() const override { return false; }
};

TEST_F(MinimapFogWithoutBrushTest, AMissingBrushRevealsNothingAndWarnsOnce) {
  EXPECT_EQ(BrushWarnings(), 1);
  EXPECT_EQ(std::vector<uint8_t>(MinimapFogBrush(), MinimapFogBrush() + 48 * 48),
            std::vector<uint8_t>(48 * 48, 0));
  MinimapFogReveal(At(100, 100));
  EXPECT_EQ(MinimapFogValueAt(At(100, 100)), 0);
}

}  // namespace
