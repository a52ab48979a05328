// AppFrameServices.h -- the small per-frame services of the application object: the screenshot and
// debug console keys, the numbered screenshot files, the capture indicator and the 3D sound
// listener that follows the camera.
//
// Screenshots go into the data folder (the profiles' root, $XDG_DATA_HOME/morquist), never into
// the media folder, which may be read-only or a checkout. Each service also counts its calls, so
// that the phases can be checked to run them. Main thread only.
#pragma once
#include <cstdint>

#include "core/String.h"

struct CameraView_t;

// The menu's and the game's key checks, every frame, with a keyboard: Print Screen coming up
// without Alt writes a screenshot; the keypad's multiply coming up toggles the debug console.
void AppKeyChecks();
// The game's capture indicator, after the frame is drawn: while a capture is open, recording
// follows the Tab key's toggle, and "!R" shows in red while it is paused.
void CaptureIndicator();
// The listener at the camera's eye while the player camera leads or no party member is active;
// else at the active member, looking level the way the camera looks. Every game frame.
void UpdateSoundListener(const CameraView_t* view);

// "shot_%04d.bmp" numbered one past the largest of the folder's "shot_*.bmp" files (the digits
// after the five-letter prefix; none read as 0); 1 when there is none.
String256_c NextScreenshotName(const char* folder);
// The folder screenshots go into, made when missing; empty (the working folder) without a data
// folder.
String256_c ScreenshotFolder();
// Writes the screenshot into the folder under the next name; false when the device could not.
bool TakeScreenshot();

struct AppFrameServicesRecord_t {
  int32_t m_iKeyChecks = 0;
  int32_t m_iCaptureIndicators = 0;
  int32_t m_iListenerUpdates = 0;
  int32_t m_iScreenshots = 0;
  int32_t m_iConsoleToggles = 0;
};
const AppFrameServicesRecord_t& AppFrameServicesRecord();
void AppFrameServicesRecordReset();
