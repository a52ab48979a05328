// MeshGLTest.cpp -- meshes read from generated files and drawn on the OpenGL device (Mesa,
// off-screen), compared with small reference images: the skinned figure in its bind pose and posed
// by a packed animation, twelve copies of an instanced mesh in one draw, a mesh at half opacity,
// and a part whose variant is switched.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HXRender/FXGlobals.h"
#include "HXRender/rdraw.h"
#include "HXRender/rdrawqueue.h"
#include "HXRender/rmeshdraw.h"
#include "HXRender/rmode.h"
#include "HXRender/rmode_states.h"
#include "HXRender/rmode_texload.h"
#include "HXRender/rmode_textures.h"
#include "HXRender/rscreen.h"
#include "core/ConsoleCoreCommands.h"
#include "core/FileSystem.h"
#include "core/FileTable.h"
#include "platform/d3d9/D3D9Control.h"
#include "scene/Animation.h"
#include "scene/MeshInstance.h"
#include "scene/MeshModule.h"
#include "scene/PackedAnimation.h"
#include "tests/HXRender/RenderTestSupport.h"
#include "tests/TestSupport.h"
#include "tools/MeshFiles.h"
#include "tools/TextureMedia.h"

namespace {

constexpr int kEdge = 64;
// Rasterisation and interpolation may differ a little between GL drivers: 4 of 255 per channel.
constexpr int kTolerance = 4;

class MeshGL : public test::RenderNullTest {
 protected:
  void SetUp() override {
    test::RenderNullTest::SetUp();
    FileSystemClear();
    RenderTextureInfoClear();
    m_sMedia = test::ScratchDir() + "/meshgl";
    WriteTexture("stone.tga", TEXPATTERN_CHECKER, 0xFFD0D0D0u, 0xFF707070u);
    WriteTexture("red.tga", TEXPATTERN_SOLID, 0xFFE04030u, 0);
    WriteTexture("blue.tga", TEXPATTERN_SOLID, 0xFF3060E0u, 0);
    WriteTexture("green.tga", TEXPATTERN_SOLID, 0xFF40C050u, 0);
    ASSERT_TRUE(test::WriteFile(m_sMedia + "/meshparts.rpg", "@head,colparts\ndoor,indoor\n"));
    ASSERT_TRUE(FileAddSearchPath(m_sMedia.c_str(), false, false));
    WriteMeshes();
    D3D9SetBackend(D3D9_BACKEND_GL);
    RenderSetPresetMode({kEdge, kEdge, 1});
    ASSERT_TRUE(RenderInit()) << RenderGetErrorText();
    DrawInit();
    ScreenInit();
    ScreenBeginFrame();
    ConsoleRegisterCoreCommands();
    MeshModuleInit();
    AnimInitializeUnpacker();

    const float sun[4] = {0.3f, -0.5f, 1.0f, 0.0f};
    const float light[3] = {0.8f, 0.8f, 0.8f};
    const float ambient[3] = {0.3f, 0.3f, 0.3f};
    FXSetLight(sun, light, ambient, 0.0f);
  }
  void TearDown() override {
    MeshModuleShutdown();
    ScreenEndFrame();
    ScreenSetBuffers(0);
    ScreenShutdown();
    DrawShutdown();
    test::RenderNullTest::TearDown();
    MeshInstancePoolsShutdown();
    D3D9SetBackend(D3D9_BACKEND_NULL);
    FileSystemClear();
    RenderTextureInfoClear();
  }

  void WriteTexture(const char* name, TexturePattern_e pattern, uint32_t a, uint32_t b) {
    TextureMediaSpec_t spec;
    spec.pszName = name;
    spec.eType = D3DRTYPE_TEXTURE;
    spec.eFormat = D3DFMT_A8R8G8B8;
    spec.uWidth = spec.uHeight = 4;
    spec.uDepth = 1;
    spec.uLevels = 1;
    spec.ePattern = pattern;
    spec.uColourA = a;
    spec.uColourB = b;
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(TextureMediaBuild(spec, &bytes));
    ASSERT_TRUE(test::WriteFile(m_sMedia + "/" + name, std::string(bytes.begin(), bytes.end())));
  }

  // The meshes are written after the textures are in the file table, so their materials name them.
  void WriteMeshes() {
    ASSERT_TRUE(FileAddSearchPath(m_sMedia.c_str(), false, false));
    Write("figure.msh", MeshFilesFigure("figure", "stone.tga"));
    MeshSource_t bush =
        MeshFilesBox(D3DXVECTOR3(0, 0.3f, 0), D3DXVECTOR3(0.3f, 0.3f, 0.3f), "bush", "green.tga");
    bush.m_uFlags = MESH_FLAG_WANTS_INSTANCING;
    Write("bush.msh", bush);
    Write("crate.msh", MeshFilesBox(D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(0.6f, 0.6f, 0.6f), "crate", "red.tga"));
    Write("wall.msh", MeshFilesBox(D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(1.2f, 1.2f, 0.1f), "wall", "blue.tga"));
    MeshSource_t house =
        MeshFilesBox(D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(1.2f, 1.0f, 0.5f), "wall", "stone.tga");
    MeshFilesAppend(&house, MeshFilesBox(D3DXVECTOR3(0, -0.3f, -0.55f), D3DXVECTOR3(0.35f, 0.7f, 0.05f),
                                         "door_a", "red.tga"));
    MeshFilesAppend(&house, MeshFilesBox(D3DXVECTOR3(0, -0.3f, -0.55f), D3DXVECTOR3(0.35f, 0.7f, 0.05f),
                                         "door_b", "blue.tga"));
    Write("house.msh", house);
    AnimationFigure_t figure;
    AnimationFilesMakeFigure(&figure);
    const AnimSkinSource_t skin = figure.Skin();
    AnimInitializeUnpacker();
    AnimationData_i* walk = AnimationFilesMakePacked(AnimationFilesFigureWalk(40), AnimKey56_t::kType, &skin);
    ASSERT_TRUE(AnimationFilesWrite(m_sMedia + "/walk.bca", 0x00020002, walk));
    walk->Release();
    ASSERT_TRUE(FileRegister((m_sMedia + "/walk.bca").c_str()));
  }
  void Write(const char* name, const MeshSource_t& source) {
    const std::string path = m_sMedia + "/" + name;
    ASSERT_TRUE(MeshFilesWrite(path, kMeshFileVersion, source)) << name;
    ASSERT_TRUE(FileRegister(path.c_str()));
  }

  // An orthographic view of the square of the size around (x, y), looking along +z.
  static void View(float x, float y, float size) {
    D3DXMATRIX view, projection, viewProjection;
    D3DXMatrixTranslation(&view, -x, -y, 5.0f);
    D3DXMatrixOrthoLH(&projection, size, size, 0.0f, 10.0f);
    D3DXMatrixMultiply(&viewProjection, &view, &projection);
    FXSetViewProjMatrix(viewProjection);
    FXSetCameraPosition(x, y, -5.0f);
  }
  static void Draw(std::initializer_list<MeshInstance_c*> instances) {
    ScreenSetTarget(SCREEN_DISPLAY_BUFFER);
    RenderClear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF202020u, 1.0f, 0);
    DrawQueueBegin(false);
    for (MeshInstance_c* instance : instances) DrawQueueAddMeshInstance(instance, 0, 0);
    MeshDrawBegin();
    DrawQueueFlushFirstList();
    MeshDrawEnd();
    MeshDrawBegin();
    DrawQueueFlushOtherLists(false);
    MeshDrawEnd();
    DrawQueueClear();
  }
  static void ExpectReference(const char* name) {
    std::vector<uint32_t> pixels = test::ReadRenderTarget(RenderDefaultColorBufferObject());
    ASSERT_EQ(pixels.size(), static_cast<size_t>(kEdge * kEdge));
    std::string message;
    EXPECT_TRUE(test::MatchReference(std::string("scene/reference/") + name, pixels, kEdge, kEdge, kTolerance,
                                     &message))
        << message;
  }
  static int Draws() { return D3D9GetRecording(g_pD3DDevice).Count(D3D9CALL_DrawIndexedPrimitive); }

  std::string m_sMedia;
};

TEST_F(MeshGL, SkinnedFigureInBindPoseAndPosed) {
  MeshInstance_c* figure = MeshInstanceCreate("figure.msh", 0);
  ASSERT_NE(figure, nullptr);
  View(0.0f, 1.1f, 2.6f);
  figure->UpdatePalette(nullptr);
  Draw({figure});
  ExpectReference("mesh_figure_bind.ppm");

  Animation_c* walk = AnimationCreate("walk.bca");
  ASSERT_NE(walk, nullptr);
  walk->SetFrame(12.0f);
  walk->Advance(0.0);
  figure->UpdatePalette(walk);
  Draw({figure});
  ExpectReference("mesh_figure_walk.ppm");
  walk->Destroy();
  figure->Release();
}

TEST_F(MeshGL, TwelveInstancedCopiesInOneDraw) {
  MeshInstance_c* bushes = MeshInstanceCreate("bush.msh", MESH_INSTANCE_INSTANCED);
  ASSERT_NE(bushes, nullptr);
  for (int i = 0; i < MESH_MAX_COPIES; ++i) {
    D3DXMATRIX at;
    D3DXMatrixTranslation(&at, -1.5f + (i % 4), -1.0f + (i / 4), 0.0f);
    bushes->SetBoneMatrix(i, at);
  }
  View(0.0f, 0.1f, 4.6f);
  const int before = Draws();
  Draw({bushes});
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
  D3DXMatrixTranslation(&before, -0.3f, -0.3f, -1.0f);
  wall->SetTransform(&behind);
  crate->SetTransform(&before);
  crate->SetAlpha(0.5f);
  View(0.0f, 0.0f, 3.0f);
  Draw({wall, crate});
  ExpectReference("mesh_half_opacity.ppm");
  wall->Release();
  crate->Release();
}

TEST_F(MeshGL, PartVariantSwitched) {
  MeshInstance_c* house = MeshInstanceCreate("house.msh", 0);
  ASSERT_NE(house, nullptr);
  View(0.0f, 0.0f, 3.0f);
  Draw({house});
  ExpectReference("mesh_variant_a.ppm");
  house->SetPartVariant(1, 1);
  Draw({house});
  ExpectReference("mesh_variant_b.ppm");
  house->Release();
}

}  // namespace
