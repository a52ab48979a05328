// ClientTimeShiftFadeGLTest.cpp -- a time shift's fade on the OpenGL device (Mesa, off-screen): the
// server's NET_MSG_TIMESHIFT through the client's dispatcher, the game's frames stepped to half
// the shift's duration, and the screen fade drawn over a frame cleared to a known colour, against
// a 64 x 64 reference image.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "HXRender/rmode_states.h"
#include "HXRender/rmode_textures.h"
#include "HXWorld/ScreenFade.h"
#include "game/ModuleGameTimeTrackers.h"
#include "net/GameNetDescriptor.h"
#include "net/GameNetMapMessages.h"
#include "net/ModuleGameNet.h"
#include "net/handlers/ClientMessageHandlers.h"
#include "tests/HXRender/RenderTestSupport.h"
#include "tests/TestSupport.h"
#include "tests/net/handlers/ClientDispatchSupport.h"

namespace {
constexpr int kEdge = 64;
// One step of blending may round apart between GL drivers: 4 of 255 per channel.
constexpr int kTolerance = 4;
constexpr uint32_t kKnownColour = 0xFF40A0E0u;

class ClientTimeShiftFadeGL : public test::RenderGLDrawTest {
 protected:
  ClientTimeShiftFadeGL() : RenderGLDrawTest(kEdge) {}
  void SetUp() override {
    RenderGLDrawTest::SetUp();
    ASSERT_TRUE(GetModuleGameNet()->Init());
    ClientRegisterMessageHandlers();
    ScreenFadeReset();
    ASSERT_TRUE(GetModuleGameTimeTrackers()->Init());
  }
  void TearDown() override {
    GetModuleGameTimeTrackers()->Shutdown();
    ScreenFadeReset();
    GetModuleGameNet()->Shutdown();
    RenderGLDrawTest::TearDown();
  }
  static void Dispatch(const void* record) { ASSERT_TRUE(test::DispatchToClient(record)); }
  // The game's frames in its order: the world frame moves the screen fade, then the timed fades
  // that waited start.
  static void RunFrames(int frames, double seconds) {
    for (int i = 0; i < frames; ++i) {
      ScreenFadeUpdate(seconds);
      GetModuleGameTimeTrackers()->Update(seconds);
    }
  }
  // A frame of the known colour with the screen fade drawn over it, as the world frame ends.
  static std::vector<uint32_t> DrawFrame() {
    RenderSetRenderTarget(RenderDefaultColorBufferObject(), RenderDefaultZBufferObject());
    RenderClear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kKnownColour, 1.0f, 0);
    ScreenOverlayDraw();
    return test::ReadRenderTarget(RenderDefaultColorBufferObject());
  }
};

// Six game hours over 4 seconds fade to black at a tenth over the first 2 seconds: at half the
// shift the known colour shows through at nine tenths everywhere (the alpha byte of 0.1 is 26).
TEST_F(ClientTimeShiftFadeGL, HalfwayThroughATimeShiftTheKnownColourShowsThroughATenthBlack) {
  NetMsgTimeShift_t shift = {NET_MSG_TIMESHIFT, 4.0, 6.0, 1};
  Dispatch(&shift);
  // The frame the message arrives in starts the first fade; the second waits 2 s.
  GetModuleGameTimeTrackers()->Update(0.0);
  RunFrames(8, 0.25);
  const std::vector<uint32_t> pixels = DrawFrame();
  ASSERT_EQ(pixels.size(), static_cast<size_t>(kEdge * kEdge));
  for (int shiftBits : {16, 8, 0}) {
    const double known = (kKnownColour >> shiftBits) & 0xFF;
    const int expected = static_cast<int>(std::lround(known * (255 - 26) / 255.0));
    const int centre = static_cast<int>((pixels[(kEdge / 2) * kEdge + kEdge / 2] >> shiftBits) & 0xFF);
    EXPECT_LE(std::abs(centre - expected), kTolerance) << "channel at bit " << shiftBits;
  }
  std::string message;
  EXPECT_TRUE(test::MatchReference("net/reference/timeshift_fade_half.ppm", pixels, kEdge, kEdge, kTolerance,
                                   &message))
      << message;
}

}  // namespace
