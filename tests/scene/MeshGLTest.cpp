// MeshGLTest.cpp -- meshes read from generated files and drawn on the OpenGL device (Mesa,
// off-screen), compared with small reference images: the skinned figure in its bind pose and posed
// by a packed animation, twelve copies of an instanced mesh in one draw, a mesh at half opacity,
// and a part whose variant is switched.
#include <gtest/gtest.h>

#include "HXRender/rdrawqueue.h"
#include "HXRender/rmeshdraw.h"
#include "HXRender/rscreen.h"
#include "platform/d3d9/D3D9Control.h"
#include "scene/Animation.h"
#include "scene/MeshInstance.h"
#include "tests/scene/MeshGLTestSupport.h"
#include "tools/MeshFiles.h"

namespace {

// Draws generated meshes on the OpenGL device and compares the display buffer with stored
// reference pictures. The base SetUp calls FillMedia before it starts the device and the mesh
// module, so the files are registered before either needs them. A test then creates its instances,
// sets an orthographic view, draws through the draw queue, compares, and releases the instances
// itself before TearDown shuts the module down.
class MeshGL : public test::MeshGLTest {
 protected:
  MeshGL() : MeshGLTest("meshgl") {}

  void FillMedia() override {
    WriteTexture("stone.tga", TEXPATTERN_CHECKER, 0xFFD0D0D0u, 0xFF707070u);
    WriteTexture("red.tga", TEXPATTERN_SOLID, 0xFFE04030u, 0);
    WriteTexture("blue.tga", TEXPATTERN_SOLID, 0xFF3060E0u, 0);
    WriteTexture("green.tga", TEXPATTERN_SOLID, 0xFF40C050u, 0);
    // The second line makes "door" part 1, so the materials door_a and door_b below become its
    // variants 0 and 1. The table has to be in the folder before MeshModuleInit runs.
    ASSERT_TRUE(test::WriteFile(m_sMedia + "/meshparts.rpg", "@head,colparts\ndoor,indoor\n"));
    ASSERT_TRUE(FileRegister((m_sMedia + "/meshparts.rpg").c_str()));
    WriteMesh("figure.msh", MeshFilesFigure("figure", "stone.tga"));
    MeshSource_t bush =
        MeshFilesBox(D3DXVECTOR3(0, 0.3f, 0), D3DXVECTOR3(0.3f, 0.3f, 0.3f), "bush", "green.tga");
    bush.m_uFlags = MESH_FLAG_WANTS_INSTANCING;
    WriteMesh("bush.msh", bush);
    WriteMesh("crate.msh",
              MeshFilesBox(D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(0.6f, 0.6f, 0.6f), "crate", "red.tga"));
    WriteMesh("wall.msh",
              MeshFilesBox(D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(1.2f, 1.2f, 0.1f), "wall", "blue.tga"));
    MeshSource_t house =
        MeshFilesBox(D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(1.2f, 1.0f, 0.5f), "wall", "stone.tga");
    // Both doors fill the same box, z -0.6 to -0.5, just in front of the wall's face at z -0.5, so
    // the colour in the picture tells which variant is selected.
    MeshFilesAppend(&house, MeshFilesBox(D3DXVECTOR3(0, -0.3f, -0.55f), D3DXVECTOR3(0.35f, 0.7f, 0.05f),
                                         "door_a", "red.tga"));
    MeshFilesAppend(&house, MeshFilesBox(D3DXVECTOR3(0, -0.3f, -0.55f), D3DXVECTOR3(0.35f, 0.7f, 0.05f),
                                         "door_b", "blue.tga"));
    WriteMesh("house.msh", house);
    WriteFigureWalk("walk.bca");
  }

  void ExpectReference(const char* name) const {
    EXPECT_TRUE(DisplayMatches(std::string("scene/reference/") + name));
  }
  // The count runs over the whole recording, so a test takes the difference of two readings.
  static int Draws() { return D3D9GetRecording(g_pD3DDevice).Count(D3D9CALL_DrawIndexedPrimitive); }
};

TEST_F(MeshGL, SkinnedFigureInBindPoseAndPosed) {
  MeshInstance_c* figure = MeshInstanceCreate("figure.msh", 0);
  ASSERT_NE(figure, nullptr);
  ViewAlongZ(0.0f, 1.1f, 2.6f);
  figure->UpdatePalette(nullptr);
  test::DrawMeshInstances({figure});
  ExpectReference("mesh_figure_bind.ppm");

  Animation_c* walk = AnimationCreate("walk.bca");
  ASSERT_NE(walk, nullptr);
  walk->SetFrame(12.0f);
  walk->Advance(0.0);
  figure->UpdatePalette(walk);
  test::DrawMeshInstances({figure});
  ExpectReference("mesh_figure_walk.ppm");
  // After UpdatePalette(walk) the figure's local bounds refer to the animation's own box, so the
  // animation has to outlive the draw.
  walk->Destroy();
  figure->Release();
}

TEST_F(MeshGL, TwelveInstancedCopiesInOneDraw) {
  MeshInstance_c* bushes = MeshInstanceCreate("bush.msh", MESH_INSTANCE_INSTANCED);
  ASSERT_NE(bushes, nullptr);
  for (int i = 0; i < MESH_MAX_COPIES; ++i) {
    D3DXMATRIX at;
    // Integer division puts the copies in 4 columns and 3 rows one unit apart: copy 7 stands in
    // column 3, row 1, at (1.5, 0).
    D3DXMatrixTranslation(&at, -1.5f + (i % 4), -1.0f + (i / 4), 0.0f);
    bushes->SetBoneMatrix(i, at);
  }
  ViewAlongZ(0.0f, 0.1f, 4.6f);
  const int before = Draws();
  test::DrawMeshInstances({bushes});
  EXPECT_EQ(Draws() - before, 1) << "one draw for all copies";
  ExpectReference("mesh_instanced.ppm");
  bushes->Release();
}

TEST_F(MeshGL, MeshAtHalfOpacityOverAnother) {
  MeshInstance_c* wall = MeshInstanceCreate("wall.msh", 0);
  MeshInstance_c* crate = MeshInstanceCreate("crate.msh", 0);
  ASSERT_TRUE(wall && crate);
  D3DXMATRIX behind, before;
  D3DXMatrixTranslation(&behind, 0.4f, 0.4f, 1.0f);
  // The view looks along +z, so z -1 is nearer than z 1. The crate covers -0.9 to 0.3 in x and y
  // and the wall -0.8 to 1.6, so the wall shows through where the two overlap.
  D3DXMatrixTranslation(&before, -0.3f, -0.3f, -1.0f);
  wall->SetTransform(&behind);
  crate->SetTransform(&before);
  crate->SetAlpha(0.5f);
  ViewAlongZ(0.0f, 0.0f, 3.0f);
  test::DrawMeshInstances({wall, crate});
  ExpectReference("mesh_half_opacity.ppm");
  wall->Release();
  crate->Release();
}

TEST_F(MeshGL, PartVariantSwitched) {
  MeshInstance_c* house = MeshInstanceCreate("house.msh", 0);
  ASSERT_NE(house, nullptr);
  ViewAlongZ(0.0f, 0.0f, 3.0f);
  test::DrawMeshInstances({house});
  ExpectReference("mesh_variant_a.ppm");
  house->SetPartVariant(1, 1);
  test::DrawMeshInstances({house});
  ExpectReference("mesh_variant_b.ppm");
  house->Release();
}

}  // namespace
