// WidgetTestSupport.h -- the widget tests' set-up: the null device over a media folder with two
// pictures and block fonts, the test mouse and keyboard, and one shown frame to put widgets in.
#pragma once
#include <gtest/gtest.h>

#include <initializer_list>

#include "tests/HXRender/RenderTestSupport.h"
#include "tests/ui/FrameTestSupport.h"
#include "ui/Frame.h"
#include "ui/FrameWidgets.h"

namespace test {

class WidgetTest : public RenderMediaTest {
 protected:
  WidgetTest() : RenderMediaTest("widgets", false) {}
  void FillMedia() override;
  void SetUp() override;
  void TearDown() override;

  // Puts the object into the frame at the tail, with its name and rectangle, and returns it.
  template <typename T>
  T* Add(T* object, const char* name, float x, float y, float w, float h) {
    object->SetName(name);
    object->SetPositionDirect(x, y);
    object->SetSize(w, h);
    m_pFrame->AddObject(object, true);
    return object;
  }
  // One engine pass with the mouse at the pixel (of 1000 x 1000) and these button events; the
  // keyboard's lists are emptied after it.
  void Pass(int x, int y, std::initializer_list<uint32_t> events = {}, double dt = 0.01);
  // Draw calls and triangles the device was given by the calls.
  template <typename F>
  void Measure(F run, int* draws, int* triangles) {
    size_t before = Recording().Draws().size();
    run();
    *draws = static_cast<int>(Recording().Draws().size() - before);
    *triangles = 0;
    for (size_t i = before; i < Recording().Draws().size(); ++i)
      *triangles += static_cast<int>(Recording().Draws()[i].uPrimitiveCount);
  }

  Frame_c* m_pFrame = nullptr;
  FrameTestMouse m_Mouse;
  FrameTestKeyboard m_Keyboard;
};

}  // namespace test
