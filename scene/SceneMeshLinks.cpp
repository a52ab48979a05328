// SceneMeshLinks.cpp -- the mesh objects' entries into the layers above the scene, null until set.
#include "scene/SceneMeshLinks.h"

SceneMeshLinks_t g_SceneMeshLinks = {};
