// WorldBoxOutline.cpp -- a box's twelve edges as an immediate line list.
#include "HXWorld/WorldBoxOutline.h"

#include "HXRender/rdraw.h"
#include "collision/BoundingVolumes.h"

void WorldDrawBoxOutline(const BoundingBox_t* box, uint32_t colour) {
  // Corner k takes max on x for bit 0, on y for bit 1, on z for bit 2; each edge joins two
  // corners that differ in one bit.
  static constexpr int kEdges[12][2] = {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {0, 2}, {1, 3},
                                        {4, 6}, {5, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
  DrawColor(&colour);
  DrawPrimBegin(D3DPT_LINELIST);
  for (const auto& edge : kEdges)
    for (int corner : edge)
      DrawVertex3((corner & 1) ? box->max.x : box->min.x, (corner & 2) ? box->max.y : box->min.y,
                  (corner & 4) ? box->max.z : box->min.z);
  DrawPrimEnd();
}
