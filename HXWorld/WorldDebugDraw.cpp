// WorldDebugDraw.cpp -- turned box outlines and triangles through the immediate-mode drawing.
#include "HXWorld/WorldDebugDraw.h"

#include "HXRender/rdraw.h"
#include "collision/BoundingVolumes.h"
#include "platform/d3dx/D3DXMath.h"

namespace {

// The corner pairs of the 12 edges; corner k has bit 0 for x, 1 for y and 2 for z at the maximum.
constexpr int kEdges[12][2] = {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {0, 2}, {1, 3},
                               {4, 6}, {5, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};

}  // namespace

void DrawBoxRotatedY(const BoundingBox_t& box, uint32_t colour, float angle) {
  const D3DXVECTOR4 centre((box.min.x + box.max.x) * 0.5f, (box.min.y + box.max.y) * 0.5f,
                           (box.min.z + box.max.z) * 0.5f, 1.0f);
  D3DXMATRIX toCentre, turn, back, turned, m;
  D3DXMatrixTranslation(&toCentre, -centre.x, -centre.y, -centre.z);
  D3DXMatrixRotationY(&turn, angle);
  D3DXMatrixTranslation(&back, centre.x, centre.y, centre.z);
  D3DXMatrixMultiply(&turned, &toCentre, &turn);
  D3DXMatrixMultiply(&m, &turned, &back);
  D3DXVECTOR4 corners[8];
  for (int k = 0; k < 8; ++k) {
    const D3DXVECTOR4 corner(k & 1 ? box.max.x : box.min.x, k & 2 ? box.max.y : box.min.y,
                             k & 4 ? box.max.z : box.min.z, 1.0f);
    D3DXVec4Transform(&corners[k], &corner, &m);
  }
  DrawPrimBegin(D3DPT_LINELIST);
  DrawColor(&colour);
  for (const auto& edge : kEdges) {
    DrawVertexVec(corners[edge[0]]);
    DrawVertexVec(corners[edge[1]]);
  }
  DrawPrimEnd();
}

void DrawTriangle(const D3DXVECTOR4* corners, uint32_t colour) {
  DrawPrimBegin(D3DPT_TRIANGLELIST);
  DrawColor(&colour);
  for (int i = 0; i < 3; ++i) DrawVertexVec(corners[i]);
  DrawPrimEnd();
}
