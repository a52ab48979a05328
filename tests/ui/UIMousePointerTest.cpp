// UIMousePointerTest.cpp -- the cursor table from the program's resources, pointer actions, the
// click cursor giving way, the cursor counter, dragging through the drag frame and the rectangle
// clip with texture coordinates.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "core/ModuleQrnConfig.h"
#include "platform/win32/Win32Cursor.h"
#include "platform/win32/Win32Time.h"
#include "tests/ui/FrameTestSupport.h"
#include "tools/CursorMedia.h"
#include "ui/AnimatedCursor.h"
#include "ui/UIMousePointer.h"

namespace test {
namespace {
// The clock stands still unless a test moves it, so cursor timing does not depend on how fast the
// test runs. It is not set back between tests, so a test may rely only on the time that passes,
// not on the absolute count.
ULONGLONG g_uNow = 5000000000ull;
ULONGLONG TestClock() { return g_uNow; }

// The table rows point into bytes and names, so this object has to stay alive and unchanged while
// the table is in use. A copy's rows would still point into the object it was copied from.
struct Resources_t {
  std::vector<std::vector<uint8_t>> bytes;
  std::vector<Win32BinaryResource_t> table;
  std::vector<std::string> names;
};

// The twelve cursors, less the ones named in missing, plus broken bytes for the ones in broken.
Resources_t MakeResources(const std::vector<std::string>& missing = {},
                          const std::vector<std::string>& broken = {}) {
  Resources_t r;
  for (const std::string& name : CursorMediaResourceNames()) {
    if (std::find(missing.begin(), missing.end(), name) != missing.end()) continue;
    CursorMediaSpec_t spec;
    // Rates are in sixtieths of a second, so two frames of 6 make 12 / 60 = 0.2 s.
    if (name == "MQCURSOR_SELECT_CLICK") spec.rates = {6, 6};  // 0.2 s
    std::vector<uint8_t> bytes = CursorMediaAcon(spec);
    // A broken cursor keeps its name in the table, so the lookup succeeds and the failure comes
    // only when the cut data is read.
    if (std::find(broken.begin(), broken.end(), name) != broken.end()) bytes.resize(20);
    r.bytes.push_back(bytes);
    // Resource names are found without regard to case.
    std::string lower = name;
    // The cast to unsigned char matters because tolower is undefined for negative values other
    // than EOF.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    r.names.push_back(lower);
  }
  // The rows are built only after both vectors are complete: a push_back that reallocates names
  // would move short strings and leave earlier c_str pointers dangling.
  for (size_t i = 0; i < r.bytes.size(); ++i)
    r.table.push_back(
        {"ani_cursor", r.names[i].c_str(), r.bytes[i].data(), static_cast<DWORD>(r.bytes[i].size())});
  return r;
}

// Runs each test on a clean cursor table and the test clock, and checks afterwards that the
// pointer gave back the cursors it made. A test builds g_pUIMousePointer itself, mostly through
// Make, and leaves it for TearDown to delete.
class UIMousePointerTest : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    Win32CursorReset();
    Win32SetClockHook(TestClock);
    g_EngineSettings.m_bClAnimCursor = 1;
  }
  void TearDown() override {
    // The pointer goes first, because its destructor releases the cursors. Both counts are then
    // read before Win32CursorReset, so they show what the test really left: a leaked handle in the
    // first, a wrong use such as a second destroy in the second.
    delete g_pUIMousePointer;
    g_pUIMousePointer = nullptr;
    EXPECT_EQ(Win32LiveCursorCount(), 0);
    EXPECT_EQ(Win32CursorFaultCount(), 0);
    Win32SetBinaryResources(nullptr, 0);
    Win32CursorReset();
    Win32SetClockHook(nullptr);
    FrameTest::TearDown();
  }
  // The resources are set before the pointer is constructed because the constructor loads the
  // cursors. The table is handed over by address, so callers keep r in a local instead of passing
  // a temporary.
  void Make(const Resources_t& r) {
    Win32SetBinaryResources(r.table.data(), static_cast<int>(r.table.size()));
    g_pUIMousePointer = new UIMousePointer_t("mqcursor");
  }
};

TEST_F(UIMousePointerTest, TheProgramHoldsTheTwelveCursors) {
  Win32SetBinaryResources(nullptr, 0);
  g_pUIMousePointer = new UIMousePointer_t("mqcursor");
  for (int kind : {0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 11})
    EXPECT_NE(MouseCursorGetEntry(kind).m_hCursor, nullptr) << kind;
  // Kind 8 has no cursor, so kinds 0 to 11 give eleven live handles and not twelve.
  EXPECT_EQ(MouseCursorGetEntry(8).m_hCursor, nullptr);
  EXPECT_EQ(Win32LiveCursorCount(), 11);
}

TEST_F(UIMousePointerTest, ActionsPickKinds) {
  Resources_t r = MakeResources();
  Make(r);
  // The order of the rows matters. Action 4 stores kind 8, whose handle is null, so the cursor on
  // screen stays the one from the row before: action 11 showed 11, hence {4, 8, 11}. Moving that
  // row changes its expected third number.
  struct Case {
    int action;
    uint32_t stored;
    int shown;
  } cases[] = {
      {0, 10, 10}, {1, 0, 0}, {2, 0, 0}, {12, 0, 0}, {3, 9, 9},    {5, 7, 7},  {6, 5, 5},
      {7, 6, 6},   {8, 2, 2}, {9, 3, 3}, {10, 4, 4}, {11, 11, 11}, {4, 8, 11},  // kind 8 has no cursor
      {13, 10, 10}};
  for (const Case& c : cases) {
    g_pUIMousePointer->SetCursor(c.action);
    EXPECT_EQ(g_pUIMousePointer->GetCursorSet().m_uKind, c.stored) << c.action;
    EXPECT_EQ(MouseCursorGetCurrent(), c.shown) << c.action;
    EXPECT_EQ(GetCursor(), MouseCursorGetEntry(c.shown).m_hCursor) << c.action;
  }
  // 13 and above keep kind 0 when it is stored.
  g_pUIMousePointer->SetCursor(1);
  g_pUIMousePointer->SetCursor(20);
  EXPECT_EQ(g_pUIMousePointer->GetCursorSet().m_uKind, 0u);
  // Over a clickable object actions 1 to 10 keep the stored kind and show the interface cursor.
  g_pUIMousePointer->SetCursor(3);
  g_pUIMousePointer->SetOverClickable(true);
  // Away from a clickable object action 8 would store kind 2; here the 9 stored by action 3 has to
  // survive.
  g_pUIMousePointer->SetCursor(8);
  EXPECT_EQ(g_pUIMousePointer->GetCursorSet().m_uKind, 9u);
  EXPECT_EQ(MouseCursorGetCurrent(), 10);
  // Action 11 lies outside the range 1 to 10, so it does replace the stored kind, yet the
  // interface cursor 10 stays on screen.
  g_pUIMousePointer->SetCursor(11);
  EXPECT_EQ(g_pUIMousePointer->GetCursorSet().m_uKind, 11u);
  EXPECT_EQ(MouseCursorGetCurrent(), 10);
}

TEST_F(UIMousePointerTest, AnimatedCursorsOffLoadTheOneCursorForAll) {
  // The setting is read while the cursors load, so it has to change before Make. SetUp turns it on
  // again for the next test.
  g_EngineSettings.m_bClAnimCursor = 0;
  Resources_t r = MakeResources();
  Make(r);
  for (int kind : {0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 11})
    EXPECT_NE(MouseCursorGetEntry(kind).m_hCursor, nullptr);
  EXPECT_EQ(MouseCursorGetEntry(8).m_hCursor, nullptr);
  // Each kind holds a handle of its own even though the picture is the same; sharing one would
  // give a lower count.
  EXPECT_EQ(Win32LiveCursorCount(), 11);
}

TEST_F(UIMousePointerTest, MissingOrBrokenCursorsTakeKindTens) {
  // One name is absent and one has cut data, which covers both ways a load can fail. Kinds 2 and 3
  // borrow the handle of kind 10, so 11 - 2 = 9 handles are live.
  Resources_t r = MakeResources({"MQCURSOR_USE"}, {"MQCURSOR_TAKE"});
  Make(r);
  EXPECT_EQ(MouseCursorGetEntry(2).m_hCursor, MouseCursorGetEntry(10).m_hCursor);
  EXPECT_EQ(MouseCursorGetEntry(3).m_hCursor, MouseCursorGetEntry(10).m_hCursor);
  EXPECT_EQ(Win32LiveCursorCount(), 9);
  // The shared handle is destroyed once, at the pointer's end (checked by TearDown).
  // Without kind 10 every failure copies an empty entry, and selecting it changes nothing.
  delete g_pUIMousePointer;
  Resources_t none = MakeResources({"MQCURSOR_FLY", "MQCURSOR_USE"});
  Make(none);
  EXPECT_EQ(MouseCursorGetEntry(2).m_hCursor, nullptr);
  HCURSOR before = GetCursor();
  // Action 8 selects kind 2, whose entry is empty here, so the system cursor has to stay as it
  // was.
  g_pUIMousePointer->SetCursor(8);
  EXPECT_EQ(GetCursor(), before);
}

TEST_F(UIMousePointerTest, TheClickCursorPlaysOnceThenTheSelectCursorShows) {
  Resources_t r = MakeResources();
  Make(r);
  EXPECT_NEAR(MouseCursorGetEntry(0).m_dDuration, 12.0 / 60.0, 1e-9);
  EXPECT_NEAR(MouseCursorGetEntry(10).m_dDuration, 2 * 6 / 60.0, 1e-9);
  g_pUIMousePointer->SetCursor(1);
  ASSERT_EQ(MouseCursorGetCurrent(), 0);
  g_pUIMousePointer->Draw(0.01);
  EXPECT_EQ(MouseCursorGetCurrent(), 0);
  // The two Draw calls pass only 0.02 s in all, less than the 0.2 s the click cursor lasts. It is
  // the step of the clock that ends it, and the stored kind then moves to 1 along with the shown
  // one.
  g_uNow += 250000000ull;
  g_pUIMousePointer->Draw(0.01);
  EXPECT_EQ(MouseCursorGetCurrent(), 1);
  EXPECT_EQ(g_pUIMousePointer->GetCursorSet().m_uKind, 1u);
}

TEST_F(UIMousePointerTest, ShowAndHideWalkTheCounter) {
  Resources_t r = MakeResources();
  Make(r);
  ShowCursor(FALSE);
  ShowCursor(FALSE);  // the counter at -2
  // The system's ShowCursor returns the counter after its change, so each check reads one step
  // past the value it tests. From -2 the pointer climbs to 0 and the next hide returns -1. Two
  // shows then bring the counter to 1, the pointer walks it down to -1, and the next show returns
  // 0.
  g_pUIMousePointer->ShowCursor(true);
  EXPECT_EQ(ShowCursor(FALSE), -1);  // it stood at 0
  ShowCursor(TRUE);
  ShowCursor(TRUE);
  g_pUIMousePointer->ShowCursor(false);
  EXPECT_EQ(ShowCursor(TRUE), 0);  // it stood at -1
  EXPECT_FALSE(g_pUIMousePointer->IsCursorVisible());
  EXPECT_EQ(UIMousePointerCursorHook(), 0);
}

TEST_F(UIMousePointerTest, ADraggedObjectIsDrawnAtTheMouseByTheDragFrame) {
  Resources_t r = MakeResources();
  Make(r);
  auto* frame = new RecordingFrame();
  // The drag begins inside the frame's own DragStart callback, the moment at which
  // GetDraggedObject names the item.
  frame->m_pfnAfter = [](RecordingFrame* f, const char* what) {
    if (std::string(what) == "DragStart") g_pUIMousePointer->BeginDrag(f, f->GetDraggedObject(), true);
  };
  frame->Add("other", 0.6f, 0.6f, 0.1f, 0.1f);
  FrameObject_c* item = frame->Add("item", 0.1f, 0.1f, 0.1f, 0.1f, FRAME_DRAGGABLE);
  frame->Show(true, true);
  Pass(0, 0);
  // The press lands at 0.15, inside the item that starts at 0.1, so the drag offset is -0.05 on
  // both axes. With the mouse at 0.4 and 0.3 the item is drawn at 0.35 and 0.25.
  Pass(150, 150, {1});
  ASSERT_EQ(g_pUIMousePointer->GetDraggedObject(), item);
  EXPECT_EQ(g_pUIMousePointer->GetDragFrame()->GetFlags(), 7u);
  EXPECT_FALSE(g_pUIMousePointer->GetDragFrame()->IsLinked());
  Pass(400, 300);
  // Hidden in its own frame, still in its list where it was, at its stored place.
  EXPECT_TRUE(item->HasFlag(FRAME_HIDDEN));
  EXPECT_EQ(frame->GetFirstObject(), item);
  // The drag frame holds the item only while drawing it and is empty again after the pass.
  EXPECT_EQ(g_pUIMousePointer->GetDragFrame()->GetFirstObject(), nullptr);
  float x, y;
  item->GetPosition(&x, &y);
  EXPECT_FLOAT_EQ(x, 0.35f);  // the mouse plus the drag offset, as the drag frame drew it
  EXPECT_FLOAT_EQ(y, 0.25f);
  Pass(400, 300, {9});
  EXPECT_EQ(g_pUIMousePointer->GetDraggedObject(), nullptr);
  EXPECT_FALSE(item->HasFlag(FRAME_HIDDEN));
  item->GetPosition(&x, &y);
  EXPECT_FLOAT_EQ(x, 0.1f);
  // Deleting a frame that drags ends the drag.
  Pass(0, 0, {}, 0.5);
  Pass(150, 150, {1});
  ASSERT_EQ(g_pUIMousePointer->GetSourceFrame(), frame);
  delete frame;
  EXPECT_EQ(g_pUIMousePointer->GetSourceFrame(), nullptr);
  EXPECT_EQ(g_pUIMousePointer->GetDraggedObject(), nullptr);
  // One more pass shows that the update copes with a drag whose source frame is gone.
  Pass(150, 150);
}

// Texture coordinates shrink in proportion to the box: cutting 0..10 to 2..8 turns 0..1 into
// 0.2..0.8. Boxes that only touch count as overlapping, and without overlap both rectangles come
// back unchanged.
TEST(RectClipTest, BoxesAgainstTheClip) {
  struct Case {
    FrameRect_t box, clip;
    bool overlap;
    FrameRect_t boxOut, texOut;
  } cases[] = {
      {{0, 0, 10, 10}, {2, 0, 8, 10}, true, {2, 0, 8, 10}, {0.2f, 0, 0.8f, 1}},
      {{0, 0, 10, 10}, {10, 0, 20, 10}, true, {10, 0, 10, 10}, {1, 0, 1, 1}},  // touching: a zero-width part
      {{0, 0, 10, 10}, {11, 0, 20, 10}, false, {0, 0, 10, 10}, {0, 0, 1, 1}},
      {{0, 0, 10, 10}, {0, 5, 10, 20}, true, {0, 5, 10, 10}, {0, 0.5f, 1, 1}},
  };
  for (const Case& c : cases) {
    FrameRect_t box = c.box, tex = {0, 0, 1, 1};
    EXPECT_EQ(RectClipWithTexcoords(&box, &tex, c.clip), c.overlap);
    const float got[8] = {box.x0, box.y0, box.x1, box.y1, tex.x0, tex.y0, tex.x1, tex.y1};
    const float want[8] = {c.boxOut.x0, c.boxOut.y0, c.boxOut.x1, c.boxOut.y1,
                           c.texOut.x0, c.texOut.y0, c.texOut.x1, c.texOut.y1};
    for (int i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(got[i], want[i]) << i;
  }
}

TEST(AnimatedCursorTest, DurationsAndBrokenWalks) {
  CursorMediaSpec_t spec;
  EXPECT_NEAR(AnimatedCursorDuration(CursorMediaAcon(spec).data(), CursorMediaAcon(spec).size()), 0.2, 1e-9);
  spec.rates = {3, 9, 100};
  // Only the first two rates count: 3 + 9 = 12 sixtieths, and the 100 is ignored.
  spec.uFrames = 2;  // only the first frame-count rates count
  std::vector<uint8_t> bytes = CursorMediaAcon(spec);
  EXPECT_NEAR(AnimatedCursorDuration(bytes.data(), bytes.size()), 12.0 / 60.0, 1e-9);
  // Cut anywhere, the walk stays inside the bytes.
  for (size_t cut = 0; cut < bytes.size(); cut += 7) {
    // Each part is a copy of exactly cut bytes, so a read past its end leaves the allocation,
    // where a memory checker can see it. The duration itself does not matter here.
    std::vector<uint8_t> part(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut));
    AnimatedCursorDuration(part.data(), part.size());
  }
  // Only the fourth letter differs from the expected tag, so a check of the first three would let
  // it through; the result has to be 0.
  const uint8_t notRiff[12] = {'R', 'I', 'F', 'X'};
  EXPECT_EQ(AnimatedCursorDuration(notRiff, sizeof(notRiff)), 0.0);
}
}  // namespace
}  // namespace test
