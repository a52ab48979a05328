// AILinks.cpp -- the brains' links to the level's routes, the brain scripts' definition record
// and the client's script system.
#include "ai/AILinks.h"

#include "core/LinkList.h"

AILinks_t g_AILinks = {};

namespace {
const Link_c kLinks[] = {
    LINK_ENTRY(g_AILinks.m_pfnRouteFind),      LINK_ENTRY(g_AILinks.m_pfnRouteNearestNode),
    LINK_ENTRY(g_AILinks.m_pfnRouteNodeCount), LINK_ENTRY(g_AILinks.m_pfnRouteNode),
    LINK_ENTRY(g_AILinks.m_pfnRouteRingNode),  LINK_ENTRY(g_AILinks.m_pfnDefinitionState),
    LINK_ENTRY(g_AILinks.m_pfnClientScripts),  LINK_ENTRY(g_AILinks.m_pfnGenerateEvent)};
}  // namespace
