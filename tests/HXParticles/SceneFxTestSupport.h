// SceneFxTestSupport.h -- the effects over the mesh fixture: the scene classes they use, the
// particle module, the effects' start and a current level world.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "HXParticles/ModuleParticles.h"
#include "HXParticles/SceneFx.h"
#include "HXParticles/SceneFxClasses.h"
#include "HXParticles/SceneParticleSystem.h"
#include "HXWorld/TesselWorld.h"
#include "core/ConsoleCommand.h"
#include "platform/crt/CrtRandom.h"
#include "scene/SceneLight.h"
#include "scene/SceneMeshObject.h"
#include "tests/scene/MeshFixture.h"
#include "tools/WorldFixtures.h"

namespace fxtest {

class SceneFxTest : public test::MeshMediaTest {
 protected:
  SceneFxTest() : MeshMediaTest("scenefx") {}

  void SetUp() override {
    test::MeshMediaTest::SetUp();
    ASSERT_TRUE(GetModuleParticles()->Init());
    WorldFixtureRegisterClasses();
    new SceneObjectClass_ParticleSystem_c("particles", 20, &g_SceneObjectClasses);
    new hxObjectClass_SceneFxTemplate_c(21, &g_SceneObjectClasses);
    new hxObjectClass_SceneFxMesh_c(22, &g_SceneObjectClasses);
    new SceneObjectClass_Mesh_c("mesh", 23, &g_SceneObjectClasses);
    SceneFxInit();
    MeshSource_t crate = test::Box("crate", 0.5f);
    crate.m_Attach = {{1, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, 1.0f}};
    WriteMesh("crate.msh", crate);
    m_pWorld = new TesselWorld_c(2, 2);
    SetCurrentTesselWorld(m_pWorld, false);
    crt::srand(1);
  }
  void TearDown() override {
    SetCurrentTesselWorld(nullptr, false);
    m_pWorld->Release();
    SceneFxShutdown();
    g_SceneObjectClasses.Clear();
    GetModuleParticles()->Shutdown();
    test::MeshMediaTest::TearDown();
  }

  // Runs description lines; every line must succeed.
  static void Describe(const std::string& script) {
    size_t start = 0;
    while (start < script.size()) {
      size_t end = script.find('\n', start);
      if (end == std::string::npos) end = script.size();
      const std::string line = script.substr(start, end - start);
      if (!line.empty()) {
        EXPECT_TRUE(ConsoleExecuteLine(line.c_str())) << line;
      }
      start = end + 1;
    }
  }
  // An animated mesh of the class "mesh" in the world, for effects to ride on; the caller holds
  // a reference besides the world's.
  SceneAnimMesh_c* Attacher(float x = 10, float y = 0, float z = 10) {
    SceneAnimMesh_c* mesh = SceneAnimMeshCreate("crate.msh", 0, g_SceneObjectClasses.GetClass("mesh"));
    EXPECT_NE(mesh, nullptr);
    D3DXMATRIX m;
    mesh->SetTransform(*D3DXMatrixTranslation(&m, x, y, z));
    mesh->AddRef();
    m_pWorld->AddObject(mesh);
    return mesh;
  }

  TesselWorld_c* m_pWorld = nullptr;
};

}  // namespace fxtest
