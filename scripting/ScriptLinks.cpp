// ScriptLinks.cpp -- the "Show" words' links, empty until the game's start.
#include "scripting/ScriptLinks.h"

#include "core/LinkList.h"

ScriptLinks_t g_ScriptLinks = {};

namespace {
const Link_c kLinks[] = {
    LINK_ENTRY(g_ScriptLinks.m_pfnCameraTrackCreate),   LINK_ENTRY(g_ScriptLinks.m_pfnCameraTrackSetLookAt),
    LINK_ENTRY(g_ScriptLinks.m_pfnCameraTrackSetFlags), LINK_ENTRY(g_ScriptLinks.m_pfnControlSwitch),
    LINK_ENTRY(g_ScriptLinks.m_pfnWatchCharacter),
};
}  // namespace
