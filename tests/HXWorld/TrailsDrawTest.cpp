// TrailsDrawTest.cpp -- the distortion trails' drawing on the null device: a queue kept without a
// camera record, the first 100 points of a long list, a single pair given twice, the owners'
// references, and the pair colours with their alpha held to 0..1.
#include <gtest/gtest.h>

#include <vector>

#include "HXRender/rdraw.h"
#include "HXRender/rscreen.h"
#include "HXWorld/Trails.h"
#include "scene/CameraRegistry.h"
#include "platform/d3d9/D3D9Control.h"
#include "scene/LandLighting.h"
#include "tests/HXWorld/WorldDrawSupport.h"

namespace {

class CountingOwner_c : public TrailOwner_c {
 public:
  void Release() override { ++m_iReleases; }
  int m_iReleases = 0;
};

class TrailsDrawTest : public worlddraw::WorldDrawTest {
 protected:
  void SetUp() override {
    WorldDrawTest::SetUp();
    Start("ps11");
    ScreenSetBuffers(SCREEN_FLAG_FRONT_COPY);
    // The frame's camera record: identity matrices, held as a scene camera holds it.
    CameraClearAll();
    CameraFreezeReset();
    m_pCamera = CameraFreeze();
    D3DXMatrixIdentity(&m_pCamera->m_View);
    D3DXMatrixIdentity(&m_pCamera->m_Projection);
  }
  void TearDown() override {
    TrailsClear();
    CameraFreezeReset();
    WorldDrawTest::TearDown();
  }
  // The vertex counts of the strips drawn.
  CameraView_t* m_pCamera = nullptr;
  std::vector<UINT> Strips() const {
    std::vector<UINT> strips;
    for (const D3D9DrawRecord_t& d : Recording().Draws())
      if (d.eType == D3DPT_TRIANGLESTRIP && !d.bIndexed) strips.push_back(d.uPrimitiveCount + 2);
    return strips;
  }
};

TEST_F(TrailsDrawTest, WithoutACameraTheQueueKeepsItsTrails) {
  CountingOwner_c owner;
  TrailPoint_t point = {};
  TrailAdd(&owner, &point);
  CameraUnfreeze(m_pCamera);  // and no camera in a slot: no record
  TrailsDraw();
  EXPECT_EQ(TrailCount(), 1);
  EXPECT_EQ(owner.m_uRefCount, 2u);
  TrailsDraw();
  EXPECT_EQ(TrailCount(), 1);
  TrailsClear();
}

TEST_F(TrailsDrawTest, ListsAreDrawnWithAtMostAHundredPointsAndOwnersLetGo) {
  std::vector<TrailPoint_t> longList(150), single(1);
  for (size_t i = 0; i < longList.size(); ++i) {
    longList[i].m_pNext = i + 1 < longList.size() ? &longList[i + 1] : nullptr;
    longList[i].m_vA = D3DXVECTOR4(0.001f * i, 0, 0.5f, 1);
    longList[i].m_vB = D3DXVECTOR4(0.001f * i, 0.1f, 0.5f, 1);
    longList[i].m_fAlpha = 1.0f;
  }
  single[0] = {nullptr, D3DXVECTOR4(0, 0, 0.5f, 1), D3DXVECTOR4(0.1f, 0, 0.5f, 1), 1.0f};
  CountingOwner_c a, b;
  TrailAdd(&a, longList.data());
  TrailAdd(&b, single.data());
  --b.m_uRefCount;  // only the queue holds b now
  Recording().Reset();
  TrailsDraw();
  EXPECT_EQ(Strips(), (std::vector<UINT>{200, 4}));
  EXPECT_EQ(TrailCount(), 0);
  EXPECT_EQ(a.m_uRefCount, 1u);
  EXPECT_EQ(b.m_iReleases, 1);
}

TEST(TrailColours, AlphaIsHeldBeforeItBecomesTheTopByte) {
  struct Case_t {
    float alpha, f;
    uint32_t expected;
  };
  const Case_t kCases[] = {{1.0f, 1.0f, 0xFFB0B0B0u},  {0.5f, 1.0f, 0x7FB0B0B0u}, {1.5f, 1.0f, 0xFFB0B0B0u},
                           {-0.5f, 1.0f, 0x00B0B0B0u}, {1.0f, 0.0f, 0x00B0B0B0u}, {1.0f, 0.5f, 0x7FB0B0B0u}};
  for (const Case_t& c : kCases)
    EXPECT_EQ(TrailPointColour(c.alpha, c.f, 0xFFB0B0B0u), c.expected) << c.alpha;
  // The brightness as a byte fraction times the intensity, held to 1.
  EXPECT_EQ(TrailBrightness(0.0f, 2.5f), 0.0f);
  EXPECT_EQ(TrailBrightness(1.0f, 2.5f), 1.0f);
  EXPECT_FLOAT_EQ(TrailBrightness(0.2f, 2.5f), 51.0f / 255.0f * 2.5f);
  EXPECT_EQ(TrailBrightness(-3.0f, 2.5f), 0.0f);
}

}  // namespace
