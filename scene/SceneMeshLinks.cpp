// SceneMeshLinks.cpp -- the mesh objects' entries into the layers above the scene, null until set.
#include "scene/SceneMeshLinks.h"

#include "core/LinkList.h"

SceneMeshLinks_t g_SceneMeshLinks = {};

// What the mesh objects ask of the layers above the scene, in the one list of links; the game's start fills
// each.
namespace {
const Link_c kLinks[] = {
    LINK_ENTRY(g_SceneMeshLinks.m_pfnApplyLights),
    LINK_ENTRY(g_SceneMeshLinks.m_pfnCollectLights),
    LINK_ENTRY(g_SceneMeshLinks.m_pfnTrackedObjects),
    LINK_ENTRY(g_SceneMeshLinks.m_pfnGroundHeight),
    LINK_ENTRY(g_SceneMeshLinks.m_pfnNavGridAddMesh),
    LINK_ENTRY(g_SceneMeshLinks.m_pfnNavGridRebuildRegion),
    LINK_ENTRY_LEFT_EMPTY(
        g_SceneMeshLinks.m_pfnBuildingNavGridAdd,
        "the buildings' navigation-grid add comes with the navigation grid, still to be built"),
};
}  // namespace
