// CameraInputLinks.cpp -- the camera controllers' queries of the layers above.
#include "scene/CameraInputLinks.h"

CameraInputLinks_t g_CameraInputLinks = {nullptr, nullptr};
int32_t g_nInputLock = 0;

bool CameraMouseOverUI() {
  return g_CameraInputLinks.m_pfnMouseOverUI && g_CameraInputLinks.m_pfnMouseOverUI();
}

bool CameraKeyBindingsExist() { return g_CameraInputLinks.m_pfnGameActionIsDown != nullptr; }

bool GameActionIsDown(int32_t action) {
  return g_CameraInputLinks.m_pfnGameActionIsDown && g_CameraInputLinks.m_pfnGameActionIsDown(action);
}
