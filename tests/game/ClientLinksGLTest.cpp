// ClientLinksGLTest.cpp -- an auto-save's thumbnail on the OpenGL device: a back buffer cleared in
// four colours arrives scaled to 170 x 128 in the published thumbnail, against a reference image.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "HXRender/rmode_states.h"
#include "game/AfterDrawing.h"
#include "game/ClientLinks.h"
#include "net/GameClient.h"
#include "net/GameNetLobbyMessages.h"
#include "net/ModuleGameNet.h"
#include "net/NetLink.h"
#include "net/SharedBlock.h"
#include "tests/HXRender/RenderTestSupport.h"
#include "tests/TestSupport.h"

namespace {
// The fixture starts a local network and a client that counts as logged in. The test paints the
// back buffer, triggers the auto-save and runs the after-draw callback by hand, then picks the
// finished thumbnail out of a shared block. Hooks, callback and client pointer are global, so
// TearDown clears them before the network stops.
constexpr int kEdge = 64;
// The scaling filter may differ by a step between drivers.
constexpr int kTolerance = 8;

class ClientLinksGL : public test::RenderGLDrawTest {
 protected:
  ClientLinksGL() : RenderGLDrawTest(kEdge) {}
  void SetUp() override {
    RenderGLDrawTest::SetUp();
    ASSERT_TRUE(GetModuleGameNet()->Init());
    ASSERT_TRUE(NetworkStartLocal());
    GameClientLinksInstall();
    CreateGameClient();
    // Set directly, so no login exchange has to run first.
    g_pGameClient->m_iConnectionState = GAME_CLIENT_LOGGED_IN;
  }
  void TearDown() override {
    g_pGameClient->Release();
    g_pGameClient = nullptr;
    g_GameClientHooks = {};
    AppSetAfterDrawCallback(nullptr);
    NetworkStop();
    GetModuleGameNet()->Shutdown();
    RenderGLDrawTest::TearDown();
  }
};
}  // namespace

TEST_F(ClientLinksGL, TheAutosaveThumbnailIsTheScaledBackBuffer) {
  const DWORD half = kEdge / 2;
  const D3DCOLOR colours[4] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00};
  for (int q = 0; q < 4; ++q) {
    // The low bit of q picks the column and the high bit the row: q = 1 starts at (32, 0), q = 2
    // at (0, 32). The clear is limited to that viewport.
    D3DVIEWPORT9 quarter = {(q & 1) * half, (q >> 1) * half, half, half, 0.0f, 1.0f};
    RenderSetViewport(&quarter);
    RenderClear(D3DCLEAR_TARGET, colours[q], 1.0f, 0);
  }
  RenderSetViewport(nullptr);
  g_pGameClient->m_Autosave.Trigger();
  // Nothing is drawn between the passes, so the four colours stay in place whichever pass takes
  // the picture.
  for (int frame = 0; frame < 11; ++frame) AppRunAfterDrawing();
  const uint8_t* pixels = nullptr;
  // The test doesn't know the block's serial, so it tries 1 to 999 and stops at the first hit.
  for (int32_t serial = 1; serial < 1000 && !pixels; ++serial)
    pixels = SharedBlockFind(SHARED_BLOCK_CLIENT_THUMBNAIL, serial, kThumbnailSize);
  ASSERT_NE(pixels, nullptr);
  std::vector<uint32_t> argb(kThumbnailWidth * kThumbnailHeight);
  std::memcpy(argb.data(), pixels, kThumbnailSize);
  // Alpha is forced to opaque so that only colour decides the comparison.
  for (uint32_t& pixel : argb) pixel |= 0xFF000000u;
  std::string message;
  EXPECT_TRUE(test::MatchReference("game/reference/autosave_thumbnail.ppm", argb, kThumbnailWidth,
                                   kThumbnailHeight, kTolerance, &message))
      << message;
}
