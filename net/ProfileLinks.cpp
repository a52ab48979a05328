// ProfileLinks.cpp -- the one link record of the current player profile.
#include "net/ProfileLinks.h"

#include "core/LinkList.h"

ProfileLinks_t g_ProfileLinks;

// What the lower layers read of the profiles, in the one list of links that the game's start is
// checked against: the profiles module fills them when it starts.
namespace {
const Link_c kLinks[] = {
    LINK_ENTRY(g_ProfileLinks.m_pfnDifficulty),
    LINK_ENTRY(g_ProfileLinks.m_pfnTutorial),
    LINK_ENTRY(g_ProfileLinks.m_pfnClearTutorial),
    LINK_ENTRY(g_ProfileLinks.m_pfnScriptEvents),
};
}  // namespace
