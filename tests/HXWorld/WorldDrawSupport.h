// WorldDrawSupport.h -- the world drawing's test fixture: the render and world modules started
// on the null or the OpenGL device, a small level world with heights and landscape layers made
// current, and the world view's camera.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "platform/d3dx/D3DXMath.h"
#include "tests/HXRender/RenderTestSupport.h"

class RenderTexture_c;
class TesselWorld_c;

namespace worlddraw {

class WorldDrawTest : public test::RenderNullTest {
 protected:
  void TearDown() override;

  // The render module, then the world module, on the shading path of that name.
  void Start(const char* path);
  // A current world of nx x nz tiles whose cells take the height (in units) of the function; its
  // patches' boxes, tile bounds and stitching made ready and the tile cache invalidated.
  TesselWorld_c* MakeWorld(int nx, int nz, const std::function<float(int cx, int cz)>& height);
  // A landscape texture of the world for every patch's layer slot, with one repeat every
  // `repeat` cells; the cells' weight for the slot from the function (0..255).
  void AddLayer(int slot, RenderTexture_c* texture, float repeat,
                const std::function<int(int cx, int cz)>& weight);
  // The world view's camera: a perspective view from the eye to the point, or, with ortho, a
  // view of that width straight down the line.
  void Look(const D3DXVECTOR3& eye, const D3DXVECTOR3& at, float fov, float farPlane,
            float orthoWidth = 0.0f);

  TesselWorld_c* m_pWorld = nullptr;
};

// The same on the OpenGL device (Mesa, off-screen) in a square window of the edge, path "ps20".
class WorldDrawGLTest : public WorldDrawTest {
 protected:
  explicit WorldDrawGLTest(int edge = 64) : m_iEdge(edge) {}
  void SetUp() override;
  void TearDown() override;
  // The pixels of the display buffer.
  std::vector<uint32_t> Pixels() const;

  int m_iEdge;
};

// A checker of two colours with squares of `check` texels on a 16 x 16 texture.
RenderTexture_c* Checker(uint32_t a, uint32_t b, int check);

}  // namespace worlddraw
