// AppFrameServices.cpp -- the per-frame services of the application object: keys, screenshots,
// the capture indicator and the sound listener.
#include "game/AppFrameServices.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "HXRender/rmode_capture.h"
#include "characters/NPC.h"
#include "characters/Party.h"
#include "core/ConsoleWindow.h"
#include "game/Application.h"
#include "game/PlayerProfiles.h"
#include "input/InputDeviceKeyboard.h"
#include "input/ModuleInput.h"
#include "HXRender/rmode.h"
#include "platform/win32/Win32FindFile.h"
#include "platform/win32/Win32VirtualKeys.h"
#include "scene/Camera.h"
#include "scene/CameraRegistry.h"
#include "scene/CameraView.h"
#include "sound/SoundMixer.h"
#include "ui/FontText.h"

namespace {
// The service counts go up on entry, before any early return, so they show that a service was
// called, not that it did anything.
AppFrameServicesRecord_t g_Record;

// Print Screen and the keypad's multiply coming up.
constexpr uint16_t kScreenshotEvent = 183;
constexpr uint16_t kConsoleEvent = 55;
// The recording indicator: opaque red near the top left corner.
constexpr float kIndicatorX = 0.01f, kIndicatorY = 0.04f;
constexpr uint32_t kIndicatorColour = 0xFFFF0000u;
// Screenshot numbers stop here, so one more never overflows.
constexpr int32_t kLargestShot = 99999999;

// The leading decimal digits of the text, 0 without any.
int32_t LeadingNumber(const char* text) {
  int32_t value = 0;
  for (; *text >= '0' && *text <= '9'; ++text) {
    value = value * 10 + (*text - '0');
    // Checked after each digit, so the value going into the next multiply is at most 99999998 and
    // the result at most 999999989, which fits in an int32_t.
    if (value >= kLargestShot) return kLargestShot;
  }
  return value;
}

// The unit vector, or (0, 0, 1) for one of no length.
void Normalise(float* v) {
  const float length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  // Written as a negated comparison so that a NaN length also takes the fallback; the second test
  // catches an infinite one.
  if (!(length > 1e-6f) || !std::isfinite(length)) {
    v[0] = 0.0f, v[1] = 0.0f, v[2] = 1.0f;
    return;
  }
  for (int i = 0; i < 3; ++i) v[i] /= length;
}
}  // namespace

// Gaps in the numbering are not refilled: with shot_0002.bmp and shot_0012.bmp present the result
// is shot_0013.bmp. A null or empty folder searches the working folder.
String256_c NextScreenshotName(const char* folder) {
  char pattern[300];
  std::snprintf(pattern, sizeof(pattern), "%s%sshot_*.bmp", folder ? folder : "",
                folder && folder[0] ? "/" : "");
  int32_t largest = 0;
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA(pattern, &found);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      // In a do-while loop, continue goes on to the FindNextFileA condition, so a skipped
      // directory still advances the search.
      if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
      const size_t length = std::strlen(found.cFileName);
      // The offset is held to the name's length, so a shorter name gives its terminator, which
      // reads as 0.
      const char* number = found.cFileName + (length < 5 ? length : 5);
      const int32_t value = LeadingNumber(number);
      if (value > largest) largest = value;
    } while (FindNextFileA(search, &found));
    FindClose(search);
  }
  char name[32];
  // Four digits is only a minimum width: 9999 is followed by shot_10000.bmp.
  std::snprintf(name, sizeof(name), "shot_%04d.bmp", static_cast<int>(largest + 1));
  return String256_c(name);
}

String256_c ScreenshotFolder() {
  String256_c folder;
  if (!mq::ProfileRootFolder(&folder)) return String256_c("");
  // The result is not checked because the call also fails when the folder is already there, the
  // usual case after the first screenshot.
  CreateDirectoryA(folder.Get(), nullptr);
  return folder;
}

bool TakeScreenshot() {
  ++g_Record.m_iScreenshots;
  const String256_c folder = ScreenshotFolder();
  const String256_c name = NextScreenshotName(folder.Get());
  char path[600];
  std::snprintf(path, sizeof(path), "%s%s%s", folder.Get(), folder.Get()[0] ? "/" : "", name.Get());
  return RenderSaveScreenshot(path, false);
}

void AppKeyChecks() {
  ++g_Record.m_iKeyChecks;
  if (!g_pKeyboard) return;
  const uint16_t* events = g_pKeyboard->GetKeyEvents();
  const int count = InputDeviceKeyboard_c::CountEvents(events);
  // Every event of the frame is handled in order, so two console events in one frame leave the
  // window as it was.
  for (int i = 0; i < count; ++i) {
    if (events[i] == kScreenshotEvent && !g_pKeyboard->m_bAlt) TakeScreenshot();
    if (events[i] == kConsoleEvent) {
      ++g_Record.m_iConsoleToggles;
      ConsoleShowWindow(!ConsoleIsWindowOpen());
    }
  }
}

void CaptureIndicator() {
  ++g_Record.m_iCaptureIndicators;
  VantorApplication_c* application = GetApplication();
  if (!application || !application->m_pCaptureWriter) return;
  // The low bit of GetKeyState is the key's toggle state, which flips with each press, so Tab need
  // not be held. It is read before the device check, so the flag stays current without a device.
  application->m_bCapturing = (GetKeyState(VK_TAB) & 0x01) != 0;
  if (application->m_bCapturing || !g_pD3DDevice) return;
  if (!FontBeginDefault()) return;
  FontPrintf(kIndicatorX, kIndicatorY, kIndicatorColour, "!R");
  FontEnd2D();
}

// The dominant camera comes before the view passed in; with neither, the mixer keeps its previous
// listener.
void UpdateSoundListener(const CameraView_t* view) {
  ++g_Record.m_iListenerUpdates;
  SoundMixer_c* mixer = GetSoundMixer();
  if (!mixer) return;
  const Camera_c* camera = CameraGetDominant();
  D3DXVECTOR4 eye, direction;
  if (camera) {
    eye = camera->GetPosition();
    direction = camera->GetDirection();
  } else if (view) {
    eye = CameraViewGetPosition(view);
    direction = CameraViewGetDirection(view);
  } else {
    return;
  }
  float position[4] = {eye.x, eye.y, eye.z, 1.0f};
  float forward[3] = {direction.x, direction.y, direction.z};
  // False when the view stands in for a missing camera, so an active character then takes the
  // listener's position.
  const bool playerCamera = camera && std::strcmp(camera->GetName(), "playercamera") == 0;
  const NPC_c* active = PartyGetActiveCharacter();
  if (!playerCamera && active) {
    const D3DXVECTOR4 at = active->GetScenePosition();
    position[0] = at.x, position[1] = at.y, position[2] = at.z;
    // Dropping the height before normalising turns (0.6, -0.8, 0) into (1, 0, 0); a camera looking
    // straight down leaves no length and gets (0, 0, 1).
    forward[1] = 0.0f;
  }
  Normalise(forward);
  const float up[3] = {0.0f, 1.0f, 0.0f};
  const float still[3] = {0.0f, 0.0f, 0.0f};
  mixer->SetListener(position, forward, up, still);
}

const AppFrameServicesRecord_t& AppFrameServicesRecord() { return g_Record; }
// Assigns in place, so a reference obtained earlier stays valid and reads zeros.
void AppFrameServicesRecordReset() { g_Record = AppFrameServicesRecord_t(); }
