// WorldDrawSupport.cpp -- the world drawing's test fixture.
#include "tests/HXWorld/WorldDrawSupport.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "HXRender/rmode.h"
#include "HXRender/rmode_textures.h"
#include "HXWorld/LandTileCache.h"
#include "HXWorld/ModuleRender.h"
#include "HXWorld/ModuleTessel.h"
#include "HXWorld/TesselLandObject.h"
#include "HXWorld/TesselLandscape.h"
#include "HXWorld/TesselWorld.h"
#include "HXWorld/WorldView.h"
#include "core/LandGrid.h"
#include "core/ModuleQrnConfig.h"
#include "platform/d3d9/D3D9Control.h"
#include "scene/LandLighting.h"
#include "scene/SceneFrame.h"

namespace worlddraw {

// Teardown runs against the order of Start: the world goes first, then the deferred releases are
// flushed while both modules are still up, then the tessel module, then the render module. The
// IsStarted checks let a test through that never called Start or whose Init failed.
void WorldDrawTest::TearDown() {
  SetCurrentTesselWorld(nullptr, false);
  m_pWorld = nullptr;
  SceneFrameFlip();
  DeferredReleaseFlush();
  LandLightingReset();
  if (GetModuleTessel()->IsStarted()) GetModuleTessel()->Shutdown();
  if (GetModuleRender()->IsStarted()) GetModuleRender()->Shutdown();
  RenderNullTest::TearDown();
}

void WorldDrawTest::Start(const char* path) {
  // The caps are written only while there is no device; with one already up they stay as they are.
  if (!g_pD3DDevice) D3D9NullConfig().caps = D3D9CapsForShaderModel(D3DVS_VERSION(3, 0), D3DPS_VERSION(3, 0));
  std::snprintf(g_EngineSettings.m_szRPath, sizeof(g_EngineSettings.m_szRPath), "%s", path);
  // A failed ASSERT returns from Start alone, so the tessel module is not initialised after a
  // render module that failed.
  ASSERT_TRUE(GetModuleRender()->Init()) << RenderGetErrorText();
  ASSERT_TRUE(GetModuleTessel()->Init());
}

TesselWorld_c* WorldDrawTest::MakeWorld(int nx, int nz, const std::function<float(int, int)>& height) {
  auto* world = new TesselWorld_c(nx, nz);
  SetCurrentTesselWorld(world, false);
  // Drops the reference from new. The current-world slot keeps the world alive from here, so
  // m_pWorld is a borrowed pointer and TearDown must not release it.
  world->Release();
  // Heights are stored in sixteenths of a unit and truncated: 100.0 becomes 1600. The 16-bit cell
  // limits them to -2048 up to just below 2048.
  for (int cz = 0; cz < 16 * nz; ++cz)
    for (int cx = 0; cx < 16 * nx; ++cx)
      LandGridCell(cx, cz)->m_iHeight = static_cast<int16_t>(height(cx, cz) * 16.0f);
  // Every layer slot free until a layer is added.
  for (int tz = 0; tz < nz; ++tz)
    for (int tx = 0; tx < nx; ++tx) {
      TesselLandObject_c* patch = world->GetLandObjectAt(tx, tz);
      for (int32_t& texture : patch->m_aiTextures) texture = -1;
      world->ReleaseLandObject(patch, false);
    }
  world->RefreshLandObjects();
  world->FinishLoad();
  LandTileCacheInvalidate();
  m_pWorld = world;
  return world;
}

// Needs MakeWorld first, since it works on m_pWorld. One texture record is added and its index
// goes into the same slot of every patch; a repeat of 0 would divide by zero.
void WorldDrawTest::AddLayer(int slot, RenderTexture_c* texture, float repeat,
                             const std::function<int(int, int)>& weight) {
  auto* record = new TesselTextureObject_t;
  record->SetTexture(texture);
  const float scale = 1.0f / repeat, zero = 0.0f;
  // The parameter words take the floats' bit patterns, hence memcpy: a repeat of 8 stores the bits
  // of 0.125f twice, then 0.0f twice.
  std::memcpy(&record->m_auParams[0], &scale, 4);
  std::memcpy(&record->m_auParams[1], &scale, 4);
  std::memcpy(&record->m_auParams[2], &zero, 4);
  std::memcpy(&record->m_auParams[3], &zero, 4);
  const int32_t index = m_pWorld->AddLandscapeTexture(record);
  const int nx = m_pWorld->m_aiGridSize[0], nz = m_pWorld->m_aiGridSize[2];
  for (int tz = 0; tz < nz; ++tz)
    for (int tx = 0; tx < nx; ++tx) {
      TesselLandObject_c* patch = m_pWorld->GetLandObjectAt(tx, tz);
      patch->m_aiTextures[slot] = index;
      m_pWorld->ReleaseLandObject(patch, false);
    }
  // The weight is narrowed to a byte, so 256 would wrap to 0; callers clamp to 0..255.
  for (int cz = 0; cz < 16 * nz; ++cz)
    for (int cx = 0; cx < 16 * nx; ++cx)
      LandGridCell(cx, cz)->m_aWeights[slot] = static_cast<uint8_t>(weight(cx, cz));
  LandTileCacheInvalidate();
}

void WorldDrawTest::Look(const D3DXVECTOR3& eye, const D3DXVECTOR3& at, float fov, float farPlane,
                         float orthoWidth) {
  WorldViewReset();
  D3DXMATRIX view, projection;
  // Looking straight down, an up vector along y would be parallel to the view direction and give
  // no valid basis, so the orthographic view uses z. A perspective camera must therefore keep eye
  // and target slightly apart in x or z.
  const D3DXVECTOR3 up = orthoWidth > 0.0f ? D3DXVECTOR3(0.0f, 0.0f, 1.0f) : D3DXVECTOR3(0.0f, 1.0f, 0.0f);
  D3DXMatrixLookAtLH(&view, &eye, &at, &up);
  if (orthoWidth > 0.0f)
    D3DXMatrixOrthoLH(&projection, orthoWidth, orthoWidth, 1.0f, farPlane);
  else
    D3DXMatrixPerspectiveFovLH(&projection, fov, 1.0f, 1.0f, farPlane);
  WorldViewSetProjection(projection);
  WorldViewSetView(view);
}

// The GL backend is chosen after the base set-up and before the display mode and the modules, so
// these start on it.
void WorldDrawGLTest::SetUp() {
  RenderNullTest::SetUp();
  D3D9SetBackend(D3D9_BACKEND_GL);
  RenderSetPresetMode({m_iEdge, m_iEdge, 1});
  Start("ps20");
}

// The null backend returns only after the world and modules are gone.
void WorldDrawGLTest::TearDown() {
  WorldDrawTest::TearDown();
  D3D9SetBackend(D3D9_BACKEND_NULL);
}

std::vector<uint32_t> WorldDrawGLTest::Pixels() const {
  return test::ReadRenderTarget(RenderDefaultColorBufferObject());
}

// The parity of the square's column plus row picks the colour: with check 4, texel (5, 2) gives 1
// + 0, odd, so b. A check of 16 or more fills the texture with a; 0 would divide by zero.
RenderTexture_c* Checker(uint32_t a, uint32_t b, int check) {
  std::vector<uint32_t> texels(16 * 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) texels[y * 16 + x] = ((x / check + y / check) & 1) ? b : a;
  return RenderCreateTexture(16, 16, D3DFMT_A8R8G8B8, texels.data(), D3DPOOL_MANAGED, 3, 1);
}

}  // namespace worlddraw
