// ObjectLinks.cpp -- the one link record of the world objects layer.
#include "objects/ObjectLinks.h"

#include "core/LinkList.h"

ObjectLinks_t g_ObjectLinks;

// In the one list of links that the game's start is checked against.
namespace {
const Link_c kLinks[] = {
    LINK_ENTRY(g_ObjectLinks.m_pfnScriptCurrentWorld),
    LINK_ENTRY(g_ObjectLinks.m_pfnSightRadius),
    LINK_ENTRY(g_ObjectLinks.m_pfnShowItemLabel),
    LINK_ENTRY(g_ObjectLinks.m_pfnLandSize),
};
}  // namespace
