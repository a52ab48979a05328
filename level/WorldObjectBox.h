// WorldObjectBox.h -- a world object's box as its create message carries it: the minimum and the
// maximum corner, three floats each.
#pragma once
#include "collision/BoundingVolumes.h"

inline void WorldObjectBoxCopy(const BoundingBox_t& box, float (&min)[3], float (&max)[3]) {
  min[0] = box.min.x, min[1] = box.min.y, min[2] = box.min.z;
  max[0] = box.max.x, max[1] = box.max.y, max[2] = box.max.z;
}
