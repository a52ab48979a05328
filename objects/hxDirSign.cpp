// hxDirSign.cpp -- the client's direction signs.
#include "objects/hxDirSign.h"

#include "core/CurrentWorld.h"

hxDirSign_c::hxDirSign_c(MeshInstance_c* instance)
    : SceneStaticMesh_c(instance, g_SceneObjectClasses.GetClass("hx_dirsign")) {}
