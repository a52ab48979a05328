// MeshObjectFixture.h -- the mesh media fixture with the mesh object classes registered, a few
// meshes written, and an animation whose bone count a test sets.
#pragma once
#include <gtest/gtest.h>

#include "scene/Animation.h"
#include "scene/ModuleScene.h"
#include "scene/SceneInstancedMesh.h"
#include "scene/SceneMeshLinks.h"
#include "scene/SceneMeshObject.h"
#include "scene/TesselMeshClasses.h"
#include "tests/scene/MeshFixture.h"

namespace test {

// An animation of a settable bone count that counts its destructions.
class CountingAnimation_c : public Animation_c {
 public:
  // The destroyed pointer may be null; when given, its target must outlive the object, because the
  // destructor adds one through it.
  CountingAnimation_c(int bones, int* destroyed) : m_iBones(bones), m_pDestroyed(destroyed) {}
  ~CountingAnimation_c() override {
    if (m_pDestroyed) ++*m_pDestroyed;
  }
  bool Advance(double seconds) override {
    m_dAdvanced += seconds;
    return true;
  }
  // The bone index is ignored and the transform is identity, so a pose taken from this animation
  // does not depend on time or frame.
  AnimTransform_t* GetTransform(AnimTransform_t* out, int) const override {
    return AnimTransformIdentity(out);
  }
  int GetFrameCount() const override { return 10; }
  int GetBoneCount() const override { return m_iBones; }
  const char* GetName() const override { return ""; }
  Animation_c* Clone() const override { return nullptr; }
  AnimationData_i* GetData() const override { return nullptr; }
  int GetKind() const override { return ANIM_KIND_PLAIN; }

  int m_iBones;
  int* m_pDestroyed;
  double m_dAdvanced = 0.0;
};

// The class registry and the mesh links are globals, so SetUp fills or resets them after the base
// fixture is ready, and TearDown empties them before the base goes down.
class MeshObjectTest : public MeshMediaTest {
 protected:
  void SetUp() override {
    MeshMediaTest::SetUp();
    SceneMeshClassMaskClear();
    // No handle is kept: the classes reach the registry through the pointer given to their
    // constructors, and TearDown clears it.
    new TesselObjectClass_Mesh_c(nullptr, 10, &g_SceneObjectClasses);
    new TesselObjectClass_StaticMesh_c(nullptr, 11, &g_SceneObjectClasses);
    new SceneObjectClass_InstancedMesh_c(12, &g_SceneObjectClasses);
    g_SceneMeshLinks = {};
    MeshSource_t crate = Box();
    // The values read bone, position, angles, scale: a point one unit up y, unturned and at unit
    // scale.
    crate.m_Attach = {{1, {0, 1, 0}, {0, 0, 0}, 1}};
    WriteMesh("crate.msh", crate);
    MeshSource_t figure = MeshFilesFigure("figure", "checker.tga");
    figure.m_Attach = {{3, {0, 0.2f, 0}, {0, 0, 0}, 1}};
    WriteMesh("figure.msh", figure);
    MeshSource_t bush = Box("bush", 0.25f);
    bush.m_uFlags = MESH_FLAG_WANTS_INSTANCING;
    WriteMesh("bush.msh", bush);
  }
  void TearDown() override {
    g_SceneMeshLinks = {};
    g_SceneObjectClasses.Clear();
    MeshMediaTest::TearDown();
  }
  static D3DXMATRIX Translation(float x, float y, float z) {
    D3DXMATRIX m;
    // D3DXMatrixTranslation returns the address of m, so the dereference copies the matrix out
    // before the local ends.
    return *D3DXMatrixTranslation(&m, x, y, z);
  }
};

}  // namespace test
