// FrameActivatorTest.cpp -- activation fades, the alpha byte, the grid snap, hit tests and the
// batching of draws.
#include <gtest/gtest.h>

#include "ui/FrameEngine.h"
#include "ui/FrameObject.h"

namespace {
// The colour word holds alpha in its top byte, so the shift leaves 0 to 255 and the cases compare
// plain numbers.
uint32_t Alpha(const FrameActivator_c& a) { return a.GetColor() >> 24; }

// Stands in for a drawable frame: the overrides only count and skip the base class, so no device
// is needed. The type and draw kind it is given are the two values PrepareDraw compares.
class CountingObject : public FrameObject_c {
 public:
  explicit CountingObject(int type, uint32_t kind) : m_iType(type) { m_uDrawKind = kind; }
  int GetType() override { return m_iType; }
  void BeginDraw() override { ++m_iBegins; }
  void EndDraw() override { ++m_iEnds; }
  int m_iType, m_iBegins = 0, m_iEnds = 0;
};
}  // namespace

TEST(FrameActivatorTest, InterruptedFadeTurnsBackFromWhereItStands) {
  FrameActivator_c a;
  a.Activate(true, false);
  EXPECT_EQ(a.GetState(), FRAME_STATE_ACTIVATING);
  EXPECT_DOUBLE_EQ(a.GetFade().m_dTimeLeft, 1.0);
  a.Update(0.25);
  EXPECT_FLOAT_EQ(a.GetFade().m_fValue, 0.25f);
  a.Activate(false, false);
  EXPECT_EQ(a.GetState(), FRAME_STATE_DEACTIVATING);
  // The way back takes only the share already covered: from 0.25 down to 0 at one unit a second is
  // 0.25 s.
  EXPECT_NEAR(a.GetFade().m_dTimeLeft, 0.25, 1e-6);
  a.Update(0.25);
  EXPECT_EQ(a.GetState(), FRAME_STATE_INACTIVE);
  a.Activate(true, false);
  EXPECT_DOUBLE_EQ(a.GetFade().m_dTimeLeft, 1.0);
  // Asking again for where it already heads changes nothing.
  a.Update(0.5);
  a.Activate(true, false);
  EXPECT_NEAR(a.GetFade().m_dTimeLeft, 0.5, 1e-6);
}

TEST(FrameActivatorTest, OpacityZeroCompletesOnTheNextUpdate) {
  FrameActivator_c a;
  a.SetAlpha(0);
  a.Activate(true, false);
  // The fade starts at 0 and its target is 0 too, so no time is left. The state still waits for an
  // Update to move on, in both directions.
  EXPECT_DOUBLE_EQ(a.GetFade().m_dTimeLeft, 0.0);
  a.Update(0.001);
  EXPECT_EQ(a.GetState(), FRAME_STATE_ACTIVE);
  a.Activate(false, false);
  a.Update(0.001);
  EXPECT_EQ(a.GetState(), FRAME_STATE_INACTIVE);
}

TEST(FrameActivatorTest, AlphaRulesByFlags) {
  struct Case {
    uint32_t flags;
    uint32_t midFade, finished;
  } cases[] = {
      {0, 200, 200},                                   // always the opacity
      {FRAME_FADING, 0, 200},                          // switches when the fade ends
      {FRAME_FADING | FRAME_ALPHA_FOLLOWS, 100, 200},  // value x 255, truncated
  };
  for (const Case& c : cases) {
    FrameActivator_c a;
    // Flags go in before SetAlpha, which on an inactive object leaves the fade at 0 with
    // FRAME_FADING but puts it at the opacity without.
    a.m_uFlags = c.flags;
    a.SetAlpha(200);
    a.Activate(true, false);
    a.Update(0.5);  // value 200/255 x 0.5
    EXPECT_EQ(Alpha(a), c.midFade) << c.flags;
    // 0.5 + 0.6 overshoots the one second fade, so the end does not hang on an exact sum.
    a.Update(0.6);
    EXPECT_EQ(a.GetState(), FRAME_STATE_ACTIVE);
    EXPECT_EQ(Alpha(a), c.finished) << c.flags;
  }
}

TEST(FrameActivatorTest, SetAlphaByState) {
  FrameActivator_c a;
  a.m_uFlags = FRAME_FADING;
  a.SetAlpha(100);  // inactive: fade 0, alpha 0
  EXPECT_EQ(Alpha(a), 0u);
  EXPECT_FLOAT_EQ(a.GetFade().m_fValue, 0.0f);
  a.Activate(true, false);
  // Runs well past the fade's second, because the next SetAlpha acts at once only in the active
  // state.
  a.Update(2.0);
  a.SetAlpha(50);  // active: at once
  EXPECT_EQ(Alpha(a), 50u);
  EXPECT_FLOAT_EQ(a.GetFade().m_fValue, 50.0f / 255.0f);
  a.Activate(false, false);
  a.SetAlpha(80);  // deactivating: retargeted to the new opacity over the deactivation time
  EXPECT_FLOAT_EQ(a.GetFade().m_fTarget, 80.0f / 255.0f);
  // The full second applies although the fade stands at 50/255, just 30/255 from its target; an
  // interrupted Activate scales the time instead.
  EXPECT_DOUBLE_EQ(a.GetFade().m_dTimeLeft, 1.0);
  // Without fading the fade simply stands at the opacity.
  FrameActivator_c plain;
  plain.SetAlpha(128);
  EXPECT_FLOAT_EQ(plain.GetFade().m_fValue, 128.0f / 255.0f);
}

TEST(FrameActivatorTest, HiddenIsNeverActive) {
  FrameActivator_c a;
  a.Activate(true, false);
  // Activating already counts as active, before any Update.
  EXPECT_TRUE(a.IsActive());
  a.SetFlag(FRAME_HIDDEN, true);
  EXPECT_FALSE(a.IsActive());
  a.Reset();
  EXPECT_EQ(a.GetState(), FRAME_STATE_INACTIVE);
}

// Positions go to pixel middles of a 1024 x 768 grid: the pixel number is cut toward zero, then
// half a pixel is added above zero and taken off otherwise. So -0.1 gives -102.4, -102, then
// -102.5, and 0 itself lands on -0.5.
TEST(FrameObjectTest, UpdateSnapsToTheGridUnlessTold) {
  struct Case {
    float x, y;
    uint32_t flags;
    float expectX, expectY;
  } cases[] = {
      {0.5f, 0.5f, 0, 512.5f / 1024.0f, 384.5f / 768.0f},
      {-0.1f, 0.0f, 0, (-102.0f - 0.5f) / 1024.0f, -0.5f / 768.0f},
      {0.0f, 0.25f, 0, -0.5f / 1024.0f, 192.5f / 768.0f},
      {0.123f, 0.456f, FRAME_NO_SNAP, 0.123f, 0.456f},
  };
  for (const Case& c : cases) {
    FrameObject_c o;
    o.m_uFlags = c.flags;
    o.SetPositionDirect(c.x, c.y);
    o.Update(0.01);
    float x, y;
    o.GetPosition(&x, &y);
    EXPECT_FLOAT_EQ(x, c.expectX) << c.x;
    EXPECT_FLOAT_EQ(y, c.expectY) << c.y;
  }
}

TEST(FrameObjectTest, HitTestIncludesBothEdges) {
  // On this screen the frame covers x 250 to 750 and y 250 to 375, so the misses lie one pixel
  // outside. The fractions are exact in binary, which lets the edges compare equal.
  FramesSetScreenSize(1000, 500);
  FrameObject_c o;
  o.SetPositionDirect(0.25f, 0.5f);
  o.SetSize(0.5f, 0.25f);
  struct Case {
    int px, py;
    bool hit;
  } cases[] = {{250, 250, true}, {750, 375, true}, {751, 300, false}, {500, 249, false}, {500, 376, false}};
  for (const Case& c : cases) EXPECT_EQ(o.HitTest(c.px, c.py), c.hit) << c.px << "," << c.py;
  // A negative width never hits.
  o.SetSize(-0.1f, 0.25f);
  // The right edge is now 0.15, left of the left edge at 0.25. The point at 0.24, 0.6 lies between
  // them and inside the height, so only the width can refuse it.
  EXPECT_FALSE(o.HitTest(240, 300));
  // A size of 0 is not stored: the hit test keeps dividing by the last real size.
  FramesSetScreenSize(0, 0);
  EXPECT_EQ(FramesGetScreenWidth(), 1000);
  // The screen size outlives this test, so 1000 x 500 would otherwise carry over into later ones.
  FramesSetScreenSize(1024, 768);
}

TEST(FrameObjectTest, OnClickAcceptsPressesAndDraggablesEverything) {
  FrameObject_c o;
  EXPECT_TRUE(o.OnClick(FRAME_MOUSE_LEFT_DOWN));
  EXPECT_TRUE(o.OnClick(FRAME_MOUSE_RIGHT_DOWN));
  EXPECT_FALSE(o.OnClick(FRAME_MOUSE_LEFT_UP));
  o.SetEnabled(false);
  EXPECT_TRUE(o.OnClick(FRAME_MOUSE_LEFT_DOWN));  // still accepted, without sound
  o.m_uFlags = FRAME_DRAGGABLE;
  EXPECT_TRUE(o.OnClick(FRAME_MOUSE_RIGHT_UP));
}

TEST(FrameObjectTest, PrepareDrawBatchesTheSameTypeAndKind) {
  CountingObject a(1, 1), b(1, 1), c(1, 9), d(4, 9);
  // The argument is the object drawn before; null means there is no batch to end.
  a.PrepareDraw(nullptr);
  EXPECT_EQ(a.m_iBegins, 1);
  b.PrepareDraw(&a);
  EXPECT_EQ(a.m_iEnds + b.m_iBegins, 0);
  c.PrepareDraw(&b);  // another kind
  // The batch a began is ended through b, the last object to join it.
  EXPECT_EQ(b.m_iEnds, 1);
  EXPECT_EQ(c.m_iBegins, 1);
  // d shares kind 9 with c, so the type alone forces the new batch.
  d.PrepareDraw(&c);  // another type
  EXPECT_EQ(c.m_iEnds, 1);
  EXPECT_EQ(d.m_iBegins, 1);
}
