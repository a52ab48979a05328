// SceneModuleLinks.cpp -- the stand-ins of the scene module's links.
#include "scene/SceneModuleLinks.h"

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

void SceneModuleLinksReset() { g_SceneModuleLinks = kStandIns; }
