// ParticleMeshTest.cpp -- particles and meshes over generated mesh files: attaching a mesh and its
// emission tree, the mesh emission operators, bone emission and decaling.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "HXParticles/ModuleParticles.h"
#include "HXParticles/ParticleOperators.h"
#include "HXParticles/Particles.h"
#include "HXRender/rmode_textures.h"
#include "core/ConsoleCommand.h"
#include "core/FileSystem.h"
#include "core/SinCosTable.h"
#include "platform/crt/CrtRandom.h"
#include "scene/Animation.h"
#include "scene/AnimationBlender.h"
#include "scene/Skeleton.h"
#include "tests/scene/MeshFixture.h"
#include "tools/MeshFiles.h"
#include "tools/ParticleFiles.h"

namespace {

D3DXMATRIX Translation(float x, float y, float z) {
  D3DXMATRIX m;
  return *D3DXMatrixTranslation(&m, x, y, z);
}

// One fixed pose per bone.
class PoseAnimation_c : public Animation_c {
 public:
  explicit PoseAnimation_c(std::vector<AnimTransform_t> poses) : m_Poses(std::move(poses)) {}
  bool Advance(double) override { return true; }
  AnimTransform_t* GetTransform(AnimTransform_t* out, int bone) const override {
    *out = bone >= 0 && bone < static_cast<int>(m_Poses.size())
               ? m_Poses[static_cast<size_t>(bone)]
               : AnimTransform_t{{0, 0, 0, 1}, {0, 0, 0, 1}, {}};
    return out;
  }
  int GetFrameCount() const override { return 1; }
  int GetBoneCount() const override { return static_cast<int>(m_Poses.size()); }
  const char* GetName() const override { return "pose.bca"; }
  Animation_c* Clone() const override { return nullptr; }
  AnimationData_i* GetData() const override { return nullptr; }
  int GetKind() const override { return ANIM_KIND_PLAIN; }

  std::vector<AnimTransform_t> m_Poses;
};

// The skeleton's bind pose as per-bone keys: each bone's bind matrix relative to its parent's.
std::vector<AnimTransform_t> BindPose(const Skeleton_c& skeleton) {
  std::vector<AnimTransform_t> poses(static_cast<size_t>(skeleton.GetBoneCount()));
  for (int b = 1; b < skeleton.GetBoneCount(); ++b) {
    const SkeletonBone_t& bone = skeleton.GetBone(b);
    D3DXMATRIX bind, parentInverse, local;
    D3DXMatrixInverse(&bind, nullptr, &bone.m_mInverseBind);
    if (bone.m_uParent > 0)
      parentInverse = skeleton.GetBone(static_cast<int>(bone.m_uParent)).m_mInverseBind;
    else
      D3DXMatrixIdentity(&parentInverse);
    D3DXMatrixMultiply(&local, &bind, &parentInverse);
    AnimTransform_t& pose = poses[static_cast<size_t>(b)];
    D3DXQuaternionRotationMatrix(&pose.m_qRotation, &local);
    pose.m_vTranslation = D3DXVECTOR4(local._41, local._42, local._43, 1);
  }
  return poses;
}

class ParticleMeshTest : public test::MeshMediaTest {
 protected:
  ParticleMeshTest() : MeshMediaTest("particle_meshes") {}

  void SetUp() override {
    test::MeshMediaTest::SetUp();
    SinCosTableInit();
    MeshSource_t crate = test::Box("crate", 0.5f);
    crate.m_Attach = {{1, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, 1.0f}};
    WriteMesh("crate.msh", crate);
    WriteMesh("figure.msh", MeshFilesFigure("figure", "checker.tga"));
    // The crate's tree always picks the triangle at index-list position 3.
    ASSERT_TRUE(WriteProbabilityTree(m_sMedia + "/crate.ptm", {1.0f}, {3}));
    ASSERT_TRUE(FileRegister((m_sMedia + "/crate.ptm").c_str()));
    ASSERT_TRUE(GetModuleParticles()->Init());
    crt::srand(1);
  }
  void TearDown() override {
    GetModuleParticles()->Shutdown();
    test::MeshMediaTest::TearDown();
  }

  static Effect_t* Effect(const std::string& name, const std::string& script) {
    const std::string all = "particle_effect_declare " + name + "\nparticle_effect " + name + "\n" + script;
    size_t start = 0;
    while (start < all.size()) {
      size_t end = all.find('\n', start);
      if (end == std::string::npos) end = all.size();
      const std::string line = all.substr(start, end - start);
      if (!line.empty()) {
        EXPECT_TRUE(ConsoleExecuteLine(line.c_str())) << line;
      }
      start = end + 1;
    }
    return ParticleEffectFind(name.c_str());
  }
  static void Step() { ParticleUpdateAll(true, kParticleStep + 1e-9, nullptr); }
  // A system of the effect with the instance attached (its tree forced when asked).
  static Emitter_t* System(Effect_t* effect, MeshInstance_c* mesh, bool forceTree = false) {
    Emitter_t* system = ParticleSystemCreate();
    EXPECT_TRUE(ParticleSystemSetEffect(system, effect));
    ParticleAttachMesh(system, mesh, forceTree);
    return system;
  }
};

// Attaching takes a reference and, with layer bit 0x10 or when forced, the tree of the mesh's base
// name; a mesh without a tree file leaves none. A mesh attach emission operator sets the attach
// point's matrix. Detaching gives the reference back.
TEST_F(ParticleMeshTest, AttachingAMeshAndItsTree) {
  MeshInstance_c* crate = MeshInstanceCreate("crate.msh", 0);
  MeshInstance_c* figure = MeshInstanceCreate("figure.msh", 0);
  ASSERT_TRUE(crate && figure);
  struct Case {
    const char* script;
    MeshInstance_c* mesh;
    bool force;
    bool tree;
    bool attach;
  };
  const Case cases[] = {
      {"particle_layer 17", crate, false, true, false},
      {"particle_layer 1", crate, false, false, false},
      {"particle_layer 1", crate, true, true, false},
      {"particle_layer 17", figure, false, false, false},
      {"particle_spawn_meshattachemission 0", crate, false, false, true},
  };
  int n = 0;
  for (const Case& c : cases) {
    Effect_t* effect = Effect("attach" + std::to_string(n++), c.script);
    const int references = c.mesh->GetRefCount();
    Emitter_t* system = System(effect, c.mesh, c.force);
    EXPECT_EQ(c.mesh->GetRefCount(), references + 1) << c.script;
    EXPECT_EQ(system->m_pMesh, c.mesh);
    EXPECT_EQ(system->m_pTree != nullptr, c.tree) << c.script;
    EXPECT_EQ((system->m_uFlags & PSYS_ATTACH_EMISSION) != 0, c.attach) << c.script;
    EXPECT_EQ(system->m_pAttachMatrix != nullptr, c.attach) << c.script;
    if (system->m_pAttachMatrix) {
      // The system's own copy: a later attach query of any mesh leaves it as it was.
      const D3DXMATRIX kept = *system->m_pAttachMatrix;
      EXPECT_EQ(system->m_pAttachMatrix, &system->m_AttachMatrix);
      D3DXMATRIX moved;
      c.mesh->SetTransform(D3DXMatrixTranslation(&moved, 50.0f, 60.0f, 70.0f));
      ASSERT_NE(c.mesh->GetAttachTransform(0), nullptr);
      EXPECT_EQ(*system->m_pAttachMatrix, kept);
      c.mesh->SetTransform(nullptr);
    }
    ParticleAttachMesh(system, nullptr, false);
    EXPECT_EQ(c.mesh->GetRefCount(), references);
    EXPECT_EQ(system->m_pTree, nullptr);
    EXPECT_EQ(system->m_pAttachMatrix, nullptr);
    ParticleSystemFree(system, true);
  }
  crate->Release();
  figure->Release();
}

// Mesh emission places each particle on a triangle of the mesh (the tree's triangle with layer bit
// 0x10), its velocity along the first corner's normal; the mesh position operator adds the box's
// centre; attach emission the attach point's place.
TEST_F(ParticleMeshTest, MeshEmissionOperators) {
  MeshInstance_c* crate = MeshInstanceCreate("crate.msh", 0);
  ASSERT_NE(crate, nullptr);
  const D3DXMATRIX at = Translation(10, 0, 0);
  crate->SetTransform(&at);
  Effect_t* uniform = Effect("uniform", "particle_spawn_meshemission 2");
  Effect_t* picked = Effect("picked", "particle_layer 17\nparticle_spawn_meshemission 2");
  Effect_t* centre = Effect("centre", "particle_spawn_meshposition");
  Effect_t* lid = Effect("lid", "particle_spawn_meshattachemission 0");
  Effect_t* lidWorld = Effect("lidworld", "particle_layer 5\nparticle_spawn_meshattachemission 0");
  Emitter_t* a = System(uniform, crate);
  for (int i = 0; i < 40; ++i) {
    Particle_t* p = ParticleSpawn(a, uniform);
    ASSERT_NE(p, nullptr);
    // On the surface of the cube of half size 0.5 standing on y = 0, in the mesh's own space.
    const float x = p->Position(0), y = p->Position(1) - 0.5f, z = p->Position(2);
    const float largest = std::fmax(std::fabs(x), std::fmax(std::fabs(y), std::fabs(z)));
    EXPECT_NEAR(largest, 0.5f, 1e-4f) << i;
    const float speed = std::sqrt(p->Velocity(0) * p->Velocity(0) + p->Velocity(1) * p->Velocity(1) +
                                  p->Velocity(2) * p->Velocity(2));
    EXPECT_NEAR(speed, 2.0f, 1e-3f) << i;
  }
  // The tree's triangle: index-list entries 3, 4 and 5.
  Emitter_t* b = System(picked, crate);
  ASSERT_NE(b->m_pTree, nullptr);
  D3DXVECTOR4 corners[3];
  for (int c = 0; c < 3; ++c) crate->GetVertexPosition(&corners[c], 3 + c);
  D3DXVECTOR3 e1(corners[1].x - corners[0].x, corners[1].y - corners[0].y, corners[1].z - corners[0].z);
  D3DXVECTOR3 e2(corners[2].x - corners[0].x, corners[2].y - corners[0].y, corners[2].z - corners[0].z);
  D3DXVECTOR3 normal;
  D3DXVec3Cross(&normal, &e1, &e2);
  for (int i = 0; i < 10; ++i) {
    Particle_t* p = ParticleSpawn(b, picked);
    ASSERT_NE(p, nullptr);
    const D3DXVECTOR3 d(p->Position(0) - corners[0].x, p->Position(1) - corners[0].y,
                        p->Position(2) - corners[0].z);
    EXPECT_NEAR(D3DXVec3Dot(&d, &normal), 0.0f, 1e-4f) << "in the picked triangle's plane";
  }
  Emitter_t* c = System(centre, crate);
  Particle_t* p = ParticleSpawn(c, centre);
  ASSERT_NE(p, nullptr);
  EXPECT_FLOAT_EQ(p->Position(0), 10.0f);
  EXPECT_FLOAT_EQ(p->Position(1), 0.5f);
  // The lid's point one unit up: relative to the instance, or in the world with layer bit 0x4.
  Emitter_t* d = System(lid, crate);
  p = ParticleSpawn(d, lid);
  ASSERT_NE(p, nullptr);
  EXPECT_FLOAT_EQ(p->Position(0), 0.0f);
  EXPECT_FLOAT_EQ(p->Position(1), 1.0f);
  EXPECT_FALSE(p->m_uFlags & PARTICLE_WORLD);
  Emitter_t* w = System(lidWorld, crate);
  p = ParticleSpawn(w, lidWorld);
  ASSERT_NE(p, nullptr);
  EXPECT_FLOAT_EQ(p->Position(0), 10.0f);
  EXPECT_TRUE(p->m_uFlags & PARTICLE_WORLD);
  // Without a mesh they leave the particle as it is.
  Emitter_t* none = System(uniform, nullptr);
  p = ParticleSpawn(none, uniform);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->Position(0), 0.0f);
  for (Emitter_t* s : {a, b, c, d, w, none}) ParticleSystemFree(s, true);
  crate->Release();
}

// Mesh emission that finds no triangle leaves the particle as it was: a mesh without fragments, a
// fragment with too few indices for a triangle, a strip whose remaining triangles are all degenerate.
// A strip skips degenerate triangles forward to the next real one, and a tree pick whose triangle
// would run past the index list falls back to the uniform pick.
TEST_F(ParticleMeshTest, MeshEmissionWithoutATriangleLeavesTheParticle) {
  auto strip = [](std::vector<uint16_t> indices) {
    MeshSource_t s = MeshFilesStrip(2, 1.0f, 1.0f, "strip", "");
    s.m_Indices = std::move(indices);
    s.m_Fragments[0].m_iIndexCount = static_cast<int>(s.m_Indices.size());
    return s;
  };
  MeshSource_t sliver = test::Box("sliver");
  sliver.m_Fragments[0].m_iIndexCount = 2;
  WriteMesh("bare.msh", test::Box("bare"));
  WriteMesh("sliver.msh", sliver);
  WriteMesh("short.msh", strip({0, 1}));
  WriteMesh("flat.msh", strip({0, 0, 1, 1}));
  WriteMesh("skip.msh", strip({0, 0, 1, 2}));
  WriteMesh("pastend.msh", test::Box("pastend"));
  WriteMesh("lastone.msh", test::Box("lastone"));
  // 36 indices: a triangle from entry 34 would read entries 34-36; the last whole one starts at 33.
  ASSERT_TRUE(WriteProbabilityTree(m_sMedia + "/pastend.ptm", {1.0f}, {34}));
  ASSERT_TRUE(FileRegister((m_sMedia + "/pastend.ptm").c_str()));
  ASSERT_TRUE(WriteProbabilityTree(m_sMedia + "/lastone.ptm", {1.0f}, {33}));
  ASSERT_TRUE(FileRegister((m_sMedia + "/lastone.ptm").c_str()));

  enum Outcome { kLeft, kOnStripTriangle, kOnBox, kOnLastTriangle };
  struct Case {
    const char* mesh;
    Outcome outcome;
  };
  const Case cases[] = {
      {"bare.msh", kLeft},
      {"sliver.msh", kLeft},
      {"short.msh", kLeft},
      {"flat.msh", kLeft},
      {"skip.msh", kOnStripTriangle},
      {"pastend.msh", kOnBox},
      {"lastone.msh", kOnLastTriangle},
  };
  Effect_t* effect = Effect("onmesh", "particle_layer 17\nparticle_spawn_meshemission 2");
  for (const Case& c : cases) {
    MeshInstance_c* mesh = MeshInstanceCreate(c.mesh, 0);
    ASSERT_NE(mesh, nullptr) << c.mesh;
    // A mesh file holds at least one fragment; a mesh without any is made by hand.
    auto* shape = const_cast<Mesh_c*>(mesh->GetMesh());
    const int fragments = shape->m_iFragmentCount;
    if (std::string(c.mesh) == "bare.msh") shape->m_iFragmentCount = 0;
    Emitter_t* system = System(effect, mesh);
    if (c.outcome == kOnBox || c.outcome == kOnLastTriangle) {
      ASSERT_NE(system->m_pTree, nullptr) << c.mesh;
    }
    for (int i = 0; i < 12; ++i) {
      Particle_t* p = ParticleSpawn(system, effect);
      ASSERT_NE(p, nullptr) << c.mesh;
      float v[3];
      p->GetVelocity(v);
      const float speed = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
      if (c.outcome == kLeft) {
        EXPECT_EQ(speed, 0.0f) << c.mesh;
        EXPECT_EQ(p->Position(0), 0.0f) << c.mesh;
        EXPECT_EQ(p->Position(1), 0.0f) << c.mesh;
        continue;
      }
      EXPECT_NEAR(speed, 2.0f, 1e-3f) << c.mesh;
      const float x = p->Position(0), y = p->Position(1), z = p->Position(2);
      if (c.outcome == kOnStripTriangle) {
        // Vertices 0, 1, 2 of the strip: (-0.5, 1), (-0.5, 0), (0, 1); its normal faces -z.
        EXPECT_NEAR(v[2], -2.0f, 1e-3f) << c.mesh;
        EXPECT_GE(x, -0.5f - 1e-4f);
        EXPECT_LE(x, 0.0f + 1e-4f);
        EXPECT_GE(y + 1e-4f, (x + 0.5f) * 2.0f) << "between the strip's first three vertices";
      } else {
        const float largest = std::fmax(std::fabs(x), std::fmax(std::fabs(y - 0.5f), std::fabs(z)));
        EXPECT_NEAR(largest, 0.5f, 1e-4f) << c.mesh;
      }
      if (c.outcome == kOnLastTriangle) {
        D3DXVECTOR4 corners[3];
        for (int k = 0; k < 3; ++k) mesh->GetVertexPosition(&corners[k], 33 + k);
        D3DXVECTOR3 e1(corners[1].x - corners[0].x, corners[1].y - corners[0].y, corners[1].z - corners[0].z);
        D3DXVECTOR3 e2(corners[2].x - corners[0].x, corners[2].y - corners[0].y, corners[2].z - corners[0].z);
        D3DXVECTOR3 normal, d(x - corners[0].x, y - corners[0].y, z - corners[0].z);
        D3DXVec3Cross(&normal, &e1, &e2);
        EXPECT_NEAR(D3DXVec3Dot(&d, &normal), 0.0f, 1e-4f) << "in the last triangle's plane";
      }
    }
    ParticleSystemFree(system, true);
    shape->m_iFragmentCount = fragments;
    mesh->Release();
  }
}

// A system that holds the last reference to its mesh lets the mesh and its animation go in the
// next step. One its owner has released then goes as a release does: it lingers while its particles
// live and frees itself with the last; one still owned stays, idle, for its owner.
TEST_F(ParticleMeshTest, TheLastReferenceToTheMeshIsLetGo) {
  Effect_t* effect = Effect("carried", "particle_emissionrate 1");
  AnimationBlender_c blender;
  for (const bool released : {false, true}) {
    MeshInstance_c* crate = MeshInstanceCreate("crate.msh", 0);
    ASSERT_NE(crate, nullptr);
    Emitter_t* system = System(effect, crate);
    system->m_pAnimation = &blender;
    Step();
    Step();
    ASSERT_GT(system->m_iLiveCount, 0);
    EXPECT_EQ(system->m_pMesh, crate) << "another holder keeps it attached";
    EXPECT_EQ(system->m_pAnimation, &blender);
    const int systems = ParticleGetManager().m_iSystems;
    if (released) {
      ParticleSystemFree(system, false);
      ASSERT_EQ(ParticleGetManager().m_iSystems, systems) << "it lingers";
    }
    crate->Release();
    Step();
    EXPECT_EQ(ParticleGetManager().m_iSystems, systems);
    EXPECT_EQ(system->m_pMesh, nullptr) << released;
    EXPECT_EQ(system->m_pAnimation, nullptr) << released;
    if (!released) {
      for (int i = 0; i < 80; ++i) Step();
      EXPECT_EQ(ParticleGetManager().m_iSystems, systems) << "an owned system waits for its owner";
      ParticleSystemFree(system, true);
      continue;
    }
    EXPECT_GT(system->m_iLiveCount, 0);
    for (int i = 0; i < 80; ++i) Step();
    EXPECT_EQ(ParticleGetManager().m_iSystems, systems - 1) << "freed with its last particle";
  }
}

// Bone emission in the bind pose starts at the bone's start point moved by the instance and
// heads along the bone; it uses the blended animation once, and needs one with a channel.
TEST_F(ParticleMeshTest, BoneEmission) {
  MeshInstance_c* figure = MeshInstanceCreate("figure.msh", 0);
  ASSERT_NE(figure, nullptr);
  const Skeleton_c* skeleton = figure->GetMesh()->GetSkeleton();
  ASSERT_NE(skeleton, nullptr);
  ASSERT_GT(skeleton->GetBoneCount(), 2);
  const D3DXMATRIX at = Translation(10, 0, 5);
  figure->SetTransform(&at);
  PoseAnimation_c bind(BindPose(*skeleton));
  AnimationBlender_c blender;
  Effect_t* effect = Effect("bone", "particle_spawn_meshboneemission 2 3");
  Emitter_t* system = System(effect, figure);
  // No animation, or a blender without channels: nothing.
  Particle_t* p = ParticleSpawn(system, effect);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->Position(0), 0.0f);
  system->m_pAnimation = &blender;
  p = ParticleSpawn(system, effect);
  EXPECT_EQ(p->Position(0), 0.0f);
  blender.Add(&bind, 1.0f);
  ASSERT_EQ(blender.GetCount(), 1);
  p = ParticleSpawn(system, effect);
  ASSERT_NE(p, nullptr);
  const SkeletonBone_t& bone = skeleton->GetBone(2);
  EXPECT_NEAR(p->Position(0), bone.m_avVectors[0].x + 10.0f, 1e-4f);
  EXPECT_NEAR(p->Position(1), bone.m_avVectors[0].y, 1e-4f);
  EXPECT_NEAR(p->Position(2), bone.m_avVectors[0].z + 5.0f, 1e-4f);
  D3DXVECTOR3 along = bone.m_avVectors[1] - bone.m_avVectors[0], unit;
  D3DXVec3Normalize(&unit, &along);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(p->Velocity(i), 3.0f * (&unit.x)[i], 1e-4f) << i;
  EXPECT_TRUE(p->m_uFlags & PARTICLE_WORLD);
  EXPECT_EQ(system->m_pAnimation, nullptr) << "used once";
  // The system's bone comes first; a bone outside the skeleton does nothing.
  system->m_pAnimation = &blender;
  system->m_iBone = skeleton->GetBoneCount();
  p = ParticleSpawn(system, effect);
  EXPECT_EQ(p->Position(0), 0.0f);
  ParticleSystemFree(system, true);
  figure->Release();
}

// Decaling colours a particle from the texel under it, projected through the decal's rectangle:
// row by the first coordinate, column by the second, inside the level for a texture wider than
// high; by brightness (mode 1) only above the threshold.
TEST_F(ParticleMeshTest, DecalingReadsTheTexelUnderTheParticle) {
  // 4 x 2 texels: row 0 red, green, blue, white; row 1 the same darkened.
  const uint32_t texels[8] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu,
                              0xFF800000u, 0xFF008000u, 0xFF000080u, 0xFF808080u};
  struct Case {
    int mode, threshold;
    float x, y;  // on the rectangle from (-1, -1) to (1, 1)
    uint32_t rgb;
  };
  // c0 runs from the top edge (y = 1) down, c1 from the left edge (x = -1) right.
  const Case cases[] = {
      {0, 0, -0.9f, 0.9f, 0xFF0000u},    // row 0, column 0
      {0, 0, 0.9f, 0.9f, 0xFFFFFFu},     // row 0, column 3
      {0, 0, 0.9f, -0.9f, 0x808080u},    // row 1, column 3: past the level in the plain formula
      {0, 0, -0.3f, -0.5f, 0x008000u},   // row 1, column 1
      {0, 0, 1.5f, 0.0f, 0x102030u},     // outside the rectangle: unchanged
      {1, 200, -0.9f, 0.9f, 0x102030u},  // red is too dark for the threshold
      {1, 100, 0.9f, 0.9f, 0xFFFFFFu},
  };
  int n = 0;
  for (const Case& c : cases) {
    Effect_t* effect = Effect("decal" + std::to_string(n++), "particle_exec_decaling 0 0 0 1 1 0 0 0 " +
                                                                 std::to_string(c.mode) + " " +
                                                                 std::to_string(c.threshold) + " none.tga");
    ASSERT_EQ(effect->m_iTickCount, 1);
    effect->m_aTick[0].m_pTexture = RenderCreateTexture(4, 2, D3DFMT_A8R8G8B8, texels, D3DPOOL_MANAGED, 3, 1);
    Emitter_t* system = ParticleSystemCreate();
    ParticleSystemSetEffect(system, effect);
    Particle_t* p = ParticleSpawn(system, effect);
    ASSERT_NE(p, nullptr);
    p->Position(0) = c.x, p->Position(1) = c.y, p->Position(2) = 0.0f;
    p->Color(0) = 0x10 / 255.0f, p->Color(1) = 0x20 / 255.0f, p->Color(2) = 0x30 / 255.0f;
    p->Color(3) = 0.5f;
    effect->m_aTick[0].m_pOperator->Apply(p, &effect->m_aTick[0]);
    const uint32_t rgb = static_cast<uint32_t>(std::lround(p->Color(0) * 255)) << 16 |
                         static_cast<uint32_t>(std::lround(p->Color(1) * 255)) << 8 |
                         static_cast<uint32_t>(std::lround(p->Color(2) * 255));
    EXPECT_EQ(rgb, c.rgb) << n;
    EXPECT_FLOAT_EQ(p->Color(3), 0.5f) << "alpha kept";
    ParticleSystemFree(system, true);
  }
}

}  // namespace
