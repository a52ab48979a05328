// WorldMirror.cpp -- the border mirror table.
#include "HXWorld/WorldMirror.h"

#include "collision/ViewFrustum.h"
#include "scene/SceneFrame.h"
#include "scene/SceneTile.h"
#include "scene/SceneWorld.h"

// Builds the table of tiles reflected across the world's borders, two rows deep on each side.
// WorldMirrorTilesCollect picks the border tiles and the sides to reflect them over;
// WorldMirrorTileAdd turns each pick into a scale and offset, dropping copies outside the view.
// Entries are appended at g_iWorldMirrorCount, so a fresh collection needs the count at zero
// beforehand.
bool g_bWorldMirrorBorders = false;
WorldMirrorInstance_t g_aWorldMirror[kWorldMirrorInstances];
int32_t g_iWorldMirrorCount = 0;

namespace {

// True only if all eight corners lie behind one and the same plane. A box outside the view that no
// single plane rejects is kept, which costs a needless copy but loses no visible one.
bool BoxBehindAPlane(const ViewFrustum_t& volume, const BoundingBox_t& box) {
  D3DXVECTOR4 corners[8];
  for (int k = 0; k < 8; ++k)
    corners[k] = D3DXVECTOR4(k & 1 ? box.max.x : box.min.x, k & 2 ? box.max.y : box.min.y,
                             k & 4 ? box.max.z : box.min.z, 1.0f);
  for (int p = 0; p < volume.m_iPlaneCount; ++p)
    if (PointsBehindPlane(corners, 8, volume.m_aPlanes[p])) return true;
  return false;
}

}  // namespace

// Bits 1, 2, 4 and 8 reflect a border tile over its west, east, south or north side; 0x10 to 0x80
// do the same for the tile one further in. A mask may hold one x bit and one z bit: two on the
// same axis would add their box shifts, while the later offset would replace the earlier.
void WorldMirrorTileAdd(SceneCameraInfo_t* camera, SceneWorld_c* world, int32_t x, int32_t z, uint32_t mask) {
  SceneTile_c* tile = world->AcquireTile(x, 0, z);
  if (!tile) return;
  const BoundingBox_t& bounds = tile->m_Bounds;
  const float west = bounds.min.x, east = bounds.max.x, south = bounds.min.z, north = bounds.max.z;
  const float w = east - west, d = north - south;
  BoundingBox_t moved = bounds;
  auto shiftX = [&moved](float by) { moved.min.x += by, moved.max.x += by; };
  auto shiftZ = [&moved](float by) { moved.min.z += by, moved.max.z += by; };
  if (mask & 1) shiftX(-w);
  if (mask & 2) shiftX(w);
  if (mask & 4) shiftZ(-d);
  if (mask & 8) shiftZ(d);
  // The second tile lands three widths away: with the border at 0 and width 16, 16..32 mirrors to
  // -32..-16.
  if (mask & 0x10) shiftX(-3.0f * w);
  if (mask & 0x20) shiftX(3.0f * w);
  if (mask & 0x40) shiftZ(-3.0f * d);
  if (mask & 0x80) shiftZ(3.0f * d);
  if (g_iWorldMirrorCount < kWorldMirrorInstances && !BoxBehindAPlane(camera->m_ViewVolume, moved)) {
    WorldMirrorInstance_t& m = g_aWorldMirror[g_iWorldMirrorCount++];
    m.m_vScale = D3DXVECTOR4(1, 1, 1, 1);
    m.m_vOffset = D3DXVECTOR4(0, 0, 0, 1);
    m.m_pTile = tile;
    if (mask & 1) m.m_vScale.x = -1, m.m_vOffset.x = 2.0f * west;
    if (mask & 2) m.m_vScale.x = -1, m.m_vOffset.x = 2.0f * east;
    if (mask & 4) m.m_vScale.z = -1, m.m_vOffset.z = 2.0f * south;
    if (mask & 8) m.m_vScale.z = -1, m.m_vOffset.z = 2.0f * north;
    // A point maps to offset - x, the offset being twice the border's position. Here the border is
    // one width west of the tile, taking its neighbour to be equally wide.
    if (mask & 0x10) m.m_vScale.x = -1, m.m_vOffset.x = 2.0f * west - 2.0f * w;
    if (mask & 0x20) m.m_vScale.x = -1, m.m_vOffset.x = 2.0f * west + 4.0f * w;
    if (mask & 0x40) m.m_vScale.z = -1, m.m_vOffset.z = 2.0f * south - 2.0f * d;
    if (mask & 0x80) m.m_vScale.z = -1, m.m_vOffset.z = 2.0f * south + 4.0f * d;
  }
  SceneTileRelease(tile, false);
}

void WorldMirrorTilesCollect(SceneCameraInfo_t* camera, SceneWorld_c* world) {
  const int32_t nx = world->m_aiGridSize[0], nz = world->m_aiGridSize[2];
  auto add = [camera, world](int32_t x, int32_t z, uint32_t mask) {
    WorldMirrorTileAdd(camera, world, x, z, mask);
  };
  // Corner copies reflect on both axes (5 is west and south). They come first, so they get their
  // slots before the table can fill up.
  add(0, 0, 5);
  add(0, nz - 1, 9);
  add(nx - 1, 0, 6);
  add(nx - 1, nz - 1, 10);
  for (int32_t x = 0; x < nx; ++x) add(x, 0, 4), add(x, nz - 1, 8);
  for (int32_t z = 0; z < nz; ++z) add(0, z, 1), add(nx - 1, z, 2);
  // The second row needs two tiles on each axis; with one, nx - 2 would be -1.
  if (nx < 2 || nz < 2) return;
  // Three more copies per corner complete its 2 x 2 block: second row on both axes (0x50), then on
  // x only (0x14) and on z only (0x41).
  add(1, 1, 0x50);
  add(1, 0, 0x14);
  add(0, 1, 0x41);
  add(1, nz - 2, 0x90);
  add(1, nz - 1, 0x18);
  add(0, nz - 2, 0x81);
  add(nx - 2, 1, 0x60);
  add(nx - 2, 0, 0x24);
  add(nx - 1, 1, 0x42);
  add(nx - 2, nz - 2, 0xA0);
  add(nx - 2, nz - 1, 0x28);
  add(nx - 1, nz - 2, 0x82);
  for (int32_t x = 0; x < nx; ++x) add(x, 1, 0x40), add(x, nz - 2, 0x80);
  for (int32_t z = 0; z < nz; ++z) add(1, z, 0x10), add(nx - 2, z, 0x20);
}
