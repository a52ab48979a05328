// ObjectGLFixture.h -- the world objects on the OpenGL device (Mesa, off-screen): a small world
// with the game's object classes, solid-coloured textures, and the classes' main-pass drawing read
// back against small reference images.
#pragma once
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
#include "HXWorld/TesselLandObject.h"
#include "HXWorld/TesselWorld.h"
#include "core/ConsoleCoreCommands.h"
#include "core/FileSystem.h"
#include "core/FileTable.h"
#include "characters/KeyBindings.h"
#include "characters/ObjectIdTables.h"
#include "net/GameNetWorldObjectMessages.h"
#include "net/ModuleGameNet.h"
#include "net/handlers/ClientMessageHandlers.h"
#include "objects/hxContainer.h"
#include "objects/hxItem.h"
#include "objects/hxObjectClasses.h"
#include "platform/d3d9/D3D9Control.h"
#include "scene/CameraInputLinks.h"
#include "scene/MeshInstance.h"
#include "scene/MeshModule.h"
#include "scene/ModuleScene.h"
#include "scene/SceneObjectClass.h"
#include "scene/TesselMeshClasses.h"
#include "tests/HXRender/RenderTestSupport.h"
#include "tests/net/handlers/ClientDispatchSupport.h"
#include "tests/scene/MeshGLTestSupport.h"
#include "tests/TestSupport.h"
#include "tools/MeshFiles.h"
#include "tools/TextureMedia.h"

namespace test::objects {
constexpr int kEdge = 64;
// Rasterisation may differ a little between GL drivers: 4 of 255 per channel.
constexpr int kTolerance = 4;
// The scene's main drawing pass.
constexpr int kMainPass = 2;

class ObjectGLTest : public test::RenderNullTest {
 protected:
  void SetUp() override {
    test::RenderNullTest::SetUp();
    FileSystemClear();
    RenderTextureInfoClear();
    m_sMedia = test::ScratchDir() + "/containergl";
    WriteTexture("red.tga", 0xFFE04030u);
    WriteTexture("blue.tga", 0xFF3060E0u);
    WriteTexture("green.tga", 0xFF40C050u);
    ASSERT_TRUE(FileAddSearchPath(m_sMedia.c_str(), false, false));
    Write("barrel.msh",
          MeshFilesBox(D3DXVECTOR3(0, 0.5f, 0), D3DXVECTOR3(0.5f, 0.5f, 0.5f), "barrel", "red.tga"));
    Write("barrel_broken.msh",
          MeshFilesBox(D3DXVECTOR3(0, 0.05f, 0), D3DXVECTOR3(0.9f, 0.05f, 0.6f), "broken", "blue.tga"));
    Write("purse.msh",
          MeshFilesBox(D3DXVECTOR3(0, 0.15f, 0), D3DXVECTOR3(0.2f, 0.15f, 0.2f), "purse", "green.tga"));
    // A lever: a thin post on a low foot.
    MeshSource_t lever =
        MeshFilesBox(D3DXVECTOR3(0, 0.1f, 0), D3DXVECTOR3(0.4f, 0.1f, 0.3f), "foot", "red.tga");
    MeshFilesAppend(&lever, MeshFilesBox(D3DXVECTOR3(0.1f, 0.7f, 0), D3DXVECTOR3(0.08f, 0.5f, 0.08f), "post",
                                         "green.tga"));
    Write("lever.msh", lever);
    // A sign: a board on a post.
    MeshSource_t sign =
        MeshFilesBox(D3DXVECTOR3(0, 0.5f, 0), D3DXVECTOR3(0.06f, 0.5f, 0.06f), "signpost", "red.tga");
    MeshFilesAppend(&sign, MeshFilesBox(D3DXVECTOR3(0.2f, 1.05f, 0), D3DXVECTOR3(0.5f, 0.15f, 0.04f), "board",
                                        "green.tga"));
    Write("sign.msh", sign);
    D3D9SetBackend(D3D9_BACKEND_GL);
    RenderSetPresetMode({kEdge, kEdge, 1});
    ASSERT_TRUE(RenderInit()) << RenderGetErrorText();
    DrawInit();
    ScreenInit();
    ScreenBeginFrame();
    ConsoleRegisterCoreCommands();
    MeshModuleInit();
    const float sun[4] = {0.3f, -0.5f, 1.0f, 0.0f};
    const float light[3] = {0.8f, 0.8f, 0.8f};
    const float ambient[3] = {0.3f, 0.3f, 0.3f};
    FXSetLight(sun, light, ambient, 0.0f);

    // The world's classes this test needs, then the game's, which draw the objects.
    ObjectClassRegistrator_c* r = &g_SceneObjectClasses;
    SceneMeshClassMaskClear();
    new TesselObjectClass_LandObject_c(r->NextIndex(), r);
    new TesselObjectClass_Mesh_c(nullptr, r->NextIndex(), r);
    new TesselObjectClass_StaticMesh_c(nullptr, r->NextIndex(), r);
    new SceneSpotlitClass_c("building", r->NextIndex(), r);
    new SceneSpotlitClass_c("actor", r->NextIndex(), r);
    RegisterGameObjectClasses();
    m_pWorld = new TesselWorld_c(2, 2);
    SetCurrentTesselWorld(m_pWorld, false);
    m_pWorld->Release();
    ASSERT_TRUE(GetModuleGameNet()->Init());
    ClientRegisterMessageHandlers();
    ResetObjectIdTables();
  }
  void TearDown() override {
    g_CameraInputLinks.m_pfnGameActionIsDown = m_pfnSavedActionIsDown;
    s_bHighlightHeld = false;
    ResetObjectIdTables();
    GetModuleGameNet()->Shutdown();
    SetCurrentTesselWorld(nullptr, false);
    g_SceneObjectClasses.Clear();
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

  void WriteTexture(const char* name, uint32_t colour) {
    TextureMediaSpec_t picture;
    picture.pszName = name;
    picture.eType = D3DRTYPE_TEXTURE;
    picture.eFormat = D3DFMT_A8R8G8B8;
    picture.uWidth = picture.uHeight = 4;
    picture.uDepth = 1;
    picture.uLevels = 1;
    picture.ePattern = TEXPATTERN_SOLID;
    picture.uColourA = colour;
    picture.uColourB = 0;
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(TextureMediaBuild(picture, &bytes));
    ASSERT_TRUE(test::WriteFile(m_sMedia + "/" + name, std::string(bytes.begin(), bytes.end())));
  }
  void Write(const char* name, const MeshSource_t& source) {
    const std::string path = m_sMedia + "/" + name;
    ASSERT_TRUE(MeshFilesWrite(path, kMeshFileVersion, source)) << name;
    ASSERT_TRUE(FileRegister(path.c_str()));
  }

  // The objects drawn by their classes in the main pass (which leave hidden ones out), from the
  // front and a little above.
  void Draw(std::initializer_list<SceneObject_c*> objects, bool withHighlights = false) {
    // Around the barrel's middle, seen a little from above, then 5 units back along +z.
    D3DXMATRIX view, turn, back, projection, viewProjection;
    D3DXMatrixTranslation(&view, -8.0f, -1.4f, -8.0f);
    D3DXMatrixRotationX(&turn, -0.45f);
    D3DXMatrixTranslation(&back, 0.0f, 0.0f, 5.0f);
    D3DXMatrixMultiply(&view, &view, &turn);
    D3DXMatrixMultiply(&view, &view, &back);
    D3DXMatrixOrthoLH(&projection, 2.6f, 2.6f, 0.0f, 10.0f);
    D3DXMatrixMultiply(&viewProjection, &view, &projection);
    FXSetViewProjMatrix(viewProjection);
    FXSetCameraPosition(8.0f, 3.1f, 3.3f);
    // The world draws the highlights into its glow buffer; here they go over the picture, flat
    // where the objects' depth is.
    // As the world does: the opaque scene, then the passes after it (the items'), the blended
    // lists last.
    test::DrawQueued([&objects, withHighlights] {
      for (SceneObject_c* object : objects) object->GetClass()->DrawArray(kMainPass, nullptr, &object, 1);
      MeshDrawBegin();
      DrawQueueFlushFirstList();
      MeshDrawEnd();
      DrawQueueClearFirstList();
      ItemPassDrawOpaque();
      ItemPassDrawTranslucent();
      if (withHighlights) {
        MeshDrawBegin();
        DrawQueueFlushGlowList();
        MeshDrawEnd();
      }
    });
  }
  static void ExpectReference(const char* name) {
    EXPECT_TRUE(test::MatchesReferenceImage(std::string("objects/reference/") + name,
                                            test::ReadRenderTarget(RenderDefaultColorBufferObject()), kEdge,
                                            kTolerance));
  }

  // Holds or lets go the "highlight" key (the key bindings' hook answers for it alone).
  void HoldHighlight(bool held) {
    s_bHighlightHeld = held;
    g_CameraInputLinks.m_pfnGameActionIsDown = [](int32_t action) {
      return action == GA_HIGHLIGHT && s_bHighlightHeld;
    };
  }
  // An object of the mesh at the point, turned by the angle about the vertical, in the world.
  template <typename T>
  T* Place(T* object, float x, float y, float z, float yaw) {
    D3DXMATRIX place;
    D3DXMatrixRotationY(&place, yaw);
    place._41 = x;
    place._42 = y;
    place._43 = z;
    object->SetTransform(place);
    m_pWorld->AddObject(object);
    return object;
  }

  std::string m_sMedia;
  TesselWorld_c* m_pWorld = nullptr;
  bool (*m_pfnSavedActionIsDown)(int32_t) = g_CameraInputLinks.m_pfnGameActionIsDown;
  static inline bool s_bHighlightHeld = false;
};

}  // namespace test::objects
