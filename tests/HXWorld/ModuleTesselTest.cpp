// ModuleTesselTest.cpp -- the world module: its dependencies, the classes, textures and
// materials of its start, and its stop.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "HXRender/FXMaterial.h"
#include "HXRender/ShadingPath.h"
#include "HXRender/rmode.h"
#include "HXRender/rmode_textures.h"
#include "HXWorld/GameCameraControllers.h"
#include "HXWorld/LandGrid.h"
#include "HXWorld/ModuleRender.h"
#include "HXWorld/ModuleTessel.h"
#include "HXWorld/TesselWorld.h"
#include "HXWorld/WorldView.h"
#include "core/CallbackLists.h"
#include "core/FileSystem.h"
#include "core/ModuleQrnConfig.h"
#include "core/Serializer.h"
#include "platform/d3d9/D3D9Control.h"
#include "scene/CamCtl.h"
#include "scene/CamCtlLookAtPlayer.h"
#include "scene/CameraObstructionQuery.h"
#include "scene/ColWorld.h"
#include "scene/ModuleScene.h"
#include "scene/SceneObjectClass.h"
#include "tests/HXRender/RenderTestSupport.h"
#include "tests/TestSupport.h"

namespace {

using test::RenderNullTest;

// The fixture starts the render module and then the world module, and the tests check what that
// start leaves in the globals: class registries, default textures, landscape materials and their
// parameter handles, view matrices and callback lists. Start takes the shading path by name and
// must run before anything is looked up, since it also sets the base index the class checks count
// from. The serializer tests go further and pass function pointers through a file, relying on the
// ids registered by the start.
class ModuleTesselTest : public RenderNullTest {
 protected:
  // The render module and then the world module, on a device of the given shading path.
  void Start(const char* path) {
    // Shader model 3 caps let the same device serve both "ps11" and "ps20x", so the path name
    // makes the difference between tests. They are set before Init, which creates the device.
    D3D9NullConfig().caps = D3D9CapsForShaderModel(D3DVS_VERSION(3, 0), D3DPS_VERSION(3, 0));
    std::snprintf(g_EngineSettings.m_szRPath, sizeof(g_EngineSettings.m_szRPath), "%s", path);
    ASSERT_TRUE(GetModuleRender()->Init()) << RenderGetErrorText();
    ASSERT_TRUE(GetModuleTessel()->Init());
    // Class indices are checked relative to "landobject", the first of the world's classes, so the
    // tests do not assume that it sits at 0.
    m_iBase = g_SceneObjectClasses.GetClass("landobject")->m_iIndex;
  }
  void TearDown() override {
    // The world module depends on the render module, so it is stopped first, while the device
    // still exists.
    if (GetModuleTessel()->IsStarted()) GetModuleTessel()->Shutdown();
    if (GetModuleRender()->IsStarted()) GetModuleRender()->Shutdown();
    RenderNullTest::TearDown();
  }
  static float Param(FXMaterial_c* material, const char* name) {
    int i = material->FindParam(name);
    // A missing parameter gives -1, which differs from the 16 the tests expect, so it fails the
    // comparison instead of reading through a bad index.
    return i < 0 ? -1.0f : *material->GetParamFloat(i);
  }
  int m_iBase = 0;
};

TEST_F(ModuleTesselTest, DependenciesAreBuiltOnce) {
  Module_c** first = GetModuleTessel()->GetDependencies();
  std::vector<std::string> names;
  for (Module_c** m = first; *m; ++m) names.push_back((*m)->GetName());
  EXPECT_EQ(names, (std::vector<std::string>{"ModuleFile_c", "ModuleProfiler_c", "ModuleRender_c",
                                             "ModuleParticles_c", "ModuleCamera_c", "ModuleInput_c",
                                             "ModuleScene_c", "ModuleDebugDraw_c"}));
  EXPECT_EQ(GetModuleTessel()->GetDependencies(), first);
}

TEST_F(ModuleTesselTest, TheWorldClassesTakeTheirIndicesFlagsAndMeshMask) {
  Start("ps11");
  struct Expected_t {
    const char* name;
    uint32_t flags;
    bool meshes;
    const char* collision;
  };
  // The order of the rows is part of the expectation: row i must be the class at m_iBase + i.
  const Expected_t kClasses[] = {
      {"landobject", 0x40, false, "collandobject"},
      {"sound", 0x210A, false, nullptr},
      {"light", 0x186, false, nullptr},
      {"particles", 0x50B, false, nullptr},
      {"attractor", 0x501, false, nullptr},
      {"locator", 0x100, false, nullptr},
      {"cutmesh", 0x20, true, nullptr},
      {"mesh", 0x27E, true, "colmesh"},
      {"staticmesh", 0x60, true, "staticcolmesh"},
      {"gravitymesh", 0x4A, true, "colgravitymesh"},
      {"motionobject", 0x108, false, nullptr},
      {"decalbatch", 0x102, false, nullptr},
      {"scatter", 0x2, true, "colscatter"},
      {"instancedmesh", 0x8000, false, nullptr},
      {"building", 0x158, false, nullptr},
      {"actor", 0x6E, true, "colactor"},
      {"camera", 0x6958, false, nullptr},
  };
  // The expected mask has one bit per class that holds meshes, at that class's index. With a base
  // of 0 these are bits 6, 7, 8, 9, 12 and 15, which gives 0x93C0.
  uint32_t mask = 0;
  for (int i = 0; i < static_cast<int>(std::size(kClasses)); ++i) {
    const Expected_t& e = kClasses[i];
    SceneObjectClass_c* c = g_SceneObjectClasses.GetClassByIndex(m_iBase + i);
    ASSERT_NE(c, nullptr) << e.name;
    EXPECT_STREQ(c->GetName(), e.name);
    EXPECT_EQ(c->m_uFlags, e.flags) << e.name;
    if (e.meshes) mask |= 1u << (m_iBase + i);
    // A collision class sits in its own registry under the same index as its scene class; where
    // the row names none, that slot must be empty.
    SceneObjectClass_c* col = g_ColObjectClasses.GetClassByIndex(m_iBase + i);
    if (e.collision) {
      ASSERT_NE(col, nullptr) << e.collision;
      EXPECT_STREQ(col->GetName(), e.collision);
    } else {
      EXPECT_EQ(col, nullptr) << e.name;
    }
  }
  // The whole mask is compared, so a bit set for a class without meshes fails as surely as a
  // missing one.
  EXPECT_EQ(SceneMeshClassMaskGet(), mask);
}

TEST_F(ModuleTesselTest, DefaultTexturesAreOnePixelEach) {
  Start("ps11");
  const std::pair<RenderTexture_c*, uint32_t> kTextures[] = {
      {g_pTexLayerGrey, 0xFF666666u}, {g_pTexLayerBlank, 0x00000000u}, {g_pTexLayerNone, 0x008080FFu}};
  for (const auto& [texture, colour] : kTextures) {
    ASSERT_NE(texture, nullptr);
    ASSERT_TRUE(texture->HasPixels());
    EXPECT_EQ(texture->GetWidth(), 1);
    EXPECT_EQ(texture->GetHeight(), 1);
    D3DLOCKED_RECT locked = {};
    ASSERT_EQ(texture->GetTexture()->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    // With one pixel the pitch does not matter: the first word is the whole picture. All 32 bits
    // are compared, the top byte included.
    EXPECT_EQ(*static_cast<const uint32_t*>(locked.pBits), colour);
    texture->GetTexture()->UnlockRect(0);
  }
}

// One start per test: the class registry hands out indices only once per process.
class ModuleTesselPathTest : public ModuleTesselTest, public testing::WithParamInterface<const char*> {};

TEST_P(ModuleTesselPathTest, MaterialsHaveTheHeightScaleAndBumpHandlesOnlyFromPathThree) {
  const char* path = GetParam();
  Start(path);
  // The expectation follows the path the renderer settled on, and the next check ties that to the
  // name: "ps11" must stay below 3 and "ps20x" must reach it.
  const bool bumps = RenderGetShadingPath() >= 3;
  EXPECT_EQ(bumps, std::strcmp(path, "ps20x") == 0);
  ASSERT_NE(g_pLandscapeMaterial, nullptr);
  ASSERT_NE(g_pLandscapeShadowMaterial, nullptr);
  EXPECT_EQ(g_pLandscapeMaterial->GetKindNumber(), 12);
  EXPECT_EQ(g_pLandscapeShadowMaterial->GetKindNumber(), 13);
  for (FXMaterial_c* material : {g_pLandscapeMaterial, g_pLandscapeShadowMaterial}) {
    EXPECT_EQ(Param(material, "fHeightScale"), 16.0f);
    EXPECT_TRUE(material->GetFlags() & 1);
  }
  for (int i = 0; i < kLandscapeLayers; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "vTex%d", i);
    EXPECT_EQ(g_aLandscapeTexParam[i], g_pLandscapeMaterial->FindParam(name));
    // Two failed lookups would also compare equal above, so the handle must be a real index as
    // well.
    EXPECT_GE(g_aLandscapeTexParam[i], 0);
    std::snprintf(name, sizeof name, "texLayer%d", i);
    EXPECT_EQ(g_aLandscapeLayerParam[i], g_pLandscapeMaterial->FindParam(name));
    std::snprintf(name, sizeof name, "texBump%d", i);
    // Below path 3 the bump handle stays 0. That is not the negative result of a failed lookup, so
    // the handle alone cannot tell whether the material has the parameter.
    EXPECT_EQ(g_aLandscapeBumpParam[i], bumps ? g_pLandscapeMaterial->FindParam(name) : 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Paths, ModuleTesselPathTest, testing::Values("ps11", "ps20x"));

TEST_F(ModuleTesselTest, StartResetsTheViewAndStopEmptiesTheRegistriesAndLists) {
  D3DXMATRIX scaled;
  D3DXMatrixScaling(&scaled, 2.0f, 2.0f, 2.0f);
  // A projection other than identity is set before the start, so finding identity afterwards
  // proves that the start reset it.
  WorldViewSetProjection(scaled);
  Start("ps11");
  D3DXMATRIX identity;
  D3DXMatrixIdentity(&identity);
  // The matrices are compared byte by byte, which is stricter than comparing floats: a -0.0 in
  // place of 0.0 would fail.
  EXPECT_EQ(std::memcmp(&g_mWorldProjection, &identity, sizeof identity), 0);
  EXPECT_EQ(std::memcmp(&g_mWorldView, &identity, sizeof identity), 0);
  EXPECT_EQ(g_pTesselWorld, nullptr);

  // Each list gets an entry first; otherwise the checks for emptiness after the stop would pass
  // without the stop doing anything.
  g_ScenePreUpdateCallbacks.Add([] {});
  g_ScenePostUpdateCallbacks.Add([] {});
  g_aVisibleObjects.Push(nullptr);
  GetModuleTessel()->Shutdown();
  EXPECT_FALSE(GetModuleTessel()->IsStarted());
  EXPECT_TRUE(g_ScenePreUpdateCallbacks.IsEmpty());
  EXPECT_TRUE(g_ScenePostUpdateCallbacks.IsEmpty());
  EXPECT_EQ(g_aVisibleObjects.Count(), 0);
  // Every slot is visited, not just the world's own classes, so a class left behind by another
  // module would show up too.
  for (int i = 0; i < ObjectClassRegistrator_c::kMaxClasses; ++i) {
    EXPECT_EQ(g_SceneObjectClasses.GetClassByIndex(i), nullptr) << i;
    EXPECT_EQ(g_ColObjectClasses.GetClassByIndex(i), nullptr) << i;
  }
  EXPECT_EQ(g_pLandscapeMaterial, nullptr);
  EXPECT_EQ(g_pTexLayerGrey, nullptr);
}

TEST_F(ModuleTesselTest, SavedReferencesToTheLandHeightResolveInTheNextRun) {
  // A stream of one run holds the land height function by its registered id; the next run's
  // start registers it again, and the id read binds to it.
  SerializerRegisteredFree();
  // The serializer's registrations are global. Clearing them before the start leaves this run with
  // only the ids that the start itself registers.
  SerializerTableClear();
  Start("ps11");
  const std::string path = test::ScratchDir() + "/height.bin";
  {
    Writeable_c out(path.c_str(), 0x10000);
    ASSERT_TRUE(out.Open());
    // The registry goes into the stream ahead of the pointer, and the reader below has to take
    // them in the same order.
    SerializerTransferRegistry(out, true);
    void* ground = reinterpret_cast<void*>(&LandGetHeight);
    SerializerTransferPointer(out, ground);
    ASSERT_TRUE(out.Close());
  }
  // Shutting down and clearing the registrations stands in for the end of the process, so the
  // pointer can only resolve through what the second Init registers.
  GetModuleTessel()->Shutdown();
  SerializerRegisteredFree();
  SerializerTableClear();
  // Init is called directly because the render module is still running; Start would initialise it
  // a second time.
  ASSERT_TRUE(GetModuleTessel()->Init());
  Readable_c in(FileOpenPath(path.c_str()), 0x10000);
  ASSERT_TRUE(in.Open());
  SerializerTransferRegistry(in, true);
  // Starting from null makes the final comparison prove that the read filled in the pointer.
  void* ground = nullptr;
  SerializerTransferPointer(in, ground);
  EXPECT_FALSE(in.HasError());
  EXPECT_EQ(ground, reinterpret_cast<void*>(&LandGetHeight));
  SerializerReset();
  SerializerRegisteredFree();
}

// A player camera's controller holds the follow point and the obstruction query: both are
// registered, so the controller is written (an unregistered pointer ends the write) and read back.
TEST_F(ModuleTesselTest, ThePlayerCamerasQueriesAreRegistered) {
  SerializerRegisteredFree();
  SerializerTableClear();
  Start("ps11");
  const std::string path = test::ScratchDir() + "/camera_queries.bin";
  {
    Writeable_c out(path.c_str(), 0x10000);
    ASSERT_TRUE(out.Open());
    SerializerTransferRegistry(out, true);
    void* point = reinterpret_cast<void*>(&ObjectCameraTargetPoint);
    void* query = reinterpret_cast<void*>(&CameraObstructionQuery);
    // The two pointers carry no names in this test, so the order of writing, point and then query,
    // is what the reads below rely on.
    SerializerTransferPointer(out, point);
    SerializerTransferPointer(out, query);
    ASSERT_TRUE(out.Close());
  }
  Readable_c in(FileOpenPath(path.c_str()), 0x10000);
  ASSERT_TRUE(in.Open());
  SerializerTransferRegistry(in, true);
  // Reading goes through the camera controllers' own transfer function, with a class tag for each
  // kind of query, so the test covers the binding a stored controller would use.
  void* point = CamCtlTransferBound(in, nullptr, &kSerializerClassOf<CamCtlPositionQueryTag_t>);
  void* query = CamCtlTransferBound(in, nullptr, &kSerializerClassOf<CamCtlObstructionQueryTag_t>);
  EXPECT_FALSE(in.HasError());
  EXPECT_EQ(point, reinterpret_cast<void*>(&ObjectCameraTargetPoint));
  EXPECT_EQ(query, reinterpret_cast<void*>(&CameraObstructionQuery));
  SerializerReset();
  SerializerRegisteredFree();
}

}  // namespace
