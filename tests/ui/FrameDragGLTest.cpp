// FrameDragGLTest.cpp -- an object dragged out of one frame over another, drawn by the engine pass
// and the pointer's drag frame on the OpenGL device (Mesa, off-screen), compared with a small
// reference image.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HXRender/rdraw.h"
#include "HXRender/rmode_buffers.h"
#include "HXRender/rmode_states.h"
#include "HXRender/rmode_textures.h"
#include "input/ModuleInput.h"
#include "platform/d3dx/D3DXMath.h"
#include "tests/HXRender/RenderTestSupport.h"
#include "tests/TestSupport.h"
#include "tests/ui/FrameTestSupport.h"
#include "ui/FrameEngine.h"
#include "ui/UIMousePointer.h"

namespace {
constexpr int kEdge = 64;
// Flat quads on pixel edges: only the driver's rounding of colours may differ.
constexpr int kTolerance = 2;

// A flat rectangle in the object's colour, one drawing section for a run of them.
class QuadObject_c : public FrameObject_c {
 public:
  QuadObject_c(uint32_t argb, float x, float y, float w, float h, uint32_t flags) {
    m_uColor = argb;
    m_uOpacity = argb >> 24;
    m_uFlags = flags | FRAME_NO_SNAP;
    SetPositionDirect(x, y);
    SetSize(w, h);
  }
  int GetType() override { return 1; }
  void BeginDraw() override {
    DrawBegin();
    DrawSetDefaults();
    D3DXMATRIX ortho;
    D3DXMatrixOrthoOffCenterLH(&ortho, 0.0f, 1.0f, 1.0f, 0.0f, -1.0f, 1.0f);
    DrawSetTransform(D3DTS_PROJECTION, &ortho);
    DrawSetZFunc(D3DCMP_ALWAYS);
    DrawSetCullMode(D3DCULL_NONE);
    DrawSetTexture(nullptr);
  }
  void EndDraw() override { DrawEnd(); }
  void Update(double dt) override {
    FrameObject_c::Update(dt);
    DrawPrimBegin(D3DPT_TRIANGLELIST);
    DrawColor(&m_uColor);
    const float corners[6][2] = {{m_fX0, m_fY0}, {m_fX0 + m_fW, m_fY0},        {m_fX0 + m_fW, m_fY0 + m_fH},
                                 {m_fX0, m_fY0}, {m_fX0 + m_fW, m_fY0 + m_fH}, {m_fX0, m_fY0 + m_fH}};
    for (const auto& c : corners) DrawVertex3(c[0], c[1], 0.0f);
    DrawPrimEnd();
  }
};

class DragFrame : public test::RecordingFrame {
 public:
  bool OnDragStart(const char* name) override {
    g_pUIMousePointer->BeginDrag(this, FindObject(name, true), true);
    return true;
  }
};

class FrameDragGL : public test::RenderGLDrawTest {};

TEST_F(FrameDragGL, AnObjectDraggedOverTwoFrames) {
  test::FrameTestMouse mouse;
  g_pMouse = &mouse;
  FramesSetScreenSize(kEdge, kEdge);
  g_pUIMousePointer = new UIMousePointer_t("mqcursor");
  auto* left = new DragFrame();
  left->AddObject(new QuadObject_c(0xFF2040A0u, 0.0f, 0.0f, 0.5f, 1.0f, 0), false);
  auto* item = new QuadObject_c(0xFFE03020u, 8.0f / kEdge, 8.0f / kEdge, 12.0f / kEdge, 12.0f / kEdge,
                                FRAME_DRAGGABLE);
  item->SetName("item");
  left->AddObject(item, false);
  left->Show(true, true);
  auto* right = new test::RecordingFrame();
  right->AddObject(new QuadObject_c(0xFF30A040u, 0.5f, 0.0f, 0.5f, 1.0f, 0), false);
  right->m_fOriginY = 16.0f / kEdge;  // a frame origin moves what it draws
  right->Show(true, false);

  auto pass = [&](int x, int y, std::initializer_list<uint32_t> events) {
    mouse.At(x, y);
    mouse.Events(events);
    RenderSetRenderTarget(RenderDefaultColorBufferObject(), RenderDefaultZBufferObject());
    RenderClear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
    FramesUpdate(0.01);
  };
  pass(0, 0, {});
  pass(10, 10, {1});  // the press on the item starts the drag: offset (-2, -2) pixels
  pass(34, 40, {});   // the item follows the mouse across the frames' border
  ASSERT_EQ(g_pUIMousePointer->GetDraggedObject(), item);

  const std::vector<uint32_t> pixels = test::ReadRenderTarget(RenderDefaultColorBufferObject());
  ASSERT_EQ(pixels.size(), size_t(kEdge * kEdge));
  std::string message;
  EXPECT_TRUE(test::MatchReference("ui/reference/frame_drag_two_frames.ppm", pixels, kEdge, kEdge, kTolerance,
                                   &message))
      << message;
  delete left;
  delete right;
  delete g_pUIMousePointer;
  g_pUIMousePointer = nullptr;
  g_pMouse = nullptr;
  FramesSetScreenSize(1024, 768);
}
}  // namespace
