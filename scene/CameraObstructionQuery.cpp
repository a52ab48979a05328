// CameraObstructionQuery.cpp -- the sweep from the camera to its followed character.
#include "scene/CameraObstructionQuery.h"

#include <cmath>
#include <cstring>

#include "collision/BoundingVolumes.h"
#include "scene/Camera.h"
#include "scene/ColWorld.h"
#include "scene/SceneObjectClass.h"

bool CameraObstructionQuery(void* character, Camera_c* camera, int32_t*) {
  if (!character || !camera || !g_pCurrentColWorld) return false;
  auto* followed = static_cast<SceneObject_c*>(character);
  ColFilter_t filter;
  QueryFilterInit(&filter);
  for (int i = 0; i < ObjectClassRegistrator_c::kMaxClasses; ++i) {
    const SceneObjectClass_c* objectClass = g_SceneObjectClasses.GetClassByIndex(i);
    if (objectClass && std::strcmp(objectClass->GetName(), "actor") == 0)
      filter.classMask &= ~objectClass->m_uMask;
  }
  const D3DXVECTOR4& eye = camera->GetPosition();
  const D3DXMATRIX& m = followed->GetTransform();
  const D3DXVECTOR4 toward(m._41 - eye.x, m._42 + 1.0f - eye.y, m._43 - eye.z, 0.0f);
  // The sweep stops one unit short of the point, so that what stands right at the character
  // (the ground under it, its own weapon) does not count.
  const float length = std::sqrt(toward.x * toward.x + toward.y * toward.y + toward.z * toward.z);
  if (!std::isfinite(length) || length <= 1.0f) return false;
  const float scale = (length - 1.0f) / length;
  const D3DXVECTOR4 motion(toward.x * scale, toward.y * scale, toward.z * scale, 0.0f);
  const BoundingSphere_t sphere(D3DXVECTOR4(eye.x, eye.y, eye.z, 1.0f), 0.25f);
  ColHit_t hit;
  return ColSweepSphere(static_cast<ColWorld_c*>(g_pCurrentColWorld), &hit, &filter, &sphere, &motion) &&
         hit.owner != followed;
}
