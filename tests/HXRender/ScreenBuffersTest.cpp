// ScreenBuffersTest.cpp -- the screen layer's targets on the null device.
#include <gtest/gtest.h>

#include "HXRender/rmode.h"
#include "HXRender/rmode_textures.h"
#include "HXRender/rscreen.h"
#include "tests/HXRender/RenderTestSupport.h"

namespace {

class ScreenBuffers : public test::RenderNullTest {};

TEST_F(ScreenBuffers, SceneBufferIsTheDisplayBufferWithoutTextureBuffer) {
  ASSERT_TRUE(RenderInit());
  EXPECT_EQ(ScreenGetSurface(SCREEN_SCENE_BUFFER), RenderDefaultColorBufferObject());
  EXPECT_EQ(ScreenGetSurface(SCREEN_DISPLAY_BUFFER), RenderDefaultColorBufferObject());
  EXPECT_EQ(ScreenGetSurface(SCREEN_FRONT_COPY), nullptr);
  EXPECT_EQ(GetShadowMapSize(), 1024);
}

TEST_F(ScreenBuffers, UnknownIdIsFatal) {
  EXPECT_EXIT(ScreenGetSurface(3), testing::ExitedWithCode(1), "Unknown buffer in ScreenGetSurface\\(\\)\\.");
}

}  // namespace
