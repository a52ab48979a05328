// SceneVisibleSet.h -- the visible set of one view: the tiles its volume sees and, class by
// class, the objects in them that it sees, in one growing array.
//
// Each object is taken once per gathering through a visit stamp (one frame counter for every
// view); objects of tiles wholly inside the volume need no test. The counter is module state:
// one gathering at a time, main thread only.
#pragma once
#include <cstdint>

#include "core/PointerArray.h"

class SceneObject_c;
struct BoundingBox_t;
struct SceneCameraInfo_t;

using SceneObjectArray_t = PtrArray_T<SceneObject_c>;

// Fills the info's visible tiles from the current scene world and appends the visible objects of
// the masked classes to out, each class a run recorded in the info, then a null. Without a
// restricting box the objects' in-view flag (0x10) follows the result; with one, only objects
// that meet it are taken. A class mask of 0 gathers the tiles only and leaves out untouched.
// Tiles past the info's room are not recorded (one warning) but their objects are gathered.
void VisibleSetGather(SceneCameraInfo_t* info, uint32_t classMask, SceneObjectArray_t* out,
                      const BoundingBox_t* restrict);
// Whether the boxes overlap on x, y and z (touching counts).
bool BoxesOverlap(const BoundingBox_t& a, const BoundingBox_t& b);
// The frame counter that the last gathering stamped its tiles and objects with.
uint32_t VisibleSetGetFrame();
