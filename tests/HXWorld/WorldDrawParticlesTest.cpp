// WorldDrawParticlesTest.cpp -- a view's particle passes on the null device: the device's fog off
// before the particles draw, the pass mask, and the view's own matrices.
#include "HXWorld/WorldRender.h"

#include <cmath>
#include <vector>

#include "HXRender/rmode_states.h"
#include "scene/SceneFrame.h"
#include "tests/HXParticles/ParticleDrawTestSupport.h"

namespace {

class WorldDrawParticlesTest : public test::ParticleDrawFixture {
 protected:
  WorldDrawParticlesTest() : ParticleDrawFixture(false) {}
  void SetUp() override {
    ParticleDrawFixture::SetUp();
    s_First.clear();
    D3D9SetDrawObserver(g_pD3DDevice, [](const D3D9DrawRecord_t& record) {
      if (record.eType != D3DPT_TRIANGLELIST || !record.pStream0) return;
      void* bits = nullptr;
      const UINT first = record.uStream0Offset + static_cast<UINT>(record.iBaseVertex) * sizeof(DrawVertex_t);
      if (record.pStream0->Lock(first, sizeof(DrawVertex_t), &bits, D3DLOCK_READONLY) != D3D_OK) return;
      s_First.push_back(*static_cast<DrawVertex_t*>(bits));
      record.pStream0->Unlock();
    });
  }
  void TearDown() override {
    D3D9SetDrawObserver(g_pD3DDevice, nullptr);
    ParticleDrawFixture::TearDown();
  }
  // The particles of the view and the mask; the first corner of each quad draw.
  std::vector<DrawVertex_t> Draw(const D3DXMATRIX& view, uint32_t mask) {
    s_First.clear();
    D3DXMATRIX projection;
    D3DXMatrixIdentity(&projection);
    m_Info.Set(0, projection, view);
    ParticleRequestViewUpdate(true);
    WorldDrawParticles(&m_Info, mask, nullptr);
    return s_First;
  }

  static std::vector<DrawVertex_t> s_First;
  SceneCameraInfo_t m_Info;
};
std::vector<DrawVertex_t> WorldDrawParticlesTest::s_First;

TEST_F(WorldDrawParticlesTest, FogGoesOffAndTheViewsMatricesDrawThePassesOfTheMask) {
  Effect_t* effect = Effect("view", "particle_type 0");
  Emitter_t* system = System(effect);
  ParticleSystemSetDrawMask(system, 2);  // the particle objects' pass
  Put(system, effect, 1.0f, 2.0f, 3.0f, 512);
  RenderSetRenderState(D3DRS_FOGENABLE, TRUE);
  Recording().Reset();

  D3DXMATRIX identity, turned;
  D3DXMatrixIdentity(&identity);
  const std::vector<DrawVertex_t> straight = Draw(identity, 1);
  ASSERT_EQ(straight.size(), 1u);
  // The fog state goes off before anything is drawn.
  const std::vector<D3D9CallRecord_t>& log = Recording().Log();
  size_t fogOff = log.size(), firstDraw = log.size();
  for (size_t i = 0; i < log.size(); ++i) {
    if (log[i].eCall == D3D9CALL_SetRenderState && log[i].a == D3DRS_FOGENABLE && log[i].b == FALSE &&
        fogOff == log.size())
      fogOff = i;
    if (log[i].eCall == D3D9CALL_DrawIndexedPrimitive && firstDraw == log.size()) firstDraw = i;
  }
  EXPECT_LT(fogOff, firstDraw);

  // The quad faces the view's camera: a view turned about z turns its corners.
  D3DXMatrixRotationZ(&turned, 1.5707964f);
  const std::vector<DrawVertex_t> turnedDraw = Draw(turned, 1);
  ASSERT_EQ(turnedDraw.size(), 1u);
  EXPECT_GT(std::fabs(turnedDraw[0].x - straight[0].x) + std::fabs(turnedDraw[0].y - straight[0].y), 0.5f);

  // An effect in none of the mask's passes draws nothing.
  EXPECT_TRUE(Draw(identity, 4).empty());
  ParticleSystemFree(system, true);
}

}  // namespace
