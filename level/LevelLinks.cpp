// LevelLinks.cpp -- the level builder's links to the game.
#include "level/LevelLinks.h"

#include "core/LinkList.h"

// Holds the one table of function pointers that the level builder calls the game through; every
// pointer is null until the game fills it.
LevelLinks_t g_LevelLinks = {};

namespace {
// Each pointer has its own entry, so one added to LevelLinks_t needs a line here too.
const Link_c kLinks[] = {
    LINK_ENTRY(g_LevelLinks.m_pfnLoadingSetStep),       LINK_ENTRY(g_LevelLinks.m_pfnLoadingRender),
    LINK_ENTRY(g_LevelLinks.m_pfnSetPortalInfo),        LINK_ENTRY(g_LevelLinks.m_pfnGamePause),
    LINK_ENTRY(g_LevelLinks.m_pfnSetInputBlock),        LINK_ENTRY(g_LevelLinks.m_pfnInputBlockCount),
    LINK_ENTRY(g_LevelLinks.m_pfnSetControlsSequence),  LINK_ENTRY(g_LevelLinks.m_pfnPlayScreenSequenceBegin),
    LINK_ENTRY(g_LevelLinks.m_pfnPlayScreenSequenceEnd)};
}  // namespace
