// RenderDXCheckTest.cpp -- a failed Direct3D call ends the program with the source place and the result's
// text.
#include <gtest/gtest.h>

#include <csetjmp>
#include <cstdio>
#include <string>

#include "HXRender/rmode.h"
#include "HXRender/rmode_check.h"
#include "HXRender/rmode_states.h"
#include "core/Report.h"
#include "tests/HXRender/RenderTestSupport.h"

namespace {

// Checks the message a failed Direct3D call leaves and that the program ends with it.
// RenderDXResultText is first tried directly on known and unknown codes; then D3D9FailNext arms a
// failure that a render function runs into. The end is seen in two ways: EXPECT_EXIT runs the call
// in a child process and matches its exit code and output, while JumpBack, set as the fatal error
// hook, brings the text back into the running test.
TEST(RenderDXCheckTest, KnownCodesHaveTheirTexts) {
  struct Case {
    HRESULT code;
    const char* text;
  } cases[] = {
      {D3D_OK, "D3D_OK (No error occurred)"},
      {E_FAIL, "E_FAIL (An undetermined error occurred inside the Direct3D subsystem)"},
      {E_OUTOFMEMORY, "E_OUTOFMEMORY (Direct3D could not allocate sufficient memory to complete the call)"},
      {D3DERR_OUTOFVIDEOMEMORY, "D3DERR_OUTOFVIDEOMEMORY (Out of video memory)"},
      {D3DERR_DEVICELOST,
       "D3DERR_DEVICELOST (The device has been lost but cannot be reset at this time. Therefore, rendering "
       "is not "
       "possible)"},
      {D3DERR_DEVICENOTRESET,
       "D3DERR_DEVICENOTRESET (The device has been lost but can be reset at this time)"},
      {D3DERR_INVALIDCALL,
       "D3DERR_INVALIDCALL (The method call is invalid. For example, a method's parameter may not be a valid "
       "pointer)"},
      {D3DERR_NOTAVAILABLE, "D3DERR_NOTAVAILABLE (This device does not support the queried technique)"},
  };
  for (const Case& c : cases) EXPECT_STREQ(RenderDXResultText(c.code), c.text);
  // rfind from position 0 can match only at the very start, so this compares the beginning of a
  // longer text.
  EXPECT_EQ(
      std::string(RenderDXResultText(D3DOK_NOAUTOGEN)).rfind("D3DOK_NOAUTOGEN (This is a success code.", 0),
      0u);
}

TEST(RenderDXCheckTest, UnknownCodesShowHexAndSignedDecimal) {
  // The same 32 bits twice: 0x8876abcd is 2289478605 unsigned, and less 2^32 that is -2005488691.
  EXPECT_STREQ(RenderDXResultText(static_cast<HRESULT>(0x8876ABCDu)), "code=0x8876abcd (-2005488691)");
  EXPECT_STREQ(RenderDXResultText(static_cast<HRESULT>(7)), "code=0x00000007 (7)");
  // The buffer is the function's own: the next unknown code overwrites it.
  const char* first = RenderDXResultText(static_cast<HRESULT>(1234));
  RenderDXResultText(static_cast<HRESULT>(5678));
  // The old pointer now reads 5678, so a caller who wants to keep a text must copy it before
  // asking for the next.
  EXPECT_STREQ(first, "code=0x0000162e (5678)");
}

TEST(RenderDXCheckTest, SuccessCodeOtherThanZeroIsFatal) {
  static const char* const kRenderSourceName = "rmode";
  // The code counts as a success by its sign, yet anything but D3D_OK ends the program.
  EXPECT_EXIT(RENDER_DX(D3DOK_NOAUTOGEN), testing::ExitedWithCode(1),
              "rmode\\([0-9]+\\): DirectX call failed: D3DOK_NOAUTOGEN \\(This is a success code");
}

std::jmp_buf g_FatalJump;
std::string g_sFatalText;
void JumpBack(const char* text) {
  // The text is copied before the jump, which does not return here. No destructors run for the
  // frames jumped over, so they must hold nothing that needs one.
  g_sFatalText = text;
  std::longjmp(g_FatalJump, 1);
}

class RenderDXCheckDeviceTest : public test::RenderNullTest {};

TEST_F(RenderDXCheckDeviceTest, FailedViewportNamesTheDeviceLayerNotTheCall) {
  ASSERT_TRUE(RenderInit());
  D3D9FailNext(D3D9CALL_SetViewport, D3DERR_INVALIDCALL);
  SetFatalErrorHook(JumpBack);
  // setjmp gives 0 at first and 1 when JumpBack lands here, so the block is not entered twice.
  if (setjmp(g_FatalJump) == 0) {
    RenderSetViewport(nullptr);
    ADD_FAILURE() << "the failed call returned";
  }
  // The hook has to go before the exit check below, or the failure would jump instead of ending
  // the process.
  SetFatalErrorHook(nullptr);
  // "rmode(<line>): DirectX call failed: <text of the result>".
  const std::string prefix = "rmode(";
  const std::string middle = "): DirectX call failed: ";
  ASSERT_EQ(g_sFatalText.rfind(prefix, 0), 0u) << g_sFatalText;
  const size_t close = g_sFatalText.find(middle);
  ASSERT_NE(close, std::string::npos) << g_sFatalText;
  // What stands between the two fixed parts: "rmode(12): ..." would give "12".
  const std::string line = g_sFatalText.substr(prefix.size(), close - prefix.size());
  EXPECT_FALSE(line.empty());
  EXPECT_EQ(line.find_first_not_of("0123456789"), std::string::npos) << line;
  EXPECT_EQ(g_sFatalText.substr(close + middle.size()), RenderDXResultText(D3DERR_INVALIDCALL));
  EXPECT_EQ(g_sFatalText.find("SetViewport"), std::string::npos);
  EXPECT_EQ(g_sFatalText.find("g_pD3DDevice"), std::string::npos);

  // The first failure was used up above, so the second call needs its own.
  D3D9FailNext(D3D9CALL_SetViewport, D3DERR_INVALIDCALL);
  EXPECT_EXIT(RenderSetViewport(nullptr), testing::ExitedWithCode(1),
              "rmode\\([0-9]+\\): DirectX call failed: D3DERR_INVALIDCALL");
}

TEST_F(RenderDXCheckDeviceTest, UnknownResultIsFatalWithItsNumber) {
  ASSERT_TRUE(RenderInit());
  // A code without a text of its own: 0x80001234 is -2147483648 + 4660 = -2147478988.
  D3D9FailNext(D3D9CALL_Clear, static_cast<HRESULT>(0x80001234u));
  EXPECT_EXIT(RenderClear(D3DCLEAR_TARGET, 0, 1.0f, 0), testing::ExitedWithCode(1),
              "rmode\\([0-9]+\\): DirectX call failed: code=0x80001234 \\(-2147478988\\)");
}

}  // namespace
