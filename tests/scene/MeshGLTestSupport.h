// MeshGLTestSupport.h -- meshes on the OpenGL device (Mesa, off-screen) over a scratch media
// folder, for the tests that draw them and compare the picture with a small reference image.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HXRender/FXGlobals.h"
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
#include "scene/MeshInstance.h"
#include "scene/MeshModule.h"
#include "scene/PackedAnimationKeys.h"
#include "tests/HXRender/RenderTestSupport.h"
#include "tests/TestSupport.h"
#include "tools/AnimationFiles.h"
#include "tools/MeshFiles.h"

namespace test {

// Draws what queue() puts into the draw queue (its first list, then the others) into the display
// buffer, cleared to dark grey.
template <typename Queue_t>
inline void DrawQueued(Queue_t queue) {
  ScreenSetTarget(SCREEN_DISPLAY_BUFFER);
  RenderClear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF202020u, 1.0f, 0);
  DrawQueueBegin(false);
  queue();
  MeshDrawBegin();
  DrawQueueFlushFirstList();
  MeshDrawEnd();
  MeshDrawBegin();
  DrawQueueFlushOtherLists(false);
  MeshDrawEnd();
  DrawQueueClear();
}

// Draws the mesh instances as DrawQueued does.
inline void DrawMeshInstances(const std::vector<MeshInstance_c*>& instances) {
  DrawQueued([&instances] {
    for (MeshInstance_c* instance : instances) DrawQueueAddMeshInstance(instance, 0, 0);
  });
}

// SetUp empties the file table and the texture list, lets FillMedia write the test's files into
// the scratch folder `folder` (each entered in the file table as it is written, so a mesh written
// after its textures names them), starts the OpenGL device in a square of the edge
// (RenderGLDrawTest), the core console commands, the mesh module and the animation unpacker, and
// lights the scene with a sun from the upper left. TearDown stops them and empties the tables.
class MeshGLTest : public RenderGLDrawTest {
 protected:
  explicit MeshGLTest(const char* folder, int edge = 64) : RenderGLDrawTest(edge), m_pszFolder(folder) {}

  void SetUp() override {
    FileSystemClear();
    RenderTextureInfoClear();
    m_sMedia = ScratchDir() + "/" + m_pszFolder;
    AnimInitializeUnpacker();
    ASSERT_NO_FATAL_FAILURE(FillMedia());
    RenderGLDrawTest::SetUp();
    ConsoleRegisterCoreCommands();
    MeshModuleInit();
    const float sun[4] = {0.3f, -0.5f, 1.0f, 0.0f};
    const float light[3] = {0.8f, 0.8f, 0.8f};
    const float ambient[3] = {0.3f, 0.3f, 0.3f};
    FXSetLight(sun, light, ambient, 0.0f);
  }
  void TearDown() override {
    MeshModuleShutdown();
    RenderGLDrawTest::TearDown();
    MeshInstancePoolsShutdown();
    FileSystemClear();
    RenderTextureInfoClear();
  }

  virtual void FillMedia() {}

  // A 4 x 4 picture (see WritePicture).
  void WriteTexture(const char* name, TexturePattern_e pattern, uint32_t colourA, uint32_t colourB) {
    const std::string path = m_sMedia + "/" + name;
    ASSERT_NO_FATAL_FAILURE(WritePicture(path, pattern, colourA, colourB));
    ASSERT_TRUE(FileRegister(path.c_str())) << name;
  }
  void WriteMesh(const char* name, const MeshSource_t& source) {
    const std::string path = m_sMedia + "/" + name;
    ASSERT_TRUE(MeshFilesWrite(path, kMeshFileVersion, source)) << name;
    ASSERT_TRUE(FileRegister(path.c_str())) << name;
  }
  // The generated figure's walk of 40 frames as a packed animation (".bca", version 2.2).
  void WriteFigureWalk(const char* name) {
    AnimationFigure_t figure;
    AnimationFilesMakeFigure(&figure);
    const AnimSkinSource_t skin = figure.Skin();
    AnimationData_i* walk = AnimationFilesMakePacked(AnimationFilesFigureWalk(40), AnimKey56_t::kType, &skin);
    const std::string path = m_sMedia + "/" + name;
    const bool written = AnimationFilesWrite(path, 0x00020002, walk);
    walk->Release();
    ASSERT_TRUE(written) << name;
    ASSERT_TRUE(FileRegister(path.c_str())) << name;
  }

  // An orthographic view of the square of the size around (x, y), looking along +z.
  static void ViewAlongZ(float x, float y, float size) {
    D3DXMATRIX view, projection, viewProjection;
    D3DXMatrixTranslation(&view, -x, -y, 5.0f);
    D3DXMatrixOrthoLH(&projection, size, size, 0.0f, 10.0f);
    D3DXMatrixMultiply(&viewProjection, &view, &projection);
    FXSetViewProjMatrix(viewProjection);
    FXSetCameraPosition(x, y, -5.0f);
  }

  // The display buffer against the reference image (tolerance 4 of 255 per channel).
  testing::AssertionResult DisplayMatches(const std::string& reference) const {
    return MatchesReferenceImage(reference, ReadRenderTarget(RenderDefaultColorBufferObject()), m_iEdge);
  }

  std::string m_sMedia;

 private:
  const char* m_pszFolder;
};

}  // namespace test
