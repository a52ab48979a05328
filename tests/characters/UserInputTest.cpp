// UserInputTest.cpp -- the current user-input object: what it answers blocked and open, its block
// count through nested reasons and replacement, and the pick ray that keeps following the cursor.
#include <gtest/gtest.h>

#include "characters/UserInput.h"
#include "input/ScreenPick.h"
#include "scene/CameraRegistry.h"
#include "scene/CameraView.h"
#include "tests/scene/CameraTestSupport.h"

namespace {
constexpr int kKeyA = 0x1E;
constexpr int kKeyS = 0x1F;

// The current user-input object is shared by the whole program, and a replacement takes over its
// predecessor's block count. Deleting it before and after each test makes every test start without
// an object and with no block left over from another one.
class UserInputTest : public testing::Test {
 protected:
  void SetUp() override { DeleteUserInput(); }
  void TearDown() override { DeleteUserInput(); }
};

// Everything a question can see at once: the left button pressed this frame and held, key A
// pressed this frame and held, key S let go this frame.
void PressLeftAndA(test::CameraPipeInput* input) {
  // Two frames are needed to make edges. S is down only in the first frame, so the second sees it
  // let go, while A and the left button are down only in the second, so they count as newly
  // pressed.
  input->Frame(0, 0, 0, 0, {kKeyS});
  input->Frame(0, 0, 0, 1, {kKeyA});
}

struct Answers_t {
  uint32_t mask;
  bool leftEvent, firstEventIsLeft, keyDown, keyPressed, keyReleased;
};

Answers_t Ask(AIUserInput_c* input) {
  // The first button event is read without asking for a count, so the array must be readable even
  // when the object is blocked or has no mouse. In those cases its first entry has to be something
  // other than 1.
  return {input->GetButtonMask(),  input->HasButtonEvent(1),    input->GetButtonEvents()[0] == 1,
          input->IsKeyDown(kKeyA), input->WasKeyPressed(kKeyA), input->WasKeyReleased(kKeyS)};
}
}  // namespace

TEST_F(UserInputTest, ABlockedObjectAnswersNothingPressedUntilEveryNestedBlockEnds) {
  test::CameraPipeInput devices;
  PressLeftAndA(&devices);
  SetUserInput(new AIUserInput_c());
  AIUserInput_c* input = GetUserInput();
  // Each step gives the call and the count expected after it. The third step matters most: one of
  // two blocks has ended, the count is 1, and the object must still answer nothing.
  struct Step_t {
    bool block;
    int32_t count;
  } const kSteps[] = {{true, 1}, {true, 2}, {false, 1}, {false, 0}};
  const Answers_t open = Ask(input);
  EXPECT_EQ(open.mask, 1u);
  EXPECT_TRUE(open.leftEvent && open.firstEventIsLeft && open.keyDown && open.keyPressed && open.keyReleased);
  EXPECT_FALSE(input->WasKeyReleased(kKeyA)) << "a key that went down was not let go";
  EXPECT_FALSE(input->WasKeyPressed(kKeyS));
  for (const Step_t& step : kSteps) {
    // Block returns the change it made, not the new count: the second raise returns 1 while the
    // count is 2.
    EXPECT_EQ(input->Block(step.block), step.block ? 1 : -1);
    EXPECT_EQ(input->GetBlockCount(), step.count);
    const Answers_t a = Ask(input);
    const bool blocked = step.count != 0;
    EXPECT_EQ(input->IsBlocked(), blocked) << step.count;
    EXPECT_EQ(a.mask, blocked ? 0u : 1u) << step.count;
    for (bool answer : {a.leftEvent, a.firstEventIsLeft, a.keyDown, a.keyPressed, a.keyReleased})
      EXPECT_EQ(answer, !blocked) << step.count;
  }
  // An unpaired unblock goes below 0, which blocks as well.
  input->Block(false);
  EXPECT_EQ(input->GetBlockCount(), -1);
  EXPECT_TRUE(input->IsBlocked());
  EXPECT_FALSE(input->IsKeyDown(kKeyA));
}

TEST_F(UserInputTest, WithoutAMouseTheMouseIsUnusedWhileKeysStillWork) {
  test::CameraPipeInput devices;
  PressLeftAndA(&devices);
  // The mouse goes only after the left press was fed in, so the zero mask comes from the missing
  // mouse and not from a button that was left alone.
  g_pMouse = nullptr;
  SetUserInput(new AIUserInput_c());
  const Answers_t a = Ask(GetUserInput());
  EXPECT_EQ(a.mask, 0u);
  EXPECT_FALSE(a.leftEvent);
  EXPECT_FALSE(a.firstEventIsLeft);
  EXPECT_TRUE(a.keyDown && a.keyPressed && a.keyReleased);
}

TEST_F(UserInputTest, ThePickRayFollowsTheCursorWhileBlockedAndIsMissingWithoutAnObject) {
  test::CameraPipeInput devices;
  CameraView_t* frozen = CameraFreeze();
  ASSERT_NE(frozen, nullptr);
  CameraViewReset(frozen);
  const D3DXVECTOR3 eye(2, 9, -6), at(2, 0, 4), up(0, 1, 0);
  D3DXMatrixLookAtLH(&frozen->m_View, &eye, &at, &up);
  // The camera matrix is kept as the inverse of the view, so both describe the same eye.
  D3DXMatrixInverse(&frozen->m_Camera, nullptr, &frozen->m_View);

  ScreenPickRay_t ray = {};
  EXPECT_FALSE(GetPickRay(&ray)) << "no object, no ray";
  SetUserInput(new AIUserInput_c());
  GetUserInput()->Block(true);
  // Two cursor places are tried under one block. A ray remembered from x = 100 would fail at x =
  // 500.
  for (const int32_t x : {100, 500}) {
    devices.Cursor(x, 300);
    ScreenPickRay_t expected;
    ScreenPickRay(&expected, x, 300, &frozen->m_Projection, &frozen->m_View);
    ASSERT_TRUE(GetPickRay(&ray)) << x;
    EXPECT_EQ(ray.m_Origin, expected.m_Origin) << x;
    EXPECT_EQ(ray.m_Direction, expected.m_Direction) << x;
  }
  // Without a mouse the cursor counts as the window's corner.
  g_pMouse = nullptr;
  ScreenPickRay_t corner;
  ScreenPickRay(&corner, 0, 0, &frozen->m_Projection, &frozen->m_View);
  ASSERT_TRUE(GetPickRay(&ray));
  EXPECT_EQ(ray.m_Direction, corner.m_Direction);
  EXPECT_TRUE(CameraUnfreeze(frozen));
  // The input object still exists here, so the refusal that follows can only come from the missing
  // camera record.
  CameraClearAll();
  EXPECT_FALSE(GetPickRay(&ray)) << "no camera record, no ray";
}

TEST_F(UserInputTest, AReplacingObjectTakesOverTheBlockSoThePairedUnblockFreesInput) {
  SetUserInput(new AIUserInput_c());
  GetUserInput()->Block(true);
  SetUserInput(new AIUserInput_c());
  AIUserInput_c* replacement = GetUserInput();
  EXPECT_EQ(replacement->GetBlockCount(), 1);
  replacement->Block(false);
  EXPECT_FALSE(replacement->IsBlocked()) << "a fresh count would have gone to -1, blocked for good";
  DeleteUserInput();
  EXPECT_EQ(GetUserInput(), nullptr);
}
