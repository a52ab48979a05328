// ShaderConstantsTest.cpp -- the constant registers' shadow copies: only runs of changed registers
// reach the device.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "HXRender/rmode.h"
#include "HXRender/rshaders.h"
#include "core/CallbackLists.h"
#include "tests/HXRender/RenderTestSupport.h"

namespace {

// Runs each test on the null device with an empty call log. The tests send constants through the
// two setters, then compare what the log, the device and the shadow copies hold, so an upload that
// was skipped shows up as a missing record and not only as an unchanged value.
class ShaderConstantsTest : public test::RenderNullTest {
 protected:
  // The log is cleared last, after RenderInit, so that the counts in the tests start at zero and
  // hold only the tests' own uploads.
  void SetUp() override {
    RenderNullTest::SetUp();
    ASSERT_TRUE(RenderInit());
    Recording().Reset();
  }
  // (start, count) of each upload of the kind, in order.
  static std::vector<std::pair<uint64_t, uint64_t>> Uploads(D3D9Call_e call) {
    std::vector<std::pair<uint64_t, uint64_t>> uploads;
    for (const D3D9CallRecord_t& r : Recording().Calls(call)) uploads.push_back({r.a, r.b});
    return uploads;
  }
  using Runs = std::vector<std::pair<uint64_t, uint64_t>>;
};

// Four floats make one register, and the values count upward, so component c of register r is base
// + 4r + c. With base 1, register 2 holds 9, 10, 11, 12. As no value repeats, data taken from the
// wrong place is noticed.
std::vector<float> Registers(int count, float base) {
  std::vector<float> data(static_cast<size_t>(count) * 4);
  for (size_t i = 0; i < data.size(); ++i) data[i] = base + static_cast<float>(i);
  return data;
}

TEST_F(ShaderConstantsTest, OnlyRunsOfChangedRegistersAreSent) {
  std::vector<float> data = Registers(10, 1.0f);
  ASSERT_TRUE(RenderSetVertexShaderConstants(0, data.data(), 10));
  EXPECT_EQ(Uploads(D3D9CALL_SetVertexShaderConstantF), (Runs{{0, 10}}));
  ASSERT_TRUE(RenderSetVertexShaderConstants(0, data.data(), 10));
  EXPECT_EQ(Count(D3D9CALL_SetVertexShaderConstantF), 1) << "nothing changed";

  // Index 9 is the second component of register 2 and index 31 the last of register 7. One changed
  // component sends its whole register, and the equal registers between them split the upload in
  // two.
  data[2 * 4 + 1] = -5.0f;
  data[7 * 4 + 3] = -6.0f;
  RenderSetVertexShaderConstants(0, data.data(), 10);
  EXPECT_EQ(Uploads(D3D9CALL_SetVertexShaderConstantF), (Runs{{0, 10}, {2, 1}, {7, 1}}));

  // Registers 1 to 3 adjoin and go out as one run, {1, 3}. Register 4 is unchanged, so 5 needs a
  // run of its own.
  for (int r : {1, 2, 3, 5}) data[r * 4] += 100.0f;
  RenderSetVertexShaderConstants(0, data.data(), 8);
  EXPECT_EQ(Uploads(D3D9CALL_SetVertexShaderConstantF), (Runs{{0, 10}, {2, 1}, {7, 1}, {1, 3}, {5, 1}}));

  // The device got the values of each register, from the right place in the data.
  float device[40];
  g_pD3DDevice->GetVertexShaderConstantF(0, device, 10);
  EXPECT_EQ(std::memcmp(device, data.data(), 40 * sizeof(float)), 0);
  EXPECT_EQ(std::memcmp(RenderGetVertexShaderShadow(), data.data(), 40 * sizeof(float)), 0);

  // An upload starting further on compares against the right shadow registers.
  RenderSetVertexShaderConstants(3, data.data() + 12, 4);
  // The data from float 12 on is what registers 3 to 6 already hold, so the count stays at the
  // five runs sent so far.
  EXPECT_EQ(Count(D3D9CALL_SetVertexShaderConstantF), 5);
  // Register 4 holds 17 to 20 and is now given register 0's values, 1 to 4, so it must be sent.
  RenderSetVertexShaderConstants(4, data.data(), 1);
  EXPECT_EQ(Uploads(D3D9CALL_SetVertexShaderConstantF).back(), (std::pair<uint64_t, uint64_t>{4, 1}));
}

TEST_F(ShaderConstantsTest, ComponentsCompareAsFloats) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  float a[8] = {0.0f, 1.0f, 2.0f, nan, 0.0f, 0.0f, 0.0f, 0.0f};
  // Register 4 gets the NaN and register 5 gets zeros. On the second, identical call register 5
  // compares equal and is left out, while register 4 goes out again. A comparison of bytes would
  // have skipped both.
  RenderSetPixelShaderConstants(4, a, 2);
  RenderSetPixelShaderConstants(4, a, 2);
  EXPECT_EQ(Uploads(D3D9CALL_SetPixelShaderConstantF), (Runs{{4, 2}, {4, 1}})) << "a NaN never equals";
  float b[8] = {0.0f, 1.0f, 2.0f, 3.0f, -0.0f, -0.0f, -0.0f, -0.0f};
  RenderSetPixelShaderConstants(4, b, 2);
  EXPECT_EQ(Uploads(D3D9CALL_SetPixelShaderConstantF).back(), (std::pair<uint64_t, uint64_t>{4, 1}))
      << "-0 equals +0, so register 5 is not sent";
}

TEST_F(ShaderConstantsTest, ResetForgetsEveryRegister) {
  std::vector<float> data = Registers(4, 0.0f);
  RenderSetVertexShaderConstants(100, data.data(), 4);
  RenderSetPixelShaderConstants(0, data.data(), 4);
  RenderResetShaderConstants();
  // Every component of both shadow copies must read as the largest finite float after a reset,
  // including registers that were never set.
  for (int i = 0; i < RENDER_VERTEX_CONSTANTS * 4; ++i)
    ASSERT_EQ(RenderGetVertexShaderShadow()[i], 3.4028235e38f);
  for (int i = 0; i < RENDER_PIXEL_CONSTANTS * 4; ++i)
    ASSERT_EQ(RenderGetPixelShaderShadow()[i], 3.4028235e38f);
  const float largest[4] = {3.4028235e38f, 3.4028235e38f, 3.4028235e38f, 3.4028235e38f};
  // The one counted upload is the one made before the reset. A register that is given exactly the
  // reset value looks unchanged, so the reset does not force every later upload through.
  RenderSetVertexShaderConstants(1023, largest, 1);
  EXPECT_EQ(Count(D3D9CALL_SetVertexShaderConstantF), 1) << "the reset value itself is not sent";
  // The same data as before the reset is sent once more, because the shadow copies no longer hold
  // it.
  RenderSetVertexShaderConstants(100, data.data(), 4);
  RenderSetPixelShaderConstants(0, data.data(), 4);
  EXPECT_EQ(Count(D3D9CALL_SetVertexShaderConstantF), 2);
  EXPECT_EQ(Count(D3D9CALL_SetPixelShaderConstantF), 2);

  // Setting the video mode resets them too: the same upload reaches the new device.
  RenderVideoMode_t mode = *RenderGetVideoMode();
  ASSERT_TRUE(RenderSetVideoMode(&mode));
  // Cleared after the mode change, so the single upload expected below can only come from the next
  // call.
  Recording().Reset();
  RenderSetVertexShaderConstants(100, data.data(), 4);
  EXPECT_EQ(Count(D3D9CALL_SetVertexShaderConstantF), 1);
}

TEST_F(ShaderConstantsTest, RangesPastTheRegisterFilesAreRefused) {
  // The callback is a lambda without captures, so the list it fills has to be static. It is
  // emptied first in case the test runs more than once in a process.
  static std::vector<std::string> warnings;
  warnings.clear();
  g_WarningCallbacks.Add([](const char* text) { warnings.push_back(text); });
  std::vector<float> data = Registers(8, 1.0f);
  // 1020 + 4 = 1024 ends exactly at the last register, c1023. One register further is refused as a
  // whole: c1021 to c1023 are not sent either.
  EXPECT_TRUE(RenderSetVertexShaderConstants(1020, data.data(), 4));
  EXPECT_FALSE(RenderSetVertexShaderConstants(1021, data.data(), 4));
  EXPECT_FALSE(RenderSetVertexShaderConstants(-1, data.data(), 2));
  EXPECT_FALSE(RenderSetVertexShaderConstants(0, data.data(), -1));
  // A count of zero is accepted even with the start just past the last register, and it uploads
  // nothing.
  EXPECT_TRUE(RenderSetVertexShaderConstants(1024, data.data(), 0));
  EXPECT_TRUE(RenderSetPixelShaderConstants(92, data.data(), 4));
  EXPECT_FALSE(RenderSetPixelShaderConstants(93, data.data(), 4));
  // Start plus count exceeds the largest 32-bit int, so the range check must not depend on that
  // sum fitting. The data holds only 8 registers, so the refusal also has to come before anything
  // is read.
  EXPECT_FALSE(RenderSetPixelShaderConstants(2147483000, data.data(), 2000));
  EXPECT_EQ(Uploads(D3D9CALL_SetVertexShaderConstantF), (Runs{{1020, 4}}));
  EXPECT_EQ(Uploads(D3D9CALL_SetPixelShaderConstantF), (Runs{{92, 4}}));
  // Three vertex and two pixel ranges were refused, with one warning each in the order of the
  // calls. That makes index 3 the first pixel warning, whose last register is 93 + 4 - 1 = 96.
  ASSERT_EQ(warnings.size(), 5u);
  EXPECT_EQ(warnings[0],
            "RenderSetVertexShaderConstants(): registers 1021 to 1024 lie outside c0 to c1023.\n");
  EXPECT_EQ(warnings[3], "RenderSetPixelShaderConstants(): registers 93 to 96 lie outside c0 to c95.\n");
}

}  // namespace
