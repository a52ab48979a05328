// FrameWidgetGLTest.cpp -- widgets drawn by the engine pass on the OpenGL device (Mesa,
// off-screen), compared with small reference images: pictures (a 30 % bar, a quarter turn with
// fit, tiles cut at the rectangle, a filled rectangle), a hovered button, a checked box and a
// slider, a list with hover, selection and type-ahead over a password field, meshes in the fitted
// orthographic and the perspective layouts, and a particle effect fitted to its rectangle.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HXParticles/ModuleParticles.h"
#include "HXRender/rdraw.h"
#include "HXRender/rmode_buffers.h"
#include "HXRender/rmode_states.h"
#include "HXRender/rmode_textures.h"
#include "core/ConsoleCoreCommands.h"
#include "core/FileSystem.h"
#include "core/FileTable.h"
#include "core/SinCosTable.h"
#include "input/ModuleInput.h"
#include "platform/crt/CrtRandom.h"
#include "scene/MeshInstance.h"
#include "scene/MeshModule.h"
#include "scene/PackedAnimation.h"
#include "tests/HXRender/RenderTestSupport.h"
#include "tests/TestSupport.h"
#include "tests/ui/FrameTestSupport.h"
#include "tools/FontMedia.h"
#include "tools/MeshFiles.h"
#include "tools/ParticleFiles.h"
#include "tools/TextureMedia.h"
#include "ui/Frame.h"
#include "ui/FrameEngine.h"
#include "ui/FrameWidgets.h"
#include "ui/ModuleFont.h"

namespace {
constexpr int kEdge = 64;
// Pixel-aligned quads and point-sampled glyphs: only the rounding of blends may differ; rotated
// edges may land on either side of a pixel centre.
constexpr int kTolerance = 2;

class FrameWidgetGL : public test::RenderGLDrawTest {
 protected:
  void SetUp() override {
    test::RenderGLDrawTest::SetUp();
    std::string media = test::ScratchDir() + "/widgetgl";
    ASSERT_TRUE(test::WriteFile(media + "/readme.txt", ""));
    const struct {
      const char* name;
      TexturePattern_e pattern;
      uint32_t a, b;
    } pictures[] = {{"grad.dds", TEXPATTERN_GRADIENT, 0xFFFF2020u, 0xFF2020FFu},
                    {"check.dds", TEXPATTERN_CHECKER, 0xFFFFFFFFu, 0xFF208020u},
                    {"dark.dds", TEXPATTERN_SOLID, 0xFF404040u, 0},
                    {"light.dds", TEXPATTERN_SOLID, 0xFFE0E0E0u, 0}};
    for (const auto& p : pictures) {
      TextureMediaSpec_t spec;
      spec.pszName = p.name;
      spec.uWidth = spec.uHeight = 8;
      spec.ePattern = p.pattern;
      spec.uColourA = p.a;
      spec.uColourB = p.b;
      std::vector<uint8_t> bytes;
      ASSERT_TRUE(TextureMediaBuild(spec, &bytes));
      ASSERT_TRUE(test::WriteFile(media + "/" + p.name, std::string(bytes.begin(), bytes.end())));
    }
    // A block font made for this 64 x 64 screen: 4 pixels a character, 6 a line.
    ASSERT_TRUE(FontMediaWrite(FontMediaBlockSpec(kEdge), media));
    FileSystemClear();
    ASSERT_TRUE(FileAddSearchPath(media.c_str(), true, false));
    m_sMedia = media;
    ASSERT_TRUE(GetModuleFont()->Init());
    FramesSetScreenSize(kEdge, kEdge);
    FramesInitProjection();
    g_pMouse = &m_Mouse;
    g_pKeyboard = &m_Keyboard;
    m_pFrame = Frame_c::CreateEmpty(true);
    m_pFrame->Show(true, true);
  }
  void TearDown() override {
    while (FrameListNode_t* head = FramesGetListHead()) delete head->m_pFrame;
    g_pMouse = nullptr;
    g_pKeyboard = nullptr;
    GetModuleFont()->Shutdown();
    FileSystemClear();
    test::RenderGLDrawTest::TearDown();
  }
  template <typename T>
  T* Add(T* object, float x, float y, float w, float h, const char* name = "w") {
    object->SetName(name);
    object->SetPositionDirect(x / kEdge, y / kEdge);
    object->SetSize(w / kEdge, h / kEdge);
    object->m_uFlags |= FRAME_NO_SNAP;
    m_pFrame->AddObject(object, true);
    return object;
  }
  // Passes with the mouse at the pixel, then the picture of the last.
  std::vector<uint32_t> Draw(int x, int y, int passes = 2) {
    for (int i = 0; i < passes; ++i) {
      RenderSetRenderTarget(RenderDefaultColorBufferObject(), RenderDefaultZBufferObject());
      RenderClear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
      m_Mouse.At(x, y);
      FramesUpdate(0.5);
      m_Keyboard.Clear();
    }
    return test::ReadRenderTarget(RenderDefaultColorBufferObject());
  }
  void Expect(const char* reference, const std::vector<uint32_t>& pixels) {
    ASSERT_EQ(pixels.size(), size_t(kEdge * kEdge));
    std::string message;
    EXPECT_TRUE(test::MatchReference(reference, pixels, kEdge, kEdge, kTolerance, &message)) << message;
  }

  std::string m_sMedia;
  Frame_c* m_pFrame = nullptr;
  test::FrameTestMouse m_Mouse;
  test::FrameTestKeyboard m_Keyboard;
};

TEST_F(FrameWidgetGL, RangesRotationTilesAndAFilledRectangle) {
  auto* bar = Add(new FramePicture_c(), 4, 4, 56, 8);
  bar->SetTextureName("grad.dds");
  bar->SetVisibleRange(0.0f, 0.3f);
  auto* turned = Add(new FramePicture_c(), 4, 16, 24, 12);
  turned->SetTextureName("grad.dds");
  turned->SetAngle(1.5707964f);
  auto* tiled = Add(new FrameTiledPicture_c(), 32, 16, 28, 28);
  tiled->SetTextureName("check.dds");
  tiled->m_fTileScaleX = tiled->m_fTileScaleY = 8.0f / kEdge;
  tiled->m_fTileOffsetX = -4.0f / kEdge;
  auto* rect = Add(new FrameFilledRect_c(), 4, 48, 56, 12);
  rect->SetColor(0xC0E0A020u);
  Expect("ui/reference/widget_pictures.ppm", Draw(0, 0));
}

TEST_F(FrameWidgetGL, AHoveredButtonACheckedBoxAndASlider) {
  auto* button = Add(new FrameButton_c(), 4, 4, 56, 12, "btn");
  button->SetTextureName("light.dds");
  button->GetOverPicture()->SetTextureName("dark.dds");
  button->m_fActivationTime = 0.5f;
  button->ApplyProperties();
  auto* box = Add(new FrameCheckBox_c(), 4, 24, 12, 12, "box");
  box->SetTextureName("dark.dds");
  box->GetOverPicture()->SetTextureName("check.dds");
  box->SetChecked(true);
  auto* slider = Add(new FrameSlider_c(), 4, 44, 56, 12, "slider");
  slider->SetTextureName("dark.dds");
  slider->GetOverPicture()->SetTextureName("grad.dds");
  slider->m_fThumbW = 8.0f / kEdge;
  slider->m_fThumbH = 12.0f / kEdge;
  slider->SetValue(0.75f);
  // The pointer rests on the button for the whole activation time: its highlight shows whole.
  Expect("ui/reference/widget_buttons.ppm", Draw(30, 10, 3));
}

TEST_F(FrameWidgetGL, AListWithHoverSelectionAndTypeAheadOverAPasswordField) {
  auto* list = Add(new FrameTextList_c(), 2, 2, 60, 36, "list");
  list->SetFont("block", 0.0f, 0.0f);
  std::snprintf(list->m_szMenuFont, sizeof(list->m_szMenuFont), "block");
  list->SetColor(0xFF40FF40u);
  list->m_uMenuColor = 0xFFB0B0B0u;
  list->m_uSelectedColor = 0xFFFFFF40u;
  list->m_iVisibleLines = 4;
  list->m_fActivationTime = list->m_fDeactivationTime = 0.5f;
  for (const char* line : {"alpha", "beta", "gamma", "delta", "omega"}) list->AddLine(line, 0, 0);
  list->SetSelected(2, false);
  auto* input = Add(new FrameTextInput_c(), 2, 46, 60, 10, "password");
  input->SetFont("block", 0.0f, 0.0f);
  // Not focused, so the typing goes to the list alone; the caret (0.002 of the screen wide) is
  // thinner than a pixel at this size, so the tests on the null device check its place.
  input->m_uInputFlags = FRAME_INPUT_PASSWORD;
  input->SetText("secret");
  // Typing "ga" over the list selects "gamma" with the typed part shown; the second line hovered.
  Draw(30, 14, 1);  // the just-shown frame's skipped input pass
  m_Keyboard.Typed("ga");
  Expect("ui/reference/widget_list_password.ppm", Draw(30, 14, 2));
}

TEST_F(FrameWidgetGL, TheSectionAfterAScrollingTextIsNotClippedToIt) {
  // A drawing section begins with the states the last one ended with: a scrolling text that ended
  // its font's section with its scissor still on clipped every flat or picture widget after it to
  // its own box, in this pass and the next.
  auto* text = Add(new FrameTextScroll_c(), 4, 4, 24, 8, "scroll");
  text->SetFont("block", 0.0f, 0.0f);
  text->SetText("scroll");
  text->SetJustification(1);  // clipped to its box
  auto* rect = Add(new FrameFilledRect_c(), 0, 32, 64, 32, "rect");
  rect->SetColor(0xFF20C040u);
  const std::vector<uint32_t> pixels = Draw(-1, -1);
  for (const auto& [x, y] : {std::pair{2, 34}, {32, 48}, {62, 62}})
    EXPECT_EQ(pixels[static_cast<size_t>(y) * kEdge + x], 0xFF20C040u) << x << ", " << y;
}

// The mesh and particle systems started over the same media: a textured crate, the skinned figure
// with its walk, and an effect that spawns one particle a step, which moves right and reddens.
class FrameMeshParticleGL : public FrameWidgetGL {
 protected:
  void SetUp() override {
    FrameWidgetGL::SetUp();
    ConsoleRegisterCoreCommands();
    MeshModuleInit();
    AnimInitializeUnpacker();
    SinCosTableInit();
    ASSERT_TRUE(GetModuleParticles()->Init());
    crt::srand(1);
    // The meshes are written once the textures are in the file table, so their materials name them.
    Register("crate.msh", MeshFilesWrite(m_sMedia + "/crate.msh", kMeshFileVersion,
                                         MeshFilesBox(D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(0.5f, 0.5f, 0.5f),
                                                      "crate", "check.dds")));
    Register("figure.msh", MeshFilesWrite(m_sMedia + "/figure.msh", kMeshFileVersion,
                                          MeshFilesFigure("figure", "grad.dds")));
    AnimationFigure_t figure;
    AnimationFilesMakeFigure(&figure);
    const AnimSkinSource_t skin = figure.Skin();
    AnimationData_i* walk = AnimationFilesMakePacked(AnimationFilesFigureWalk(40), AnimKey56_t::kType, &skin);
    Register("walk.bca", AnimationFilesWrite(m_sMedia + "/walk.bca", 0x00020002, walk));
    walk->Release();
    Register("trail.prt", ParticleCompileScript("particle_effect_declare trail\n"
                                                "particle_effect trail\n"
                                                "particle_blend 1 5 6\n"
                                                "particle_emissionrate 1\n"
                                                "particle_spawn_boxposition -0.8 0 0 0 0 0\n"
                                                "particle_spawn_boxvelocity 0.2 0 0 0 0 0\n"
                                                "particle_spawn_randomsize 0.12 0\n"
                                                "particle_spawn_boxcolor 1 1 0.2 1 0 0 0 0\n"
                                                "particle_spawn_randomtime 8 0\n"
                                                "particle_exec_colorspeed 0 -0.1 0 0 0 30\n",
                                                m_sMedia + "/trail.prt"));
  }
  void TearDown() override {
    while (FrameListNode_t* head = FramesGetListHead()) delete head->m_pFrame;
    GetModuleParticles()->Shutdown();
    MeshModuleShutdown();
    FrameWidgetGL::TearDown();
    MeshInstancePoolsShutdown();
  }
  void Register(const char* name, bool written) {
    ASSERT_TRUE(written) << name;
    ASSERT_TRUE(FileRegister((m_sMedia + "/" + name).c_str())) << name;
  }
  FrameMesh_c* AddMesh(const char* mesh, float x, float y, float w, float h) {
    auto* widget = Add(new FrameMesh_c(), x, y, w, h, mesh);
    widget->SetColor(0xFFFFFFFFu);
    EXPECT_TRUE(widget->SetMesh(mesh)) << mesh;
    return widget;
  }
};

// Left the crate turned about x and y, fitted into its rectangle and lit from the upper left; right
// the figure a second into its walk in the perspective layout, turned about its box centre and lit
// from the default direction (0, 0, 1) over a grey ambient.
TEST_F(FrameMeshParticleGL, MeshesInTheFittedAndThePerspectiveLayouts) {
  FrameMesh_c* crate = AddMesh("crate.msh", 4, 16, 26, 32);
  crate->m_Rotation = D3DXVECTOR4(0.5f, 0.7f, 0.0f, 1.0f);
  crate->m_bLightGiven = true;
  crate->m_LightDirection = D3DXVECTOR4(0.4f, -0.3f, 1.0f, 1.0f);
  crate->m_uAmbient = 0x404040u;
  crate->ApplyProperties();
  FrameMesh_c* figure = AddMesh("figure.msh", 34, 8, 26, 48);
  figure->m_iProjectionKind = 2;
  figure->m_fFov = 45.0f;
  figure->m_fDepth = 4.0f;
  figure->m_Rotation = D3DXVECTOR4(0.3f, 3.0f, 0.0f, 1.0f);
  figure->m_bLightGiven = true;
  figure->m_uAmbient = 0x606060u;
  ASSERT_TRUE(figure->SetAnimation("walk.bca", true));
  figure->ApplyProperties();
  Expect("ui/reference/widget_meshes.ppm", Draw(0, 0));
}

// A particle a step, each moving a tenth of the effect's box a step: a row of squares, the oldest
// at the right. The layout's fixed offsets put the effect's centre 2 / (depth + 1) of the half
// screen below the rectangle's centre: at depth 3 on the rectangle's bottom edge.
TEST_F(FrameMeshParticleGL, AParticleEffectFittedToItsRectangle) {
  auto* trail = Add(new FrameParticle_c(), 16, 16, 32, 32, "trail");
  trail->m_fDepth = 3.0f;
  ASSERT_TRUE(trail->SetEffect("trail.prt"));
  m_pFrame->Show(true, true);
  // At 20 frames a second every pass steps the system.
  for (int i = 0; i < 12; ++i) {
    RenderSetRenderTarget(RenderDefaultColorBufferObject(), RenderDefaultZBufferObject());
    RenderClear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
    FramesUpdate(1.0 / 20.0);
  }
  Expect("ui/reference/widget_particles.ppm", test::ReadRenderTarget(RenderDefaultColorBufferObject()));
}
}  // namespace
