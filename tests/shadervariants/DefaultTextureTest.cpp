// DefaultTextureTest.cpp -- the material kinds' default source map "fxdefault.tga" is in the demo
// media: a flat normal with full alpha, as its generator writes it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/d3dx/D3DXImage.h"
#include "tests/TestSupport.h"
#include "tools/TextureMedia.h"

namespace {

TEST(DefaultTexture, FlatNormalInTheMedia) {
  const std::string bytes =
      test::ReadFile(std::string(MORQUIST_SOURCE_DIR) + "/media/textures/fxdefault.tga");
  ASSERT_FALSE(bytes.empty());
  D3DXImage_c image;
  ASSERT_EQ(D3DXDecodeImage(bytes.data(), static_cast<UINT>(bytes.size()), &image), D3D_OK);
  EXPECT_EQ(image.m_Info.ImageFileFormat, D3DXIFF_TGA);
  ASSERT_EQ(image.m_Info.Width, 4u);
  ASSERT_EQ(image.m_Info.Height, 4u);
  const D3DXImageLevel_t& level = image.Level(0, 0);
  for (UINT y = 0; y < 4; ++y) {
    for (UINT x = 0; x < 4; ++x) {
      uint32_t texel = 0;
      std::memcpy(&texel, level.pBits + y * level.uRowPitch + x * 4, 4);
      EXPECT_EQ(texel, 0xFF8080FFu) << x << ", " << y;
    }
  }
  // The file in the media is the one the generator writes now.
  for (const TextureMediaSpec_t& spec : TextureMediaDemoSet()) {
    if (std::string(spec.pszName) != "fxdefault.tga") continue;
    std::vector<uint8_t> generated;
    ASSERT_TRUE(TextureMediaBuild(spec, &generated));
    EXPECT_EQ(std::string(generated.begin(), generated.end()), bytes);
    return;
  }
  ADD_FAILURE() << "the demo set has no fxdefault.tga";
}

}  // namespace
