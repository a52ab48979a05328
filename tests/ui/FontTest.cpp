// FontTest.cpp -- text block height and the pixel snap of text positions.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

#include "HXRender/rmode.h"
#include "ui/Font.h"

TEST(FontTest, TextHeightCountsLineFeedsOnly) {
  Font_c font;
  font.m_iLineHeight = 16;
  const float oneLine = static_cast<float>(16.0 * static_cast<double>(1.0f / 768.0f));
  struct Case {
    const char* text;
    double expected;
  } cases[] = {
      {"", oneLine},
      {"a", oneLine},
      {"a\nb", 0.0516667},
      {"a\n", 0.0516667},     // a line feed at the end adds an empty line
      {"a\r\nb", 0.0516667},  // carriage returns do not count
      {"^#FF0000FFa\nb\nc", (oneLine + 0.01) * 3 - 0.01},
  };
  for (const Case& c : cases) EXPECT_NEAR(font.GetTextHeight(c.text, 0.01f), c.expected, 1e-6) << c.text;
  EXPECT_FLOAT_EQ(font.GetTextHeight("a", 0.01f), oneLine);
  // The spacing cancels out for one line; a fresh font has no line height.
  EXPECT_EQ(font.GetTextHeight("", 0.5f), font.GetTextHeight("x", 0.0f));
  EXPECT_EQ(Font_c().GetTextHeight("a\nb", 0.01f), 0.01f);
}

TEST(FontTest, SnapMovesToPixelMiddles) {
  RenderVideoMode_t mode{1024, 768, 0, 0, 1};
  RenderSetCurrentVideoMode(&mode);
  g_bFontSnapToPixel = 1;
  struct Case {
    float x, expectedX;
  } cases[] = {
      {0.5f, 0.50048828125f}, {0.0f, -0.00048828125f},          {-0.001f, -0.00146484375f},
      {1.0f, 1.00048828125f}, {0.50048828125f, 0.50048828125f},  // already at a pixel middle
  };
  for (const Case& c : cases) {
    float x = c.x, y = 0.25f;
    FontSnapToPixel(&x, &y);
    EXPECT_EQ(x, c.expectedX) << c.x;
    EXPECT_EQ(y, static_cast<float>(192.5 / 768.0));
  }
  RenderSetCurrentVideoMode(nullptr);
}

TEST(FontTest, SnapOffOrWithoutModeLeavesBitsUnchanged) {
  RenderVideoMode_t mode{1024, 768, 0, 0, 1};
  RenderSetCurrentVideoMode(&mode);
  g_bFontSnapToPixel = 0;
  float x = 0.123456f, y = -0.75f;
  FontSnapToPixel(&x, &y);
  EXPECT_EQ(x, 0.123456f);
  EXPECT_EQ(y, -0.75f);
  g_bFontSnapToPixel = 1;
  RenderSetCurrentVideoMode(nullptr);
  FontSnapToPixel(&x, &y);
  EXPECT_EQ(x, 0.123456f);
  EXPECT_EQ(y, -0.75f);
  // NaN and huge positions neither crash nor trap.
  RenderSetCurrentVideoMode(&mode);
  float nan = std::numeric_limits<float>::quiet_NaN(), huge = 1e30f;
  FontSnapToPixel(&nan, &huge);
  RenderSetCurrentVideoMode(nullptr);
}

// The table a line's pen snaps through gives the routine's values bit for bit: across the screen,
// past its sides, beyond the table, at zero of both signs, for NaN, and after the side changes.
TEST(FontTest, TheSnapTableGivesTheRoutinesValues) {
  FontSnapTable_c table;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  for (const float pixels : {1024.0f, 768.0f, 1024.0f, 333.0f}) {
    std::vector<float> coordinates = {0.0f, -0.0f, nan, 1e30f, -1e30f, 7.99f, 8.01f, -7.99f, -8.01f, 40.0f};
    for (int i = -30000; i <= 30000; ++i) coordinates.push_back(static_cast<float>(i) * 0.000377f);
    for (const float c : coordinates) {
      const float expected = FontSnapCoordinate(c, pixels), got = table.Snap(c, pixels);
      EXPECT_EQ(std::memcmp(&expected, &got, sizeof(float)), 0) << c << " on " << pixels;
    }
  }
}
