// LandObjectStandIns.h -- the effect classes the level commands make and modify: the placed and
// animated meshes and the gameplay objects, for the commands' makers and modifiers.
#pragma once
#include <cstdint>

#include "core/String.h"
#include "level/LandGenerate.h"
#include "level/LandAnimMesh.h"
#include "level/LandGameObjects.h"
#include "level/LandMesh.h"
