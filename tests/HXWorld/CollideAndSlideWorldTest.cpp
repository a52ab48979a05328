// CollideAndSlideWorldTest.cpp -- the collide-and-slide solver in a level world: spheres walking
// and falling at a table of speeds, angles and frame times into a collision-mesh wall, up a
// collision-mesh ramp and into a steep land slope never end past the wall, under the ramp or
// under the ground, and never rest deeper in anything than the solver's push-out leaves them.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "HXWorld/ColLand.h"
#include "collision/GeomVector.h"
#include "core/ModuleQrnConfig.h"
#include "scene/ColMesh.h"
#include "scene/ColMeshClass.h"
#include "scene/CollideAndSlide.h"
#include "tests/HXWorld/WorldTestSupport.h"
#include "tests/TestSupport.h"
#include "tools/CollisionMeshes.h"

namespace {

constexpr int kTiles = 2;  // 32 x 32 cells
constexpr int kCells = kTiles * 16;
constexpr float kRadius = 0.5f;
// The wall's near face, the ramp's run and the foot of the land slope.
constexpr float kWallX = 8.0f;
constexpr float kRampX0 = 12.0f, kRampX1 = 16.0f, kRampY0 = 1.0f, kRampY1 = 3.0f;
constexpr float kSlopeX = 20.0f;

class MeshSource_c : public SceneObject_c {
 public:
  MeshSource_c(SceneObjectClass_c* objectClass, const BoundingBox_t& box) : SceneObject_c(objectClass) {
    m_Box = box;
    m_pBox = &m_Box;
  }
  void OnTransformChanged() override {}
  BoundingBox_t m_Box;
};

// Ground at y = 1 up to x = 20, then a slope of 50 degrees; a wall of collision mesh at x 8..9 and
// a ramp from (12, 1) to (16, 3), both over z 2..30.
class CollideAndSlideWorldTest : public worldtest::WorldTest {
 protected:
  void SetUp() override {
    m_pWorld = new TesselWorld_c(kTiles, kTiles);
    m_pColWorld = m_pWorld->m_pColWorld;  // the level world's own
    SetCurrentTesselWorld(m_pWorld, false);
    m_pWorld->Release();
    ASSERT_EQ(g_pCurrentColWorld, m_pColWorld);
    m_pLandClass = new ColObjectClass_Land_c;
    m_pMeshClass = new ColObjectClass_Mesh_c("testcolmesh", "testmesh");

    for (int z = 0; z < kCells; ++z)
      for (int x = 0; x < kCells; ++x)
        SetRaw(x, z, static_cast<int16_t>(16.0f * (1.0f + 1.2f * std::fmax(0.0f, x - kSlopeX))));
    m_pWorld->RefreshLandObjects();
    for (int z = 0; z < kTiles; ++z)
      for (int x = 0; x < kTiles; ++x) {
        TesselLandObject_c* patch = m_pWorld->GetLandObjectAt(x, z);
        ASSERT_NE(patch, nullptr);
        for (int piece = 0; piece < 4; ++piece)
          m_pColWorld->AddObject(new ColLand_c(8 * (piece & 1), 8 * (piece >> 1), patch));
        m_pWorld->ReleaseLandObject(patch, false);
      }

    CollisionSoup_t soup = CollisionSoupBox(D3DXVECTOR3(kWallX, 0, 2), D3DXVECTOR3(kWallX + 1, 6, 30));
    soup.Append(CollisionSoupRamp(kRampX0, kRampX1, kRampY0, kRampY1, 2, 30));
    m_pMesh = CollisionMeshReadBack(test::ScratchDir() + "/slide_world.cms",
                                    CollisionMeshBuild(kColMeshVersion, {{0, soup}}));
    ASSERT_NE(m_pMesh, nullptr);
    m_pSource = new MeshSource_c(&m_MeshClass,
                                 BoundingBox_t(D3DXVECTOR4(kWallX, 0, 2, 1), D3DXVECTOR4(kRampX1, 6, 30, 1)));
    m_pColWorld->AddObject(new ColMeshObject_c(m_pSource, m_pMesh, nullptr, 1));

    m_Filter = {(1u << m_pLandClass->m_iIndex) | (1u << m_pMeshClass->m_iIndex),
                0xFFFFFF9Fu,
                nullptr,
                0,
                0xFFFF801Fu,
                0x1000};
    g_EngineSettings.m_fClColsolverTolerance = 0.005f;
  }
  void TearDown() override {
    m_pColWorld->RemoveAllObjects();
    m_pSource->Release();
    m_pMesh->Release();
    delete m_pMeshClass;
    delete m_pLandClass;
    WorldTest::TearDown();
  }

  // The ground's height at (x, z) on the cell's triangles, split from (x, z) to (x + 1, z + 1).
  static float Ground(float x, float z) {
    const int cx = static_cast<int>(x), cz = static_cast<int>(z);
    const float fx = x - cx, fz = z - cz;
    const auto h = [](int a, int b) { return LandGridCell(a, b)->m_iHeight * 0.0625f; };
    const float h00 = h(cx, cz), h10 = h(cx + 1, cz), h01 = h(cx, cz + 1), h11 = h(cx + 1, cz + 1);
    return fx >= fz ? h00 + fx * (h10 - h00) + fz * (h11 - h10) : h00 + fz * (h01 - h00) + fx * (h11 - h01);
  }

  TesselWorld_c* m_pWorld = nullptr;
  ColWorld_c* m_pColWorld = nullptr;
  ColObjectClass_Land_c* m_pLandClass = nullptr;
  SceneObjectClass_c m_MeshClass{"testmesh", 6, &g_SceneObjectClasses};
  ColObjectClass_Mesh_c* m_pMeshClass = nullptr;
  ColMesh_t* m_pMesh = nullptr;
  MeshSource_c* m_pSource = nullptr;
  ColFilter_t m_Filter;
};

TEST_F(CollideAndSlideWorldTest, SpheresNeverEndPastWallsOrUnderSlopes) {
  enum Target_e { kWall, kRamp, kSlope };
  struct Start {
    const char* what;
    Target_e target;
    float x;
  };
  const Start starts[] = {
      {"the mesh wall", kWall, 5.0f}, {"the mesh ramp", kRamp, 10.5f}, {"the land slope", kSlope, 17.5f}};
  const float speeds[] = {0.5f, 3.0f, 12.0f, 40.0f};
  const float angles[] = {0.0f, 30.0f, 60.0f, 85.0f};  // from +x towards +z, in degrees
  const float frames[] = {1.0f / 60.0f, 1.0f / 30.0f, 0.1f};
  const D3DXVECTOR4 noOffset(0, 0, 0, 0);
  int moved = 0, blocked = 0;
  for (const Start& start : starts)
    for (float speed : speeds)
      for (float angle : angles)
        for (float frame : frames) {
          SCOPED_TRACE(testing::Message()
                       << start.what << ", speed " << speed << ", angle " << angle << ", frame " << frame);
          const float a = angle * 0.017453292f;
          const D3DXVECTOR4 velocity(speed * std::cos(a), -1.0f, speed * std::sin(a), 0.0f);
          BoundingSphere_t sphere(D3DXVECTOR4(start.x, Ground(start.x, 6) + kRadius + 0.05f, 6.0f, 1.0f),
                                  kRadius);
          const D3DXVECTOR4 first = sphere.centre;
          // Until the sphere leaves the stretch of z the wall and the ramp cover, or climbs the slope.
          for (int step = 0; step < 40 && sphere.centre.z < 26.0f && sphere.centre.x < 29.0f; ++step) {
            D3DXVECTOR4 displacement;
            if (!CollideAndSlideSphere(&displacement, &sphere, frame, &m_Filter, 0, 1.0f, nullptr, 3, 4,
                                       &noOffset, &velocity))
              ++blocked;
            sphere.centre += displacement;
            const D3DXVECTOR4& c = sphere.centre;
            ASSERT_TRUE(IsFinite3(c)) << "step " << step;
            if (start.target == kWall) {
              ASSERT_LE(c.x, kWallX - kRadius + 0.02f) << "past the wall, step " << step;
            }
            ASSERT_GE(c.y, Ground(c.x, c.z) + kRadius - 0.02f) << "under the ground, step " << step;
            if (c.x > kRampX0 && c.x < kRampX1 && start.target != kWall) {
              const float ramp = kRampY0 + (c.x - kRampX0) * (kRampY1 - kRampY0) / (kRampX1 - kRampX0);
              ASSERT_GE(c.y, ramp) << "under the ramp, step " << step;
            }
            // What the push-out leaves: nothing overlapped deeper than its 0.01 and a hair.
            const BoundingSphere_t inner(c, kRadius - 0.02f);
            ASSERT_FALSE(ColWorld_c::OverlapSphere(m_pColWorld, nullptr, &m_Filter, &inner))
                << "step " << step;
          }
          if (LengthSq3(sphere.centre - first) > 0.01f) ++moved;
        }
  // The table is not all standing still or all blocked.
  EXPECT_GT(moved, 80);
  EXPECT_GT(blocked, 0);
}

}  // namespace
