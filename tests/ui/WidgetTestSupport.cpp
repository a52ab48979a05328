// WidgetTestSupport.cpp -- the widget tests' media, devices and frame.
#include "tests/ui/WidgetTestSupport.h"

#include "HXRender/rdraw.h"
#include "input/ModuleInput.h"
#include "tests/TestSupport.h"
#include "tools/FontMedia.h"
#include "ui/FontText.h"
#include "ui/FrameTexts.h"
#include "ui/ModuleFont.h"

namespace test {

// The files must exist before SetUp starts the fonts and loads the texts. An override that adds
// media calls this one first.
void WidgetTest::FillMedia() {
  ASSERT_TRUE(
      WriteFile(m_sMedia + "/ui_texts.csv", "@head,postfix,text\noptions,title,Options\nlone,,Lone\n"));
  Picture("one.dds");
  Picture("two.dds");
  // 8 font pixels a character (1 + 6 + 1) and 8 a line, made for the null device's 1024 x 768.
  for (const char* name : {"block", "other"}) {
    FontMediaSpec_t spec;
    spec.sName = name;
    ASSERT_TRUE(FontMediaWrite(spec, m_sMedia));
  }
}

void WidgetTest::SetUp() {
  RenderMediaTest::SetUp();
  ASSERT_TRUE(GetModuleFont()->Init());
  FrameTextsLoad();
  DrawInit();
  FramesSetScreenSize(1000, 1000);
  g_pMouse = &m_Mouse;
  g_pKeyboard = &m_Keyboard;
  // The mouse capture is global and could otherwise carry over from an earlier test.
  FramesClearMouseCapture();
  m_pFrame = Frame_c::CreateEmpty(true);
  m_pFrame->Show(true, true);
  // Logging starts last, so creating and showing the frame leaves no entries in a test's log.
  Recording().m_bLog = true;
}

// Frames go first, while the fonts, texts and input devices they may use still exist. The loop
// relies on each frame's destructor unlinking it from the list. Font sections left open are ended
// before the font module shuts down.
void WidgetTest::TearDown() {
  while (FrameListNode_t* head = FramesGetListHead()) delete head->m_pFrame;
  m_pFrame = nullptr;
  while (FontGetCurrent()) FontEnd2D();
  g_pMouse = nullptr;
  g_pKeyboard = nullptr;
  GetModuleFont()->Shutdown();
  FrameTextsFree();
  DrawShutdown();
  RenderMediaTest::TearDown();
}

void WidgetTest::Pass(int x, int y, std::initializer_list<uint32_t> events, double dt) {
  m_Mouse.At(x, y);
  m_Mouse.Events(events);
  FramesUpdate(dt);
  // Events and typed keys last for one pass; left in place, the next call would deliver them
  // again.
  m_Mouse.Events({});
  m_Keyboard.Clear();
}

}  // namespace test
