// AILinks.cpp -- the brains' links to the level's routes and the brain scripts' definition record.
#include "ai/AILinks.h"

#include "core/LinkList.h"

AILinks_t g_AILinks = {};

namespace {
const Link_c kLinks[] = {LINK_ENTRY(g_AILinks.m_pfnRouteFind), LINK_ENTRY(g_AILinks.m_pfnRouteNearestNode),
                         LINK_ENTRY(g_AILinks.m_pfnRouteRingNode),
                         LINK_ENTRY(g_AILinks.m_pfnDefinitionState)};
}  // namespace
