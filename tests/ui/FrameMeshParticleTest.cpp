// FrameMeshParticleTest.cpp -- mesh and particle widgets, clippers and zones on the null device:
// layouts (zero extents included), the particle system stepping only while its frame shows, the
// animation warning, mesh drawing sections and a zone's command.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "HXParticles/ModuleParticles.h"
#include "HXParticles/Particles.h"
#include "core/FileTable.h"
#include "scene/MeshInstance.h"
#include "scene/MeshModule.h"
#include "scene/PackedAnimationKeys.h"
#include "tests/ui/WidgetTestSupport.h"
#include "tools/MeshFiles.h"
#include "tools/ParticleFiles.h"
#include "ui/FrameEngine.h"

namespace test {
namespace {

const char* const kEffect =
    "particle_effect_declare glow\n"
    "particle_effect glow\n"
    "particle_emissionrate 30\n"
    "particle_lifetime 30 0\n";

bool Finite(const D3DXMATRIX& m) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      if (!std::isfinite(m.m[r][c])) return false;
  return true;
}

class FrameMeshParticleTest : public WidgetTest {
 protected:
  void FillMedia() override {
    WidgetTest::FillMedia();
    ASSERT_TRUE(GetModuleParticles()->Init());
    ASSERT_TRUE(ParticleCompileScript(kEffect, m_sMedia + "/glow.prt"));
    ASSERT_TRUE(MeshFilesWrite(
        m_sMedia + "/crate.msh", kMeshFileVersion,
        MeshFilesBox(D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(0.5f, 1.0f, 0.25f), "crate", "one.dds")));
    // The skinned figure with its walk, and a wave of two bones that is no animation of it.
    ASSERT_TRUE(
        MeshFilesWrite(m_sMedia + "/figure.msh", kMeshFileVersion, MeshFilesFigure("figure", "one.dds")));
    AnimInitializeUnpacker();
    AnimationFigure_t figure;
    AnimationFilesMakeFigure(&figure);
    const AnimSkinSource_t skin = figure.Skin();
    const struct {
      const char* name;
      AnimationSource_t source;
      const AnimSkinSource_t* skin;
    } animations[] = {{"walk.bca", AnimationFilesFigureWalk(40), &skin},
                      {"wave.bca", AnimationFilesWave(2, 20, 5), nullptr}};
    for (const auto& a : animations) {
      AnimationData_i* data = AnimationFilesMakePacked(a.source, AnimKey56_t::kType, a.skin);
      ASSERT_TRUE(AnimationFilesWrite(m_sMedia + "/" + a.name, 0x00020002, data)) << a.name;
      data->Release();
    }
  }
  void SetUp() override {
    WidgetTest::SetUp();
    MeshModuleInit();
    FramesInitProjection();
  }
  // The widgets go before the particle and mesh modules, and those before the render layer.
  void TearDown() override {
    while (FrameListNode_t* head = FramesGetListHead()) delete head->m_pFrame;
    m_pFrame = nullptr;
    GetModuleParticles()->Shutdown();
    MeshModuleShutdown();
    WidgetTest::TearDown();
    MeshInstancePoolsShutdown();
  }

  FrameParticle_c* AddParticle(Frame_c* frame, float x, float y, float w, float h, float depth) {
    auto* particle = new FrameParticle_c();
    particle->SetName("fx");
    particle->SetPositionDirect(x, y);
    particle->SetSize(w, h);
    particle->m_fDepth = depth;
    frame->AddObject(particle, true);
    return particle;
  }
  static int Stepped() { return ParticleGetManager().m_iStepped; }
};

TEST_F(FrameMeshParticleTest, ParticleLayoutsFitTheRectangleAndStayFiniteAtZeroExtents) {
  const struct {
    float w, h, depth, scale;
  } cases[] = {
      {0.2f, 0.1f, 1.0f, 1.0f}, {0.4f, 0.3f, 2.0f, 0.5f}, {0.0f, 0.1f, 1.0f, 1.0f},
      {0.2f, 0.0f, 1.0f, 1.0f}, {0.2f, 0.1f, 0.0f, 1.0f},  // the default depth 0
      {0.0f, 0.0f, 0.0f, 1.0f},
  };
  for (const auto& c : cases) {
    FrameParticle_c* particle = AddParticle(m_pFrame, 0.3f, 0.2f, c.w, c.h, c.depth);
    particle->m_Scale = D3DXVECTOR4(c.scale, c.scale, 1.0f, 1.0f);
    ASSERT_TRUE(particle->SetEffect("glow.prt"));
    const BoundingBox_t& box = particle->GetBox();
    SCOPED_TRACE(testing::Message() << c.w << " x " << c.h << " at " << c.depth);
    EXPECT_TRUE(Finite(particle->GetSystem()->m_World));
    for (float v : {box.min.x, box.min.y, box.min.z, box.max.x, box.max.y, box.max.z})
      EXPECT_TRUE(std::isfinite(v));
    const FrameRect_t r = FramesProjectBox(box.min, box.max);
    // A real extent is fitted to depth x size x scale on the screen.
    if (c.w != 0.0f) {
      EXPECT_NEAR(r.x1 - r.x0, c.depth * c.w * c.scale, 1e-4f);
    }
    if (c.h != 0.0f) {
      EXPECT_NEAR(r.y1 - r.y0, c.depth * c.h * c.scale, 1e-4f);
    }
    delete particle;
  }
  auto* none = AddParticle(m_pFrame, 0.0f, 0.0f, 0.1f, 0.1f, 1.0f);
  EXPECT_FALSE(none->SetEffect("missing.prt"));
  EXPECT_EQ(none->GetSystem()->m_pEffect, nullptr);
}

TEST_F(FrameMeshParticleTest, ParticlesStepAtMostThirtyTimesASecondByTheFramesTime) {
  AddParticle(m_pFrame, 0.3f, 0.3f, 0.2f, 0.2f, 1.0f)->SetEffect("glow.prt");
  m_pFrame->Show(true, true);
  const struct {
    double dt;
    int frames, minSteps, maxSteps;
  } rates[] = {{0.01, 100, 29, 34}, {0.05, 20, 20, 20}};
  for (const auto& rate : rates) {
    const int before = Stepped();
    int last = before, longestGap = 0, gap = 0;
    for (int i = 0; i < rate.frames; ++i) {
      Pass(0, 0, {}, rate.dt);
      ++gap;
      if (Stepped() != last) {
        longestGap = std::max(longestGap, gap);
        gap = 0;
        last = Stepped();
      }
    }
    SCOPED_TRACE(rate.dt);
    EXPECT_GE(Stepped() - before, rate.minSteps);
    EXPECT_LE(Stepped() - before, rate.maxSteps);
    EXPECT_LE(longestGap, rate.dt < 0.02 ? 4 : 1);
  }
}

TEST_F(FrameMeshParticleTest, ParticlesRunOnlyWhileTheirFrameAndObjectShow) {
  Frame_c* hidden = Frame_c::CreateEmpty(true);
  FrameParticle_c* never = AddParticle(hidden, 0.3f, 0.3f, 0.2f, 0.2f, 1.0f);
  ASSERT_TRUE(never->SetEffect("glow.prt"));
  // Drawn by hand: its system stays off, so nothing is emitted.
  for (int i = 0; i < 30; ++i) never->Update(0.05);
  EXPECT_EQ(never->GetSystem()->m_iLiveCount, 0);
  EXPECT_NE(never->GetSystem()->m_uFlags & PSYS_STOPPED, 0u);

  FrameParticle_c* shown = AddParticle(m_pFrame, 0.3f, 0.3f, 0.2f, 0.2f, 1.0f);
  ASSERT_TRUE(shown->SetEffect("glow.prt"));
  m_pFrame->Show(true, true);
  EXPECT_EQ(shown->GetSystem()->m_uFlags & (PSYS_STOPPED | PSYS_HIDDEN), 0u);
  EXPECT_NE(shown->GetSystem()->m_uFlags & PSYS_NEVER_CULLED, 0u);
  // The world's particles held back by the input block do not hold the widget back.
  ParticleEnableUpdate(false);
  for (int i = 0; i < 30; ++i) Pass(0, 0, {}, 0.05);
  EXPECT_FALSE(ParticleUpdateEnabled());
  ParticleEnableUpdate(true);
  EXPECT_GT(shown->GetSystem()->m_iLiveCount, 0);

  shown->SetFlag(FRAME_HIDDEN, true);
  EXPECT_EQ(shown->GetSystem()->m_iLiveCount, 0);
  EXPECT_NE(shown->GetSystem()->m_uFlags & PSYS_STOPPED, 0u);
  shown->SetFlag(FRAME_HIDDEN, false);
  for (int i = 0; i < 10; ++i) Pass(0, 0, {}, 0.05);
  EXPECT_GT(shown->GetSystem()->m_iLiveCount, 0);
  m_pFrame->Show(false, false);
  EXPECT_EQ(shown->GetSystem()->m_iLiveCount, 0);
}

TEST_F(FrameMeshParticleTest, MeshLayoutsStayFiniteForEveryKindAndZeroExtent) {
  const struct {
    int kind;
    bool centre, uniform;
    float w, h, depth;
  } cases[] = {
      {0, false, false, 0.2f, 0.3f, 0.0f},
      {0, false, true, 0.2f, 0.3f, 0.0f},
      {0, false, false, 0.0f, 0.0f, 0.0f},
      {1, false, false, 0.2f, 0.3f, 0.0f},  // perspective at the default depth 0
      {1, false, false, 0.2f, 0.3f, 5.0f},
      {2, false, false, 0.2f, 0.3f, 5.0f},
      {2, false, false, 0.0f, 0.0f, 0.0f},
      {2, true, false, 0.2f, 0.3f, 5.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " centre " << c.centre << " " << c.w << " x "
                                    << c.h);
    auto* mesh = Add(new FrameMesh_c(), "mesh", 0.4f, 0.3f, c.w, c.h);
    mesh->m_iProjectionKind = c.kind;
    mesh->m_bCenterProjection = c.centre;
    mesh->m_bUniform = c.uniform;
    mesh->m_fDepth = c.depth;
    mesh->m_Rotation = D3DXVECTOR4(0.3f, 0.5f, 0.0f, 1.0f);
    ASSERT_TRUE(mesh->SetMesh("crate.msh"));
    mesh->ApplyProperties();
    const D3DXMATRIX* world = mesh->GetInstance()->GetBoneMatrix(0);
    EXPECT_TRUE(Finite(*world));
    EXPECT_TRUE(Finite(mesh->m_Projection));
    EXPECT_TRUE(Finite(mesh->m_View));
    if (c.kind == 0 && c.w != 0.0f) {
      // The fitted box spans the rectangle; uniform keeps the mesh's proportions inside it.
      const BoundingBox_t box = mesh->ProjectBox();
      const FrameRect_t r = FramesProjectBox(box.min, box.max);
      if (c.uniform) {
        EXPECT_LE(r.x1 - r.x0, c.w + 1e-4f);
        EXPECT_LE(r.y1 - r.y0, c.h + 1e-4f);
      } else {
        EXPECT_NEAR(r.x1 - r.x0, c.w, 1e-4f);
        EXPECT_NEAR(r.y1 - r.y0, c.h, 1e-4f);
      }
    }
    delete mesh;
  }
}

// A centred perspective puts the mesh's box centre on the object's centre; on an object at the
// screen's centre the centre offset, a point of projection space, is where the box centre lands.
TEST_F(FrameMeshParticleTest, TheCentreOffsetMovesACentredPerspectiveMesh) {
  const struct {
    float x0, y0;  // the object's corner; it is 0.2 x 0.3
    float ox, oy;
    float x, y;  // where the box centre lands, in screen fractions
  } cases[] = {
      {0.3f, 0.2f, 0.0f, 0.0f, 0.4f, 0.35f},  {0.4f, 0.35f, 0.0f, 0.0f, 0.5f, 0.5f},
      {0.4f, 0.35f, 0.2f, 0.0f, 0.6f, 0.5f},  {0.4f, 0.35f, 0.0f, -0.3f, 0.5f, 0.35f},
      {0.4f, 0.35f, 0.1f, 0.4f, 0.55f, 0.7f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x0 << ", " << c.y0 << " offset " << c.ox << ", " << c.oy);
    auto* mesh = Add(new FrameMesh_c(), "mesh", c.x0, c.y0, 0.2f, 0.3f);
    mesh->m_iProjectionKind = 2;
    mesh->m_bCenterProjection = true;
    mesh->m_fCenterOffsetX = c.ox;
    mesh->m_fCenterOffsetY = c.oy;
    mesh->m_fDepth = 5.0f;
    ASSERT_TRUE(mesh->SetMesh("crate.msh"));
    mesh->ApplyProperties();
    const BoundingBox_t& bounds = mesh->GetInstance()->GetMeshBounds();
    const D3DXVECTOR4 centre((bounds.min.x + bounds.max.x) / 2, (bounds.min.y + bounds.max.y) / 2,
                             (bounds.min.z + bounds.max.z) / 2, 1.0f);
    D3DXMATRIX all = *mesh->GetInstance()->GetBoneMatrix(0) * mesh->m_View * mesh->m_Projection;
    D3DXVECTOR4 p;
    D3DXVec4Transform(&p, &centre, &all);
    EXPECT_NEAR((p.x / p.w + 1.0f) / 2.0f, c.x, 1e-4f);
    EXPECT_NEAR((1.0f - p.y / p.w) / 2.0f, c.y, 1e-4f);
    delete mesh;
  }
}

TEST_F(FrameMeshParticleTest, MissingMeshDrawsNothingAndMissingAnimationWarns) {
  auto* mesh = Add(new FrameMesh_c(), "item", 0.4f, 0.3f, 0.2f, 0.2f);
  EXPECT_FALSE(mesh->SetMesh("nothing.msh"));
  mesh->ApplyProperties();
  int draws = 0, triangles = 0;
  Measure([&] { Pass(0, 0); }, &draws, &triangles);
  EXPECT_EQ(draws, 0);

  ASSERT_TRUE(mesh->SetMesh("crate.msh"));
  Warnings().clear();
  EXPECT_FALSE(mesh->SetAnimation("nowalk.bca", true));
  ASSERT_FALSE(Warnings().empty());
  EXPECT_EQ(Warnings().back(),
            "Frame warning: no animation 'nowalk.bca'!\nFrame       = '[unknown]'\nMesh Object = 'item'\n");
  // The same name again is not created (nor warned about) a second time.
  const size_t warned = Warnings().size();
  EXPECT_FALSE(mesh->SetAnimation("nowalk.bca", true));
  EXPECT_EQ(Warnings().size(), warned);
  Measure([&] { Pass(0, 0); }, &draws, &triangles);
  EXPECT_GT(draws, 0);
}

int g_iMeshBegins = 0, g_iMeshEnds = 0;

class CountingMesh : public FrameMesh_c {
 public:
  void BeginDraw() override {
    ++g_iMeshBegins;
    FrameMesh_c::BeginDraw();
  }
  void EndDraw() override {
    ++g_iMeshEnds;
    FrameMesh_c::EndDraw();
  }
};

// Meshes in a row share one drawing section; an object of another kind between them ends it and
// the next mesh opens another. Every section opened is closed by the end of the pass.
TEST_F(FrameMeshParticleTest, MeshesInARowShareOneDrawingSection) {
  const struct {
    const char* order;  // m a mesh, p a picture, z a zone
    int sections;
  } cases[] = {{"mm", 1}, {"mpm", 2}, {"mmpmm", 2}, {"pmzm", 2}, {"mmm", 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.order);
    delete m_pFrame;
    m_pFrame = Frame_c::CreateEmpty(true);
    m_pFrame->Show(true, true);
    float x = 0.0f;
    for (const char* kind = c.order; *kind; ++kind, x += 0.15f) {
      if (*kind == 'm') {
        ASSERT_TRUE(Add(new CountingMesh(), "mesh", x, 0.1f, 0.1f, 0.1f)->SetMesh("crate.msh"));
      } else if (*kind == 'p') {
        Add(new FramePicture_c(), "picture", x, 0.1f, 0.1f, 0.1f)->SetTextureName("one.dds");
      } else {
        Add(new FrameZone_c(), "zone", x, 0.1f, 0.1f, 0.1f);
      }
    }
    g_iMeshBegins = g_iMeshEnds = 0;
    Pass(0, 0);
    EXPECT_EQ(g_iMeshBegins, c.sections);
    EXPECT_EQ(g_iMeshEnds, c.sections);
  }
}

// A zone answers a press inside it with its name, as a button does, and neither it nor a
// clipper draws anything.
TEST_F(FrameMeshParticleTest, AZoneSendsItsCommandAndDrawsNothing) {
  auto* frame = new RecordingFrame();
  const struct {
    FrameObject_c* object;
    const char* name;
    float x;
  } objects[] = {{new FrameZone_c(), "zone_map", 0.2f}, {new FrameClipper_c(), "clip", 0.7f}};
  for (const auto& o : objects) {
    o.object->SetName(o.name);
    o.object->SetPositionDirect(o.x, 0.2f);
    o.object->SetSize(0.2f, 0.2f);
    frame->AddObject(o.object, true);
  }
  frame->Show(true, true);
  Pass(0, 0);  // a frame just shown skips its first input pass
  int draws = 0, triangles = 0;
  Measure(
      [&] {
        Pass(300, 300, {1});
        Pass(300, 300, {9});
        Pass(500, 300, {1});  // between the two
        Pass(500, 300, {9});
      },
      &draws, &triangles);
  std::vector<std::string> commands;
  for (const std::string& entry : frame->m_Log)
    if (entry.rfind("Command:", 0) == 0) commands.push_back(entry);
  EXPECT_EQ(commands, std::vector<std::string>{"Command:zone_map"});
  EXPECT_EQ(draws, 0);
}

// Changing or dropping the animation puts the instance back in its bind pose: it keeps no box of
// an animation it no longer has (the box lives in the animation's data).
TEST_F(FrameMeshParticleTest, ADroppedAnimationLeavesTheInstanceInItsBindPose) {
  FrameMesh_c* still = Add(new FrameMesh_c(), "still", 0.1f, 0.1f, 0.3f, 0.5f);
  ASSERT_TRUE(still->SetMesh("figure.msh"));
  still->ApplyProperties();
  const BoundingBox_t bind = still->GetInstance()->GetBounds();
  const struct {
    const char* next;
    bool held;
  } cases[] = {{"", false}, {"missing.bca", false}, {"wave.bca", false}, {"walk.bca", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.next);
    FrameMesh_c* walker = Add(new FrameMesh_c(), "walker", 0.1f, 0.1f, 0.3f, 0.5f);
    ASSERT_TRUE(walker->SetMesh("figure.msh"));
    ASSERT_TRUE(walker->SetAnimation("walk.bca", true));
    walker->GetAnimation()->Advance(0.5);
    walker->GetInstance()->UpdatePalette(walker->GetAnimation());
    EXPECT_EQ(walker->SetAnimation(c.next, true), c.held);
    walker->ApplyProperties();
    const BoundingBox_t& box = walker->GetInstance()->GetBounds();
    if (!c.held) {
      for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(box.min[i], bind.min[i]) << i;
        EXPECT_FLOAT_EQ(box.max[i], bind.max[i]) << i;
      }
    }
    delete walker;
  }
}

}  // namespace
}  // namespace test
