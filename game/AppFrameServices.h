// AppFrameServices.h -- the small per-frame services of the application object: the screenshot and
// debug console keys, the capture indicator and the 3D sound listener that follows the camera.
//
// For now each only counts its calls, so that the phases can be checked to run them; they grow
// into the screenshot files, the "!R" indicator and the listener's placement. Main thread only.
#pragma once
#include <cstdint>

struct CameraView_t;

// The menu's and the game's key checks, every frame.
void AppKeyChecks();
// The game's capture indicator, after the frame is drawn.
void CaptureIndicator();
// The listener at the frame's camera, every game frame.
void UpdateSoundListener(const CameraView_t* view);

struct AppFrameServicesRecord_t {
  int32_t m_iKeyChecks = 0;
  int32_t m_iCaptureIndicators = 0;
  int32_t m_iListenerUpdates = 0;
};
const AppFrameServicesRecord_t& AppFrameServicesRecord();
void AppFrameServicesRecordReset();
