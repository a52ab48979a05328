// FrameTestSupport.cpp -- the frame tests' devices, recording frames and fixture.
#include "tests/ui/FrameTestSupport.h"

#include "input/ModuleInput.h"
#include "ui/FrameEngine.h"

namespace test {

FrameObject_c* RecordingFrame::Add(const char* name, float x, float y, float w, float h, uint32_t flags) {
  auto* object = new FrameObject_c();
  object->SetName(name);
  object->SetPositionDirect(x, y);
  object->SetSize(w, h);
  object->m_uFlags = flags;
  AddObject(object, false);
  return object;
}

void FrameTest::SetUp() {
  // One pixel is then 0.001 of the screen, so a mouse at x 200 stands at fraction 0.2.
  FramesSetScreenSize(1000, 1000);
  g_pMouse = &m_Mouse;
  g_pKeyboard = &m_Keyboard;
  FramesClearMouseCapture();
}

// Each delete must take the frame off the list, or the loop would not end; frames still linked
// here must come from new.
void FrameTest::TearDown() {
  while (FrameListNode_t* head = FramesGetListHead()) delete head->m_pFrame;
  // The devices are members of the fixture, which dies after its test, so the globals must let go
  // of them.
  g_pMouse = nullptr;
  g_pKeyboard = nullptr;
  FramesSetUpdateCallback(nullptr);
  FramesSetAfterDrawCallback(nullptr);
}

void FrameTest::Pass(int x, int y, std::initializer_list<uint32_t> events, double dt) {
  m_Mouse.At(x, y);
  m_Mouse.Events(events);
  FramesUpdate(dt);
  m_Mouse.Events({});
  m_Keyboard.Events({});
}

}  // namespace test
