// Win32CursorImageTest.cpp -- animated cursors decoded into frames and steps, and the frame the
// window backend is given as the cursor changes, shows and hides and its animation runs.
#include <gtest/gtest.h>

#include <vector>

#include "platform/win32/Win32Cursor.h"
#include "platform/win32/Win32CursorImage.h"
#include "platform/win32/Win32Headless.h"
#include "tools/CursorMedia.h"

namespace {
CursorMediaSpec_t ThreeFrames() {
  CursorMediaSpec_t spec;
  spec.uFrames = 3;
  spec.rates = {4, 8, 12};
  spec.uColour = 0xFF112233u;
  return spec;
}

TEST(Win32CursorImageTest, FramesDecodeWithTheirPixelsAndStepsFollowTheRates) {
  std::vector<uint8_t> bytes = CursorMediaAcon(ThreeFrames());
  Win32CursorImage_t image;
  ASSERT_TRUE(Win32DecodeAnimatedCursor(bytes.data(), bytes.size(), &image));
  ASSERT_EQ(image.m_Frames.size(), 3u);
  const Win32CursorFrame_t& frame = image.m_Frames[0];
  EXPECT_EQ(frame.m_iWidth, 16);
  EXPECT_EQ(frame.m_iHeight, 16);
  EXPECT_EQ(frame.m_iHotX, 0);
  EXPECT_EQ(frame.m_iHotY, 0);
  // The writer draws an arrow widening down from the hot spot (the rows are stored bottom-up).
  EXPECT_EQ(frame.m_Pixels[0], 0xFF112233u);
  EXPECT_EQ(frame.m_Pixels[15], 0u);
  EXPECT_EQ(frame.m_Pixels[15 * 16 + 15], 0xFF112233u);
  EXPECT_EQ(frame.m_Pixels[14 * 16 + 15], 0u);
  EXPECT_EQ(image.m_StepJiffies, (std::vector<uint32_t>{4, 8, 12}));

  // Steps of 4, 8 and 12 sixtieths: 0-66 ms, 67-199 ms, 200-399 ms, then again.
  const struct {
    uint64_t ms;
    size_t step;
  } cases[] = {{0, 0}, {66, 0}, {67, 1}, {199, 1}, {200, 2}, {399, 2}, {400, 0}, {470, 1}};
  for (const auto& c : cases) EXPECT_EQ(Win32CursorStepAt(image, c.ms), c.step) << c.ms;

  // Without a rate chunk every step lasts the display rate.
  CursorMediaSpec_t plain;
  plain.uDisplayRate = 6;
  bytes = CursorMediaAcon(plain);
  ASSERT_TRUE(Win32DecodeAnimatedCursor(bytes.data(), bytes.size(), &image));
  EXPECT_EQ(image.m_StepJiffies, (std::vector<uint32_t>{6, 6}));
  EXPECT_EQ(Win32CursorStepAt(image, 100), 1u);
}

TEST(Win32CursorImageTest, BrokenCursorsAreRefusedAndBrokenFramesGiveWay) {
  std::vector<uint8_t> good = CursorMediaAcon(ThreeFrames());
  Win32CursorImage_t image;
  // Every cut of the bytes either decodes what is whole or is refused; none reads past the end.
  for (size_t size = 0; size < good.size(); size += 7) {
    std::vector<uint8_t> cut(good.begin(), good.begin() + static_cast<long>(size));
    if (Win32DecodeAnimatedCursor(cut.data(), cut.size(), &image)) {
      EXPECT_FALSE(image.m_Frames.empty());
    }
  }
  // No frames at all: refused, and no cursor is made from it.
  CursorMediaSpec_t none;
  none.uFrames = 0;
  std::vector<uint8_t> empty = CursorMediaAcon(none);
  EXPECT_FALSE(Win32DecodeAnimatedCursor(empty.data(), empty.size(), &image));
  EXPECT_EQ(CreateIconFromResourceEx(empty.data(), static_cast<DWORD>(empty.size()), FALSE, 0x30000, 0, 0, 0),
            nullptr);
  // A first frame whose bitmap is not one: its steps show the next frame that decodes.
  std::vector<uint8_t> broken = good;
  size_t icon = 0;
  for (size_t at = 0; at + 4 <= broken.size(); ++at)
    if (broken[at] == 'i' && broken[at + 1] == 'c' && broken[at + 2] == 'o' && broken[at + 3] == 'n') {
      icon = at;
      break;
    }
  ASSERT_NE(icon, 0u);
  broken[icon + 8 + 22 + 14] = 7;  // the first image's bit count
  ASSERT_TRUE(Win32DecodeAnimatedCursor(broken.data(), broken.size(), &image));
  EXPECT_TRUE(image.m_Frames[0].m_Pixels.empty());
  EXPECT_EQ(image.m_StepFrames, (std::vector<uint32_t>{1, 1, 2}));
}

TEST(Win32CursorImageTest, TheBackendIsGivenTheCurrentFrameOfTheAnimationAndTheVisibility) {
  Win32HeadlessReset();
  Win32CursorReset();
  Win32HeadlessUseTestClock(true);
  std::vector<uint8_t> bytes = CursorMediaAcon(ThreeFrames());
  HCURSOR cursor = reinterpret_cast<HCURSOR>(
      CreateIconFromResourceEx(bytes.data(), static_cast<DWORD>(bytes.size()), FALSE, 0x30000, 0, 0, 0));
  ASSERT_NE(cursor, nullptr);
  bool visible = false;
  EXPECT_EQ(Win32CursorShownFrame(&visible), nullptr);
  SetCursor(cursor);
  const Win32CursorFrame_t* first = Win32CursorShownFrame(&visible);
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(visible);
  Win32HeadlessAdvanceClock(100);
  Win32CursorAnimate();
  const Win32CursorFrame_t* second = Win32CursorShownFrame();
  EXPECT_NE(second, first);
  ShowCursor(FALSE);
  EXPECT_EQ(Win32CursorShownFrame(&visible), second);
  EXPECT_FALSE(visible);
  ShowCursor(TRUE);
  Win32CursorShownFrame(&visible);
  EXPECT_TRUE(visible);
  // The destroyed current cursor leaves the system's arrow.
  EXPECT_TRUE(DestroyCursor(cursor));
  EXPECT_EQ(Win32CursorShownFrame(), nullptr);
  Win32CursorReset();
  Win32HeadlessReset();
}
}  // namespace
