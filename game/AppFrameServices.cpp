// AppFrameServices.cpp -- the per-frame services of the application object, counting their calls.
#include "game/AppFrameServices.h"

namespace {
AppFrameServicesRecord_t g_Record;
}  // namespace

void AppKeyChecks() { ++g_Record.m_iKeyChecks; }
void CaptureIndicator() { ++g_Record.m_iCaptureIndicators; }
void UpdateSoundListener(const CameraView_t* /*view*/) { ++g_Record.m_iListenerUpdates; }

const AppFrameServicesRecord_t& AppFrameServicesRecord() { return g_Record; }
void AppFrameServicesRecordReset() { g_Record = AppFrameServicesRecord_t(); }
