// FXStartupTest.cpp -- the material system's start at render start-up and its stop.
#include <gtest/gtest.h>

#include "HXRender/FXAnimation.h"
#include "HXRender/FXGlobals.h"
#include "HXRender/FXMaterialNames.h"
#include "HXRender/FXShaderTables.h"
#include "HXRender/FXStartup.h"
#include "HXRender/rmode.h"
#include "tests/HXRender/RenderTestSupport.h"

namespace {

using FXStartupTest = test::RenderNullTest;

bool IsIdentity(const D3DXMATRIX& m) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      if (m.m[r][c] != (r == c ? 1.0f : 0.0f)) return false;
  return true;
}

TEST_F(FXStartupTest, InitEntersEveryKindAndShutdownClears) {
  D3DXMATRIX moved;
  D3DXMatrixIdentity(&moved);
  moved.m[3][0] = 5.0f;
  FXSetViewMatrix(moved);
  FXSetProjectionMatrix(moved);
  FXMaterialNameRegister("leftover", 99);
  ASSERT_FALSE(FXIsStarted());

  ASSERT_TRUE(RenderInit());
  EXPECT_TRUE(FXIsStarted());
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

  // A second build keeps each name once.
  FXBuildShaderTables();
  EXPECT_EQ(g_FXMaterialNames.Count(), FX_KIND_COUNT);

  RenderShutdown();
  EXPECT_FALSE(FXIsStarted());
  EXPECT_EQ(g_FXMaterialNames.Count(), 0);
  EXPECT_EQ(FXMaterialNameFind("diffuse"), -1);
}

}  // namespace
