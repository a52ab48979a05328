// SaveHeaderTest.cpp -- a save header's thumbnail as a texture: made once from the stored pixels
// (170 x 128, X8R8G8B8, rows top to bottom) on the null device, a reference for each caller, kept
// by the header until it goes; none without a thumbnail.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <utility>

#include "HXRender/rmode_textures.h"
#include "game/SaveHeader.h"
#include "tests/HXRender/RenderTestSupport.h"

namespace {
class SaveHeaderTest : public test::RenderMediaTest {
 protected:
  SaveHeaderTest() : RenderMediaTest("thumbnails", false) {}
  void FillMedia() override { std::filesystem::create_directories(m_sMedia); }
};

uint32_t Pixel(int x, int y) {
  return 0xFF000000u | static_cast<uint32_t>(x) << 16 | static_cast<uint32_t>(y) << 8 | 0x5A;
}
}  // namespace

TEST_F(SaveHeaderTest, TheThumbnailIsMadeOnceFromTheStoredPixelsAndKeptByTheHeader) {
  auto header = std::make_unique<mq::FileHeaderData>(true);
  EXPECT_EQ(header->GetThumbnail(), nullptr);

  header->m_bThumbnail = 1;
  for (int y = 0; y < kThumbnailHeight; ++y)
    for (int x = 0; x < kThumbnailWidth; ++x) {
      const uint32_t pixel = Pixel(x, y);
      std::memcpy(&header->m_abThumbnail[(y * kThumbnailWidth + x) * 4], &pixel, 4);
    }
  RenderTexture_c* texture = header->GetThumbnail();
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->GetWidth(), kThumbnailWidth);
  EXPECT_EQ(texture->GetHeight(), kThumbnailHeight);
  EXPECT_EQ(texture->GetFormat(), D3DFMT_X8R8G8B8);
  ASSERT_NE(texture->GetTexture(), nullptr);
  D3DLOCKED_RECT locked = {};
  ASSERT_EQ(texture->GetTexture()->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
  for (const auto& [x, y] :
       {std::pair{0, 0}, std::pair{169, 0}, std::pair{0, 127}, std::pair{169, 127}, std::pair{85, 64}}) {
    uint32_t stored = 0;
    std::memcpy(&stored, static_cast<const uint8_t*>(locked.pBits) + y * locked.Pitch + x * 4, 4);
    EXPECT_EQ(stored & 0x00FFFFFFu, Pixel(x, y) & 0x00FFFFFFu) << x << ", " << y;
  }
  texture->GetTexture()->UnlockRect(0);

  // The same texture again, with a reference of its own; the header's goes with the header.
  EXPECT_EQ(header->GetThumbnail(), texture);
  EXPECT_EQ(texture->Release(), 2);
  header.reset();
  EXPECT_EQ(texture->Release(), 0);
}
