// FrameEngineTest.cpp -- the input pass over the frame list: clicks, double clicks, drag and
// drop, keys, the wheel, tooltips, capture, list order and deletions from handlers.
#include <gtest/gtest.h>

#include <string>

#include "tests/ui/FrameTestSupport.h"
#include "ui/FrameEngine.h"
#include "ui/FrameWidgets.h"

namespace test {
namespace {
using Log = std::vector<std::string>;

TEST_F(FrameTest, AJustShownFrameSkipsOnePass) {
  auto* frame = new RecordingFrame();
  frame->Add("btn", 0.1f, 0.1f, 0.2f, 0.2f);
  frame->Show(true, true);
  Pass(150, 150, {1});
  EXPECT_TRUE(frame->m_Log.empty());
  Pass(150, 150, {1});
  EXPECT_EQ(frame->m_Log, Log{"Command:btn"});
}

TEST_F(FrameTest, DoubleClickWithinTheTimer) {
  struct Case {
    double gap;
    Log expected;
  } cases[] = {
      {0.29, {"Command:btn", "DoubleClick:btn"}},
      {0.31, {"Command:btn", "Command:btn"}},
  };
  for (const Case& c : cases) {
    auto* frame = new RecordingFrame();
    frame->Add("btn", 0.1f, 0.1f, 0.2f, 0.2f);
    frame->Show(true, true);
    Pass(0, 0);
    Pass(150, 150, {1}, 0.01);
    Pass(150, 150, {9}, c.gap / 2);
    Pass(150, 150, {1}, c.gap / 2);
    EXPECT_EQ(frame->m_Log, c.expected) << c.gap;
    delete frame;
  }
}

TEST_F(FrameTest, DoubleClickNotTakenGoesOnAsAClick) {
  auto* frame = new RecordingFrame();
  frame->m_bTakeDoubleClick = false;
  frame->Add("btn", 0.1f, 0.1f, 0.2f, 0.2f);
  frame->Show(true, true);
  Pass(0, 0);
  Pass(150, 150, {1});
  Pass(150, 150, {1});
  EXPECT_EQ(frame->m_Log, (Log{"Command:btn", "DoubleClick:btn", "Command:btn"}));
  // The timer was reset by the double click: a third press soon after is a plain click.
  frame->m_Log.clear();
  Pass(150, 150, {1}, 0.05);
  EXPECT_EQ(frame->m_Log, Log{"Command:btn"});
}

TEST_F(FrameTest, ATopFrameThatTakesTheClickLeavesHoverBelow) {
  auto* bottom = new RecordingFrame();
  FrameObject_c* under = bottom->Add("under", 0.0f, 0.0f, 0.5f, 0.5f);
  bottom->Show(true, false);
  auto* top = new RecordingFrame();
  top->Add("over", 0.0f, 0.0f, 0.5f, 0.5f);
  top->Show(true, true);
  Pass(0, 0);
  Pass(100, 100, {1});
  EXPECT_EQ(top->m_Log, Log{"Command:over"});
  EXPECT_TRUE(bottom->m_Log.empty());
  EXPECT_EQ(under->GetState(), FRAME_STATE_ACTIVATING);
  // The press was taken: the mouse is held by the interface until the release.
  EXPECT_TRUE(FramesMouseOverUI());
  Pass(100, 100, {9});
  EXPECT_FALSE(FramesMouseOverUI());
}

TEST_F(FrameTest, AnOpaqueObjectMutesAndTakesTheWheel) {
  auto* bottom = new RecordingFrame();
  bottom->Add("under", 0.0f, 0.0f, 0.5f, 0.5f);
  bottom->Show(true, false);
  auto* top = new RecordingFrame();
  top->m_bTakeCommand = false;
  top->Add("glass", 0.0f, 0.0f, 0.5f, 0.5f, FRAME_OPAQUE);
  top->Show(true, true);
  Pass(0, 0);
  m_Mouse.Wheel(120);
  Pass(100, 100);
  EXPECT_TRUE(FramesIsMouseOver());
  EXPECT_TRUE(FramesMouseOverUI());
  // Once taken, every later active frame gets the wheel.
  EXPECT_EQ(top->m_Log, Log{"Wheel:"});
  EXPECT_EQ(bottom->m_Log, Log{"Wheel:"});
  // The opaque hit takes the input: a press reaches no lower frame.
  m_Mouse.Wheel(0);
  Pass(100, 100, {1});
  EXPECT_EQ(bottom->m_Log, Log{"Wheel:"});
}

TEST_F(FrameTest, OriginMovesTheHitTestButNotTheStoredPosition) {
  auto* frame = new RecordingFrame();
  FrameObject_c* o = frame->Add("btn", 0.3f, 0.3f, 0.05f, 0.05f);
  frame->m_fOriginX = 0.1f;
  frame->m_fOriginY = 0.2f;
  frame->Show(true, true);
  Pass(0, 0);
  Pass(320, 320, {1});
  EXPECT_TRUE(frame->m_Log.empty());
  Pass(420, 520, {1});
  EXPECT_EQ(frame->m_Log, Log{"Command:btn"});
  float x, y;
  o->GetPosition(&x, &y);
  EXPECT_FLOAT_EQ(x, 0.3f);
  EXPECT_FLOAT_EQ(y, 0.3f);
}

TEST_F(FrameTest, DropFallbackAndCancel) {
  struct Case {
    bool drop, fallback;
    Log expected;
  } cases[] = {
      {true, false, {"DragStart:item", "Drop:item>slot"}},
      {false, true, {"DragStart:item", "Drop:item>slot", "DropFallback:item>slot"}},
      {false, false, {"DragStart:item", "Drop:item>slot", "DropFallback:item>slot", "DragCancel:item"}},
  };
  for (const Case& c : cases) {
    auto* frame = new RecordingFrame();
    frame->m_bTakeDrop = c.drop;
    frame->m_bTakeFallback = c.fallback;
    frame->Add("slot", 0.6f, 0.0f, 0.2f, 0.2f);
    FrameObject_c* item = frame->Add("item", 0.1f, 0.1f, 0.1f, 0.1f, FRAME_DRAGGABLE);
    frame->m_fOriginX = 0.05f;
    frame->Show(true, true);
    Pass(0, 0);
    Pass(160, 150, {1});
    EXPECT_EQ(frame->GetDraggedObject(), item);
    float offsetX, offsetY;
    frame->GetDragOffset(&offsetX, &offsetY);
    EXPECT_FLOAT_EQ(offsetX, 0.15f - 0.16f);
    // The drop search tests objects at their stored positions.
    Pass(700, 100, {9});
    EXPECT_EQ(frame->m_Log, c.expected);
    EXPECT_EQ(frame->GetDraggedObject(), nullptr);
    float x, y;
    item->GetPosition(&x, &y);
    EXPECT_FLOAT_EQ(x, 0.1f);  // back where the drag began, relative to the origin
    EXPECT_FLOAT_EQ(y, 0.1f);
    delete frame;
  }
}

TEST_F(FrameTest, HidingWhileDraggingEndsTheDrag) {
  auto* frame = new RecordingFrame();
  FrameObject_c* item = frame->Add("item", 0.1f, 0.1f, 0.1f, 0.1f, FRAME_DRAGGABLE);
  frame->Show(true, true);
  Pass(0, 0);
  Pass(150, 150, {1});
  ASSERT_EQ(frame->GetDraggedObject(), item);
  frame->Show(false, false);
  EXPECT_EQ(frame->GetDraggedObject(), nullptr);
  EXPECT_EQ(item->GetState(), FRAME_STATE_INACTIVE);
  // Deleting the dragged object from a dragging frame also ends it.
  frame->Show(true, true);
  Pass(0, 0);
  Pass(150, 150, {1});
  ASSERT_EQ(frame->GetDraggedObject(), item);
  frame->DeleteObject(item);
  EXPECT_EQ(frame->GetDraggedObject(), nullptr);
  Pass(150, 150, {9});
}

TEST_F(FrameTest, HandlersMayDeleteFramesAndObjectsDuringThePass) {
  auto* bottom = new RecordingFrame();
  bottom->Add("b", 0.0f, 0.0f, 1.0f, 1.0f);
  bottom->Show(true, false);
  auto* top = new RecordingFrame();
  top->m_bTakeCommand = false;
  top->Add("second", 0.0f, 0.0f, 1.0f, 1.0f);
  top->Add("first", 0.0f, 0.0f, 1.0f, 1.0f);
  top->Show(true, true);
  Pass(0, 0);
  // The first object's command deletes the next object, then the frame below.
  static RecordingFrame* s_pBottom;
  s_pBottom = bottom;
  top->m_pfnAfter = [](RecordingFrame* frame, const char* what) {
    if (std::string(what) != "Command") return;
    frame->DeleteObject(frame->FindObject("second", false));
    delete s_pBottom;
    s_pBottom = nullptr;
  };
  Pass(500, 500, {1});
  EXPECT_EQ(top->m_Log, Log{"Command:first"});
  // A frame that deletes itself in its handler is not touched again.
  top->m_pfnAfter = [](RecordingFrame* frame, const char* what) {
    if (std::string(what) == "Command") delete frame;
  };
  Pass(500, 500, {1}, 0.5);
  EXPECT_EQ(FramesGetListHead(), nullptr);
}

// A widget that keeps the messages it is sent; with a victim it deletes that one on the first.
class MessageWidget_c : public FrameObject_c {
 public:
  explicit MessageWidget_c(Log* log) : m_pLog(log) {}
  void OnFrameMessage(uint32_t message, void* data) override {
    m_pLog->push_back(std::string(GetName()) + ":" + std::to_string(message) + (data ? "+data" : ""));
    FrameObject_c* victim = m_pVictim;
    m_pVictim = nullptr;
    delete victim;  // may be this one: nothing of it is touched after
  }
  Log* m_pLog;
  FrameObject_c* m_pVictim = nullptr;
};

TEST_F(FrameTest, ABroadcastMessageReachesEveryWidgetOfEveryFrameShownOrNot) {
  Log log;
  auto* shown = new RecordingFrame();
  auto* hidden = new RecordingFrame();
  shown->Show(true, true);
  for (const char* name : {"b", "a"}) {
    auto* widget = new MessageWidget_c(&log);
    widget->SetName(name);
    shown->AddObject(widget, false);
  }
  auto* kept = new MessageWidget_c(&log);
  kept->SetName("kept");
  auto* self = new MessageWidget_c(&log);
  self->SetName("self");
  hidden->AddObject(kept, false);
  hidden->AddObject(self, false);
  self->m_pVictim = self;  // a widget may go while it is told
  hidden->Add("plain", 0.1f, 0.1f, 0.1f, 0.1f);  // a widget that keeps nothing ignores it
  FramesBroadcastMessage(kFrameMessageGameLeft, nullptr);
  // From the list's head (the frame shown in front), each frame's objects from their head.
  EXPECT_EQ(log, (Log{"a:256", "b:256", "self:256", "kept:256"}));
  log.clear();
  int data = 0;
  FramesBroadcastMessage(7, &data);
  EXPECT_EQ(log, (Log{"a:7+data", "b:7+data", "kept:7+data"}));
}

TEST_F(FrameTest, KeysSwallowedUnlessPassed) {
  auto* bottom = new RecordingFrame();
  bottom->Show(true, false);
  auto* top = new RecordingFrame();
  top->m_bTakeKeys = false;
  top->Show(true, true);
  Pass(0, 0);
  m_Keyboard.Events({0x801E});
  Pass(0, 0);
  EXPECT_EQ(top->m_Log, Log{"Key:30"});
  EXPECT_TRUE(bottom->m_Log.empty());
  top->SetPassUnhandledKeys(true);
  m_Keyboard.Events({0x801E});
  Pass(0, 0);
  EXPECT_EQ(bottom->m_Log, Log{"Key:30"});
}

TEST_F(FrameTest, EscapeAndEnterSendCancelAndOk) {
  Frame_c* frame = Frame_c::CreateEmpty(true);
  struct Probe : RecordingFrame {
    bool OnKey(uint8_t key, bool down, uint32_t modifiers) override {
      return Frame_c::OnKey(key, down, modifiers);
    }
  };
  auto* probe = new Probe();
  probe->Show(true, true);
  Pass(0, 0);
  m_Keyboard.Events({0x8001, 0x001C, 0x801C, 0x809C});
  Pass(0, 0);
  EXPECT_EQ(probe->m_Log, (Log{"Command:btn_cancel", "Command:btn_ok", "Command:btn_ok"}));
  delete frame;
}

TEST_F(FrameTest, BringToFrontKeepsTopMostFramesAbove) {
  auto* a = new RecordingFrame();
  auto* topMost = new RecordingFrame();
  topMost->m_bTopMost = 1;
  auto* b = new RecordingFrame();  // list: b, topMost, a
  a->BringToFront();
  FrameListNode_t* node = FramesGetListHead();
  EXPECT_EQ(node->m_pFrame, topMost);
  EXPECT_EQ(node->m_pNext->m_pFrame, a);
  EXPECT_EQ(node->m_pNext->m_pNext->m_pFrame, b);
}

TEST_F(FrameTest, TooltipTimers) {
  static FrameObjectTooltip_t s_Tip = {"tip", nullptr, 0.05};
  auto* frame = new RecordingFrame();
  frame->m_iTooltipId = 7;
  FrameObject_c* o = frame->Add("btn", 0.0f, 0.0f, 0.5f, 0.5f);
  o->m_pTooltip = &s_Tip;
  frame->Show(true, true);
  Pass(0, 0);
  FrameTooltip_t record;
  Pass(100, 100, {}, 0.02);
  EXPECT_EQ(FramesGetObjectTooltip(), nullptr);
  EXPECT_FALSE(FramesGetFrameTooltip(&record));
  Pass(100, 100, {}, 0.03);
  Pass(100, 100, {}, 0.03);
  EXPECT_EQ(FramesGetObjectTooltip(), &s_Tip);
  EXPECT_FALSE(FramesGetFrameTooltip(&record));  // its own delay is 0.5 s
  for (int i = 0; i < 10; ++i) Pass(100, 100, {}, 0.05);
  ASSERT_TRUE(FramesGetFrameTooltip(&record));
  EXPECT_EQ(record.m_iOwner, 7);
  // Leaving the object drops the tooltip.
  Pass(900, 900);
  EXPECT_EQ(FramesGetObjectTooltip(), nullptr);
}

TEST_F(FrameTest, ModalBoxesAndBatchedRendering) {
  auto* a = new RecordingFrame();
  auto* b = new RecordingFrame();
  a->Show(true, false);
  b->Show(true, false);
  FramesSetActiveExcept(false, b);
  EXPECT_EQ(a->GetFlags(), static_cast<uint32_t>(FRAME_VISIBLE));
  EXPECT_EQ(b->GetFlags(), 7u);
  FramesSetActiveExcept(true, nullptr);
  EXPECT_EQ(a->GetFlags(), 7u);
  // The pass draws every object of a frame once per pass, beginning one batch per run of kinds.
  static int s_iBegins, s_iDraws;
  s_iBegins = s_iDraws = 0;
  struct Counting : FrameObject_c {
    explicit Counting(uint32_t kind) { m_uDrawKind = kind; }
    int GetType() override { return 1; }
    void BeginDraw() override { ++s_iBegins; }
    void Update(double dt) override {
      FrameObject_c::Update(dt);
      ++s_iDraws;
    }
  };
  for (uint32_t kind : {1u, 1u, 1u, 9u, 9u, 1u}) a->AddObject(new Counting(kind), true);
  FramesUpdate(0.01);
  EXPECT_EQ(s_iDraws, 6);
  EXPECT_EQ(s_iBegins, 3);
}
}  // namespace
}  // namespace test
