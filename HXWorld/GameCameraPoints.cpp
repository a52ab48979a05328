// GameCameraPoints.cpp -- the points the game's cameras keep above land, water and ground, and the
// follow point of an object.
#include "HXWorld/GameCameraControllers.h"
#include "HXWorld/LandGrid.h"
#include "HXWorld/Water.h"
#include "scene/SceneObject.h"

bool ObjectCameraTargetPoint(void* owner, D3DXVECTOR4* point) {
  if (!owner) return false;
  const D3DXMATRIX& m = static_cast<SceneObject_c*>(owner)->GetTransform();
  *point = D3DXVECTOR4(m._41, m._42 + 1.5f, m._43, 1.0f);
  return true;
}

namespace {
bool Raise(D3DXVECTOR4* point, float height) {
  if (!(height > point->y)) return false;
  point->y = height;
  return true;
}
}  // namespace

bool PointKeepAboveLand(D3DXVECTOR4* point, float margin) {
  return Raise(point, LandGetHeight(point->x, point->z) + margin);
}

bool PointKeepAboveWater(D3DXVECTOR4* point, float margin) {
  return WaterIsActive() && Raise(point, WaterGetHeight() + margin);
}

bool PointKeepAboveGround(D3DXVECTOR4* point, float margin) {
  return Raise(point, WorldGetGroundHeight(point->x, point->z) + margin);
}
