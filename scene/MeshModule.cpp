// MeshModule.cpp -- the start and stop of the mesh system.
#include "scene/MeshModule.h"

#include "scene/MeshInstance.h"
#include "scene/MeshParts.h"
#include "scene/MeshScript.h"
#include "scene/MeshVertexFormat.h"
#include "scene/ScenePvs.h"

void MeshModuleInit() {
  MeshScriptCommandsRegister();
  ScenePvsCommandsRegister();
  MeshPartTableLoad();
  vfmtInit();
  MeshInstancePoolsInit();
}

void MeshModuleShutdown() { MeshPartTablesFree(); }
