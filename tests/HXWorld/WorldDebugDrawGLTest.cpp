// WorldDebugDrawGLTest.cpp -- box outlines, turned and not, and a triangle on the OpenGL
// device (Mesa, off-screen), seen from above and compared with a small reference image.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HXRender/rdraw.h"
#include "HXRender/rmode.h"
#include "HXRender/rmode_buffers.h"
#include "HXRender/rmode_states.h"
#include "HXRender/rmode_textures.h"
#include "HXRender/rscreen.h"
#include "HXWorld/WorldDebugDraw.h"
#include "collision/BoundingVolumes.h"
#include "platform/d3d9/D3D9Control.h"
#include "platform/d3dx/D3DXMath.h"
#include "tests/HXRender/RenderTestSupport.h"
#include "tests/TestSupport.h"

namespace {

constexpr int kEdge = 64;
// Line rasterisation may differ a little between GL drivers: 4 of 255 per channel.
constexpr int kTolerance = 4;

using WorldDebugDrawGL = test::RenderGLDrawTest;

}  // namespace

TEST_F(WorldDebugDrawGL, BoxesAndATriangleFromAbove) {
  RenderSetRenderTarget(RenderDefaultColorBufferObject(), RenderDefaultZBufferObject());
  RenderClear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
  DrawBegin();
  DrawSetDefaults();
  // Looking down on the ground from y = 100: x to the right, z up the picture.
  D3DXMATRIX projection, view;
  D3DXMatrixOrthoLH(&projection, kEdge, kEdge, 1.0f, 200.0f);
  const D3DXVECTOR3 eye(32, 100, 32), at(32, 0, 32), up(0, 0, 1);
  D3DXMatrixLookAtLH(&view, &eye, &at, &up);
  DrawSetTransform(D3DTS_PROJECTION, &projection);
  DrawSetTransform(D3DTS_VIEW, &view);
  DrawSetZFunc(D3DCMP_ALWAYS);
  DrawSetCullMode(D3DCULL_NONE);
  DrawSetTexture(nullptr);

  DrawBoxRotatedY(BoundingBox_t(D3DXVECTOR4(10.5f, 0, 10.5f, 1), D3DXVECTOR4(34.5f, 4, 34.5f, 1)),
                  0xFFFF4040u, 0.5f);
  DrawBoxRotatedY(BoundingBox_t(D3DXVECTOR4(40.5f, 0, 40.5f, 1), D3DXVECTOR4(58.5f, 2, 58.5f, 1)),
                  0xFF40FF40u, 0.0f);
  const D3DXVECTOR4 corners[3] = {{4.5f, 1, 44.5f, 1}, {28.5f, 1, 60.5f, 1}, {4.5f, 1, 60.5f, 1}};
  DrawTriangle(corners, 0xFF4060FFu);
  EXPECT_EQ(DrawGetOpenPrimitive(), DRAW_NO_PRIMITIVE);
  DrawEnd();

  const std::vector<uint32_t> pixels = test::ReadRenderTarget(RenderDefaultColorBufferObject());
  ASSERT_EQ(pixels.size(), size_t(kEdge * kEdge));
  std::string message;
  EXPECT_TRUE(test::MatchReference("HXWorld/reference/debug_boxes_triangle.ppm", pixels, kEdge, kEdge,
                                   kTolerance, &message))
      << message;
}
