// AppFrameServicesTest.cpp -- the application's small frame services: the numbering of screenshot
// files, the Print Screen and console keys, the capture's paused start and the Tab toggle, and the
// sound listener that follows the camera or the active party member.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "characters/NPC.h"
#include "characters/Party.h"
#include "core/ModuleQrnConfig.h"
#include "game/AppFrameServices.h"
#include "HXRender/rvideo.h"
#include "game/Application.h"
#include "game/PlayerProfiles.h"
#include "input/InputDeviceKeyboard.h"
#include "input/ModuleInput.h"
#include "platform/win32/Win32VirtualKeys.h"
#include "platform/win32/Win32WindowRecord.h"
#include "scene/Camera.h"
#include "scene/CameraRegistry.h"
#include "sound/SoundMixer.h"
#include "tests/TestSupport.h"
#include "tests/sound/SoundTestSupport.h"

namespace {
// A keyboard whose frame events the test sets.
class TestKeyboard : public InputDeviceKeyboard_c {
 public:
  TestKeyboard() : InputDeviceKeyboard_c(nullptr) {}
  void Events(std::initializer_list<uint16_t> events) {
    int i = 0;
    for (uint16_t e : events) m_uKeyEvents[i++] = e;
    m_uKeyEvents[i] = 0;
  }
};

std::string Folder(const char* name) {
  const std::string folder = test::ScratchDir() + "/" + name;
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

TEST(ScreenshotNames, TheNextNumberFollowsTheLargestOfTheFolder) {
  struct Case {
    std::vector<std::string> files;
    const char* next;
  };
  const Case cases[] = {
      {{}, "shot_0001.bmp"},
      {{"shot_0007.bmp", "shot_0012.bmp"}, "shot_0013.bmp"},
      // No digits after the prefix count as 0; other names are not screenshots.
      {{"shot_abc.bmp", "shot_.bmp", "other_0099.bmp", "shot_0050.tga"}, "shot_0001.bmp"},
      {{"SHOT_0003.BMP", "shot_9999.bmp"}, "shot_10000.bmp"},
      {{"shot_12x.bmp"}, "shot_0013.bmp"},
  };
  for (const Case& c : cases) {
    const std::string folder = Folder("shots");
    for (const std::string& file : c.files) ASSERT_TRUE(test::WriteFile(folder + "/" + file, "")) << file;
    EXPECT_STREQ(NextScreenshotName(folder.c_str()).Get(), c.next) << c.files.size();
  }
  // A folder of a screenshot's name is passed over.
  const std::string folder = Folder("shots");
  std::filesystem::create_directories(folder + "/shot_0040.bmp");
  ASSERT_TRUE(test::WriteFile(folder + "/shot_0002.bmp", ""));
  EXPECT_STREQ(NextScreenshotName(folder.c_str()).Get(), "shot_0003.bmp");
}

class AppKeysTest : public testing::Test {
 protected:
  void SetUp() override {
    m_pSaved = g_pKeyboard;
    g_pKeyboard = &m_Keyboard;
    m_Data = Folder("appkeys");
    mq::SetProfileRootOverride(m_Data.c_str());
    AppFrameServicesRecordReset();
  }
  void TearDown() override {
    mq::SetProfileRootOverride(nullptr);
    g_pKeyboard = m_pSaved;
    AppFrameServicesRecordReset();
  }
  TestKeyboard m_Keyboard;
  InputDeviceKeyboard_c* m_pSaved = nullptr;
  std::string m_Data;
};

TEST_F(AppKeysTest, HoldingPrintScreenTakesOneShotWhenTheKeyComesUpWithoutAlt) {
  // Down, held (repeats are not key events), up: one screenshot, at the up.
  for (std::initializer_list<uint16_t> frame :
       {std::initializer_list<uint16_t>{0x80B7}, {}, {}, {0x00B7}, {}}) {
    m_Keyboard.Events(frame);
    AppKeyChecks();
  }
  EXPECT_EQ(AppFrameServicesRecord().m_iScreenshots, 1);
  EXPECT_EQ(AppFrameServicesRecord().m_iKeyChecks, 5);
  // With Alt held the key takes none; the keypad's multiply coming up toggles the console.
  m_Keyboard.m_bAlt = 1;
  m_Keyboard.Events({0x80B7, 0x00B7, 0x8037, 0x0037});
  AppKeyChecks();
  EXPECT_EQ(AppFrameServicesRecord().m_iScreenshots, 1);
  EXPECT_EQ(AppFrameServicesRecord().m_iConsoleToggles, 1);
  // Screenshots go into the data folder, never the working folder.
  EXPECT_STREQ(ScreenshotFolder().Get(), m_Data.c_str());
  // Without a keyboard the checks read nothing.
  g_pKeyboard = nullptr;
  AppKeyChecks();
  EXPECT_EQ(AppFrameServicesRecord().m_iKeyChecks, 7);
}

class CaptureTest : public testing::Test {
 protected:
  void SetUp() override {
    Win32ResetKeyboard();
    m_pApp = ApplicationCreate();
    const std::string folder = Folder("capture") + "/";
    std::snprintf(m_szSavedPath, sizeof(m_szSavedPath), "%s", g_EngineSettings.m_szClAviPath);
    std::snprintf(g_EngineSettings.m_szClAviPath, sizeof(g_EngineSettings.m_szClAviPath), "%s",
                  folder.c_str());
  }
  void TearDown() override {
    ApplicationDestroy();
    std::snprintf(g_EngineSettings.m_szClAviPath, sizeof(g_EngineSettings.m_szClAviPath), "%s",
                  m_szSavedPath);
    Win32ResetKeyboard();
  }
  static void PressTab() {
    Win32SetKeyDown(VK_TAB, true);
    Win32SetKeyDown(VK_TAB, false);
  }
  VantorApplication_c* m_pApp = nullptr;
  char m_szSavedPath[sizeof(g_EngineSettings.m_szClAviPath)] = {};
};

TEST_F(CaptureTest, ACaptureStartsPausedWithTabUntoggledAndTabTogglesRecording) {
  // Tab was toggled on before: the start turns every key's toggle off.
  PressTab();
  ASSERT_TRUE(GetKeyState(VK_TAB) & 0x01);
  m_pApp->StartAviCapture("clip");
  EXPECT_FALSE(GetKeyState(VK_TAB) & 0x01);
  ASSERT_NE(m_pApp->m_pCaptureWriter, nullptr);
  struct Step {
    bool pressTab;
    bool capturing;
  };
  // Each step: Tab perhaps pressed, then the game frame's indicator.
  const Step steps[] = {{false, false}, {false, false}, {true, true}, {false, true}, {true, false}, {true, true}};
  for (const Step& step : steps) {
    if (step.pressTab) PressTab();
    CaptureIndicator();
    EXPECT_EQ(m_pApp->m_bCapturing, step.capturing);
  }
  m_pApp->StopAviCapture();
  // Without a capture the indicator leaves the flag alone.
  PressTab();
  CaptureIndicator();
  EXPECT_FALSE(m_pApp->m_bCapturing);
}

class ListenerTest : public test::SoundTest {
 protected:
  void SetUp() override {
    SoundTest::SetUp();
    Start();
    m_pMember = new NPC_c(5, "member");
    PartyAdd(m_pMember);
    m_pMember->m_uPartyFlags |= NPC_PARTY_ACTIVE;
    m_pMember->PlaceAt(D3DXVECTOR4(5.0f, 1.0f, 7.0f, 1.0f));
    // The party's focus may have made the player camera already.
    for (const char* name : {"playercamera", "cutcamera"}) {
      if (!CameraFind(name)) {
        ASSERT_TRUE(CameraAdd(new Camera_c(name)));
      }
      CameraFind(name)->SetController(nullptr);
      CameraFind(name)->SetPosition(D3DXVECTOR4(1.0f, 10.0f, -4.0f, 1.0f), 0.0);
    }
  }
  void TearDown() override {
    CameraClearAll();
    PartyRemoveAll();
    m_pMember->Release();
    SoundTest::TearDown();
  }
  static void Look(const char* camera, D3DXVECTOR4 direction) {
    CameraFind(camera)->SetDirection(direction, 0.0);
    ASSERT_TRUE(CameraSwitchTo(camera, 0.0));
    CamerasUpdate(0.0);
  }
  NPC_c* m_pMember = nullptr;
};

TEST_F(ListenerTest, TheListenerSitsAtThePlayerCameraElseAtTheActiveMemberLookingLevel) {
  struct Case {
    const char* camera;
    bool member;
    D3DXVECTOR4 direction;
    float position[3];
    float forward[3];
  };
  const float r = 1.0f / std::sqrt(2.0f);
  const Case cases[] = {
      {"playercamera", true, {0.0f, -1.0f, 1.0f, 0.0f}, {1.0f, 10.0f, -4.0f}, {0.0f, -r, r}},
      {"cutcamera", true, {0.0f, -1.0f, 1.0f, 0.0f}, {5.0f, 1.0f, 7.0f}, {0.0f, 0.0f, 1.0f}},
      {"cutcamera", true, {3.0f, -5.0f, 4.0f, 0.0f}, {5.0f, 1.0f, 7.0f}, {0.6f, 0.0f, 0.8f}},
      {"cutcamera",
       false,
       {3.0f, -5.0f, 4.0f, 0.0f},
       {1.0f, 10.0f, -4.0f},
       {3.0f / std::sqrt(50.0f), -5.0f / std::sqrt(50.0f), 4.0f / std::sqrt(50.0f)}},
      // A camera looking straight down from beside the member: no level direction, ahead along z.
      {"cutcamera", true, {0.0f, -1.0f, 0.0f, 0.0f}, {5.0f, 1.0f, 7.0f}, {0.0f, 0.0f, 1.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.camera << " member " << c.member << " x " << c.direction.x);
    if (c.member)
      m_pMember->m_uPartyFlags |= NPC_PARTY_ACTIVE;
    else
      m_pMember->m_uPartyFlags &= ~NPC_PARTY_ACTIVE;
    Look(c.camera, c.direction);
    UpdateSoundListener(nullptr);
    const float* position = GetSoundMixer()->GetListenerPosition();
    const float* forward = GetSoundMixer()->GetListenerForward();
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(position[i], c.position[i], 1e-4f) << i;
      EXPECT_NEAR(forward[i], c.forward[i], 1e-4f) << i;
    }
  }
}
}  // namespace
