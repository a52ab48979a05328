// ColLandOutlineGLTest.cpp -- the debug outlines of a land patch's four collision pieces on the
// OpenGL device (Mesa, off-screen), compared with a small reference image.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HXRender/rdraw.h"
#include "HXRender/rmode.h"
#include "HXRender/rmode_states.h"
#include "HXRender/rmode_textures.h"
#include "HXRender/rscreen.h"
#include "HXWorld/ColLand.h"
#include "HXWorld/LandGrid.h"
#include "HXWorld/TesselLandObject.h"
#include "HXWorld/TesselWorld.h"
#include "platform/d3d9/D3D9Control.h"
#include "tests/HXRender/RenderTestSupport.h"
#include "tests/TestSupport.h"

namespace {

constexpr int kEdge = 64;
constexpr int kTolerance = 4;  // of 255 per channel, for differences between GL drivers

using ColLandOutlineGL = test::RenderGLDrawTest;

TEST_F(ColLandOutlineGL, FourPiecesOfAPatch) {
  TesselObjectClass_LandObject_c landClass(0, &g_SceneObjectClasses);
  auto* world = new TesselWorld_c(2, 2);
  SetCurrentTesselWorld(world, false);
  world->Release();
  auto* colClass = new ColObjectClass_Land_c;
  // Heights in sixteenths: the near pieces low and flat, the far ones raised, one of them sloping.
  for (int z = 0; z < 32; ++z)
    for (int x = 0; x < 32; ++x)
      LandGridCell(x, z)->m_iHeight = static_cast<int16_t>(z < 8 ? 32 : (x < 8 ? 96 : 64 + 8 * (x - 8)));
  world->RefreshLandObjects();
  TesselLandObject_c* patch = world->GetLandObjectAt(0, 0);
  ASSERT_NE(patch, nullptr);
  std::vector<ColLand_c*> pieces;
  for (int piece = 0; piece < 4; ++piece)
    pieces.push_back(new ColLand_c(8 * (piece & 1), 8 * (piece >> 1), patch));

  RenderSetRenderTarget(RenderDefaultColorBufferObject(), RenderDefaultZBufferObject());
  RenderClear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF202030u, 1.0f, 0);
  DrawBegin();
  DrawSetDefaults();
  D3DXMATRIX view, projection;
  D3DXVECTOR3 eye(8, 30, -14), at(8, 2, 8), up(0, 1, 0);
  D3DXMatrixLookAtLH(&view, &eye, &at, &up);
  D3DXMatrixPerspectiveFovLH(&projection, 0.9f, 1.0f, 1.0f, 100.0f);
  DrawSetTransform(D3DTS_VIEW, &view);
  DrawSetTransform(D3DTS_PROJECTION, &projection);
  DrawSetZFunc(D3DCMP_ALWAYS);
  DrawSetCullMode(D3DCULL_NONE);
  for (ColLand_c* piece : pieces) EXPECT_TRUE(piece->DebugDraw());
  DrawEnd();
  const std::vector<uint32_t> pixels = test::ReadRenderTarget(RenderDefaultColorBufferObject());
  std::string message;
  EXPECT_TRUE(test::MatchReference("HXWorld/reference/land_piece_outlines.ppm", pixels, kEdge, kEdge,
                                   kTolerance, &message))
      << message;

  for (ColLand_c* piece : pieces) piece->Release();
  world->ReleaseLandObject(patch, false);
  delete colClass;
  SetCurrentTesselWorld(nullptr, false);
}

}  // namespace
