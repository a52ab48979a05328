// ObjectLinks.cpp -- the one link record of the world objects layer.
#include "objects/ObjectLinks.h"

#include "core/LinkList.h"

ObjectLinks_t g_ObjectLinks;

// In the one list of links that the game's start is checked against.
namespace {
const Link_c kLinks[] = {
    LINK_ENTRY(g_ObjectLinks.m_pfnScriptCurrentWorld),
    LINK_ENTRY(g_ObjectLinks.m_pfnSightRadius),
    LINK_ENTRY_LEFT_EMPTY(g_ObjectLinks.m_pfnShowItemLabel,
                          "the play screen shows no label of a ground item yet; until it does a lit item "
                          "names itself nowhere"),
};
}  // namespace
