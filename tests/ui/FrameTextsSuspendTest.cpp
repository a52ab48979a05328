// FrameTextsSuspendTest.cpp -- the text tables freed while frames exist: no object and not the
// engine keeps a pointer into the freed rows, and each object takes the tooltip of its name back
// from the tables read again (under the sanitizer a stale row is a use after free).
#include <gtest/gtest.h>

#include "tests/TestSupport.h"
#include "tests/ui/WidgetTestSupport.h"
#include "ui/FrameEngine.h"
#include "ui/FrameTexts.h"

namespace {

class FrameTextsSuspendTest : public test::WidgetTest {
 protected:
  void FillMedia() override {
    WidgetTest::FillMedia();
    WriteTooltips("@head,text,delay\ntip,Push it,0\ngone,Never,0\n");
  }
  void WriteTooltips(const char* rows) {
    ASSERT_TRUE(test::WriteFile(m_sMedia + "/ui_object_tooltips.csv", rows));
  }
};

}  // namespace

TEST_F(FrameTextsSuspendTest, NoPointerOutlivesTheFreedRowsAndEachObjectTakesItsTooltipBackByName) {
  auto* hovered = Add(new FramePicture_c(), "hovered", 0.0f, 0.0f, 0.5f, 0.5f);
  auto* other = Add(new FramePicture_c(), "other", 0.6f, 0.6f, 0.2f, 0.2f);
  auto* plain = Add(new FramePicture_c(), "plain", 0.6f, 0.0f, 0.2f, 0.2f);
  hovered->m_pTooltip = FrameFindTooltip("tip");
  other->m_pTooltip = FrameFindTooltip("gone");
  ASSERT_NE(hovered->GetTooltip(), nullptr);
  ASSERT_NE(other->GetTooltip(), nullptr);
  Pass(100, 100);
  Pass(100, 100);
  ASSERT_EQ(FramesGetObjectTooltip(), hovered->GetTooltip());

  FrameTooltipBindings_t bindings;
  FrameTextsSuspend(&bindings);
  EXPECT_EQ(FramesGetObjectTooltip(), nullptr);
  EXPECT_EQ(hovered->GetTooltip(), nullptr);
  EXPECT_EQ(other->GetTooltip(), nullptr);
  EXPECT_EQ(FrameFindTooltip("tip"), nullptr);
  EXPECT_EQ(bindings.Count(), 2);

  // The tables read again (another set's) lack one of the rows and word the other anew.
  WriteTooltips("@head,text,delay\ntip,Pushed,0\n");
  FrameTextsResume(bindings);
  ASSERT_NE(hovered->GetTooltip(), nullptr);
  EXPECT_STREQ(hovered->GetTooltip()->m_szName, "tip");
  EXPECT_STREQ(hovered->GetTooltip()->m_pText, "Pushed");
  EXPECT_EQ(other->GetTooltip(), nullptr);
  EXPECT_EQ(plain->GetTooltip(), nullptr);
  Pass(100, 100);
  ASSERT_EQ(FramesGetObjectTooltip(), hovered->GetTooltip());
  EXPECT_STREQ(FramesGetObjectTooltip()->m_pText, "Pushed");
}
