// FXStartupTest.cpp -- the material system's start at render start-up and its stop.
#include <gtest/gtest.h>

#include <vector>

#include "HXRender/FXAnimation.h"
#include "HXRender/FXGlobals.h"
#include "HXRender/FXMaterialNames.h"
#include "HXRender/FXShaderTables.h"
#include "HXRender/FXStartup.h"
#include "HXRender/rmode.h"
#include "HXRender/rmode_textures.h"
#include "tests/HXRender/RenderTestSupport.h"

namespace {

using FXStartupTest = test::RenderNullTest;

// Level 0 of a texture, A8R8G8B8 rows.
std::vector<uint32_t> Texels(RenderTexture_c* texture) {
  std::vector<uint32_t> texels;
  D3DLOCKED_RECT locked;
  // A null wrapper, a wrapper with no device texture or a failing lock (any nonzero HRESULT) gives
  // an empty vector, so callers must check the size before they index into the result.
  if (!texture || !texture->GetTexture() ||
      texture->GetTexture()->LockRect(0, &locked, nullptr, D3DLOCK_READONLY))
    return texels;
  // Rows are stepped by Pitch in bytes and not by width times 4, because a driver may pad each
  // row; only the column index counts in texels.
  for (int y = 0; y < texture->GetHeight(); ++y)
    for (int x = 0; x < texture->GetWidth(); ++x)
      texels.push_back(
          reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(locked.pBits) + y * locked.Pitch)[x]);
  texture->GetTexture()->UnlockRect(0);
  return texels;
}

// The comparison is exact, without a tolerance: it suits matrices that were set to identity, not
// ones that reached it through arithmetic.
bool IsIdentity(const D3DXMATRIX& m) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      if (m.m[r][c] != (r == c ? 1.0f : 0.0f)) return false;
  return true;
}

// Runs one whole life cycle in a single test, since each stage is checked against what the one
// before left behind: dirty globals, start, a repeated table build, the material system's stop,
// then the renderer's stop.
TEST_F(FXStartupTest, InitEntersEveryKindAndShutdownClears) {
  // Dirties the view and projection matrices and the name table before the start, so the identity
  // and "leftover" checks further down can only pass if RenderInit really resets them.
  D3DXMATRIX moved;
  D3DXMatrixIdentity(&moved);
  moved.m[3][0] = 5.0f;
  FXSetViewMatrix(moved);
  FXSetProjectionMatrix(moved);
  FXMaterialNameRegister("leftover", 99);
  ASSERT_FALSE(FXIsStarted());

  ASSERT_TRUE(RenderInit());
  EXPECT_TRUE(FXIsStarted());
  // The position in this array is the kind number that the name must map to, so a new kind has to
  // be inserted at its own index and not simply appended.
  const char* const names[FX_KIND_COUNT] = {"bumpspecular",
                                            "bumpspecularenvbump",
                                            "bumpspecularenvmask",
                                            "depth",
                                            "diffuse",
                                            "diffusecolor",
                                            "diffusecolorenvmask",
                                            "diffusedetail",
                                            "diffuseenv",
                                            "diffuseenvbump",
                                            "diffuseenvmask",
                                            "freeze",
                                            "landscape",
                                            "landscapeshadow",
                                            "scroll",
                                            "scrollcomposite",
                                            "scrollmask",
                                            "shadow",
                                            "solid",
                                            "specular",
                                            "specularenv",
                                            "specularenvmask"};
  for (int kind = 0; kind < FX_KIND_COUNT; ++kind)
    EXPECT_EQ(FXMaterialNameFind(names[kind]), kind) << names[kind];
  EXPECT_EQ(g_FXMaterialNames.Count(), FX_KIND_COUNT) << "the hash was cleared first";
  EXPECT_EQ(FXMaterialNameFind("leftover"), -1);
  EXPECT_EQ(FXMaterialNameFind("Diffuse"), -1) << "names are looked up in exact case";
  EXPECT_TRUE(IsIdentity(FXGetViewMatrix()));
  EXPECT_TRUE(IsIdentity(FXGetProjectionMatrix()));
  EXPECT_TRUE(IsIdentity(FXGetViewProjMatrix()));
  EXPECT_EQ(FXAnimatedListCount(), 0);

  // The global textures: the flat normal, the lookup of 11-bit indices, the normalization map.
  RenderTexture_c* flat = FXGetDefaultTexture();
  ASSERT_NE(flat, nullptr);
  EXPECT_EQ(flat->GetWidth(), 4);
  EXPECT_EQ(flat->GetHeight(), 4);
  EXPECT_EQ(flat->GetMipLevels(), 1);
  EXPECT_EQ(flat->GetFormat(), D3DFMT_A8R8G8B8);
  // 4 x 4 texels give the 16 entries. Each has red and green 0x80 and blue 0xFF, which is the
  // vector (0, 0, 1) when 0..255 stands for -1..1.
  EXPECT_EQ(Texels(flat), std::vector<uint32_t>(16, 0xFF8080FFu));
  RenderTexture_c* lookup = FXGetLookupTexture();
  ASSERT_NE(lookup, nullptr);
  EXPECT_EQ(lookup->GetWidth(), 2048);
  EXPECT_EQ(lookup->GetHeight(), 1);
  std::vector<uint32_t> texels = Texels(lookup);
  // Must stop the test on a mismatch: after a failed lock the vector is empty and the indexing
  // below would read out of bounds.
  ASSERT_EQ(texels.size(), 2048u);
  EXPECT_EQ(texels[0], 0x00000000u);
  EXPECT_EQ(texels[255], 0x00FF0000u);
  EXPECT_EQ(texels[256], 0x00002000u);
  EXPECT_EQ(texels[1000], 0x00E86000u);  // 1000 = 3 * 256 + 232
  EXPECT_EQ(texels[2047], 0x00FFE000u);
  // The low eight bits of the index go to red and the upper three, shifted to the top of their
  // byte, to green. For 1000 that is 232 = 0xE8 in red and 3 << 5 = 0x60 in green; alpha and blue
  // stay 0.
  for (uint32_t i = 0; i < 2048; ++i) ASSERT_EQ(texels[i], ((i & 255) << 16) | (((i >> 8) << 5) << 8)) << i;
  ASSERT_NE(FXGetNormalizationMap(), nullptr);
  EXPECT_EQ(FXGetNormalizationMap()->GetWidth(), 64);
  EXPECT_TRUE(FXGetNormalizationMap()->IsGenerated());

  // A second build keeps each name once.
  FXBuildShaderTables();
  EXPECT_EQ(g_FXMaterialNames.Count(), FX_KIND_COUNT);

  // Both baselines are taken after the second table build and just before the stop, so the
  // difference below measures FXShutdown alone.
  const int objects = RenderGetObjectCount();
  const int variants = test::VariantShaderObjects();
  EXPECT_GT(variants, 0) << "the kinds with precompiled variants made their shaders";
  FXShutdown();
  // The shared materials of mesh drawing hold the flat texture until they are released.
  EXPECT_EQ(RenderGetObjectCount(), objects - 1 - variants) << "the normalization map and the kinds' shaders";
  EXPECT_EQ(test::VariantShaderObjects(), 0);
  // The getters must return null even for the flat texture, whose object is still alive through
  // the references of the mesh materials.
  EXPECT_EQ(FXGetDefaultTexture(), nullptr);
  EXPECT_EQ(FXGetLookupTexture(), nullptr);
  EXPECT_EQ(FXGetNormalizationMap(), nullptr);
  RenderShutdown();
  EXPECT_FALSE(FXIsStarted());
  EXPECT_EQ(g_FXMaterialNames.Count(), 0);
  EXPECT_EQ(FXMaterialNameFind("diffuse"), -1);
}

}  // namespace
