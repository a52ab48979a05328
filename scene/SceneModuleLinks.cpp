// SceneModuleLinks.cpp -- the stand-ins of the scene module's links.
#include "scene/SceneModuleLinks.h"

#include "core/LinkList.h"
#include "scene/SceneGravityObject.h"
#include "scene/SceneMotion.h"
#include "scene/SceneObjectClass.h"

namespace {

void Nothing() {}

// The class of the scene effects, with the flags their own class gives it.
void SceneFxClassStandIn() {
  auto* sceneFx =
      new SceneSpotlitClass_c("hx_scenefx", g_SceneObjectClasses.NextIndex(), &g_SceneObjectClasses);
  sceneFx->m_uFlags = 0x10E;
}

// The pools of gravity objects and rigid bodies are this layer's own.
constexpr SceneModuleLinks_t kStandIns = {
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    Nothing,
    Nothing,
    Nothing,
    Nothing,
    SceneGravityObjectsCreate,
    SceneRigidBodiesCreate,
    SceneFxClassStandIn,
    Nothing,
    SceneRigidBodiesFree,
    Nothing,
    Nothing,
    SceneGravityObjectsFree,
    Nothing,
};

}  // namespace

SceneModuleLinks_t g_SceneModuleLinks = kStandIns;

// What the scene and debug-draw modules reach of the layers above, in the one list of links; the game's start
// fills each.
namespace {
const Link_c kLinks[] = {
    LINK_ENTRY(g_SceneModuleLinks.m_pfnRenderModule),
    LINK_ENTRY(g_SceneModuleLinks.m_pfnParticleModule),
    LINK_ENTRY(g_SceneModuleLinks.m_pfnGeometryModule),
    LINK_ENTRY(g_SceneModuleLinks.m_pfnFontModule),
    LINK_ENTRY_OVER(g_SceneModuleLinks.m_pfnSurfaceSettingsLoad, Nothing),
    LINK_ENTRY_OVER(g_SceneModuleLinks.m_pfnParticleObjectsCreate, Nothing),
    LINK_ENTRY_OVER(g_SceneModuleLinks.m_pfnSceneFxRegister, Nothing),
    LINK_ENTRY_OVER(g_SceneModuleLinks.m_pfnDecalsInit, Nothing),
    LINK_ENTRY_OVER(g_SceneModuleLinks.m_pfnSurfaceSettingsFree, Nothing),
    LINK_ENTRY_OVER(g_SceneModuleLinks.m_pfnDecalsShutdown, Nothing),
    LINK_ENTRY_OVER(g_SceneModuleLinks.m_pfnSceneFxShutdown, Nothing),
    LINK_ENTRY_OVER(g_SceneModuleLinks.m_pfnParticleObjectsFree, Nothing),
    LINK_ENTRY_OVER(g_SceneModuleLinks.m_pfnSceneFxClassCreate, SceneFxClassStandIn),
};
}  // namespace

void SceneModuleLinksReset() { g_SceneModuleLinks = kStandIns; }
