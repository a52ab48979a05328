// CameraInputLinks.cpp -- the camera controllers' queries of the layers above.
#include "scene/CameraInputLinks.h"

#include "core/LinkList.h"

CameraInputLinks_t g_CameraInputLinks = {nullptr, nullptr};

// What the cameras ask of the input and the interface, in the one list of links that the game's start is
// checked against.
namespace {
const Link_c kLinks[] = {
    LINK_ENTRY(g_CameraInputLinks.m_pfnMouseOverUI),
    LINK_ENTRY(g_CameraInputLinks.m_pfnGameActionIsDown),
};
}  // namespace
int32_t g_nInputLock = 0;

bool CameraMouseOverUI() {
  return g_CameraInputLinks.m_pfnMouseOverUI && g_CameraInputLinks.m_pfnMouseOverUI();
}

bool CameraKeyBindingsExist() { return g_CameraInputLinks.m_pfnGameActionIsDown != nullptr; }

bool GameActionIsDown(int32_t action) {
  return g_CameraInputLinks.m_pfnGameActionIsDown && g_CameraInputLinks.m_pfnGameActionIsDown(action);
}
