// CollideAndSlide.cpp -- the slide iterations and push-outs of a sphere in the collision world.
#include "scene/CollideAndSlide.h"

#include "collision/GeomVector.h"
#include "core/ModuleQrnConfig.h"
#include "scene/ColProfile.h"
#include "scene/ColSurfaceSettings.h"
#include "scene/ColWorld.h"

namespace {

const D3DXVECTOR4 kZero(0.0f, 0.0f, 0.0f, 0.0f);

ColWorld_c* CurrentWorld() { return static_cast<ColWorld_c*>(g_pCurrentColWorld); }

// The push-out loop shared by both functions: the probe is pushed out by each overlap (a hair
// more than the push), at most `iterations` times. The way out from the start, or zero when the
// last push was not followed by a clear test; `left` is the count not used.
D3DXVECTOR4 PushOut(BoundingSphere_t probe, const D3DXVECTOR4& start, const ColFilter_t* filter,
                    int32_t& left) {
  while (left > 0) {
    ColPush_t push;
    if (!ColWorld_c::OverlapSphere(CurrentWorld(), &push, filter, &probe)) return probe.centre - start;
    probe.centre += push.push + push.push * (0.0001f / Length3(push.push));
    --left;
  }
  return kZero;
}

// The share of an iteration's time that a braking contact consumes. With k the place of the
// impact between the outer and the inner cone (0 to 1), the per-axis factors (y up) are
// m = (1 - horizontal friction k, 1 - vertical friction k, 1 - horizontal friction k), and the
// factor is the length of the unit direction scaled by them axis by axis: 1 without friction,
// whatever the direction's signs.
float FrictionFactor(const ColSurface_t& surface, float c, const D3DXVECTOR4& unitDirection) {
  const float k = (c - surface.m_fCosOuter) / (surface.m_fCosInner - surface.m_fCosOuter);
  const float horizontal = 1.0f - surface.m_fFrictionHr * k, vertical = 1.0f - surface.m_fFrictionVr * k;
  return Length3(D3DXVECTOR4(horizontal * unitDirection.x, vertical * unitDirection.y,
                             horizontal * unitDirection.z, 0.0f));
}

}  // namespace

bool CollideAndSlideSphere(D3DXVECTOR4* displacement, const BoundingSphere_t* sphere, float time,
                           const ColFilter_t* filter, uint32_t surfaceKind, float radiusScale,
                           ColHit_t* hitOut, int32_t slideIterations, int32_t pushIterations,
                           const D3DXVECTOR4* offset, const D3DXVECTOR4* velocity) {
  ColProfileScope_c profile;
  if (!sphere) {
    *displacement = *velocity * time;
    return true;
  }
  const float speed = Length3(*velocity);
  if (speed < 9.99999975e-06f) {
    *displacement = kZero;
    return true;
  }
  const float reach = 2.0f * speed * time;
  D3DXVECTOR4 direction = *velocity / speed;
  D3DXVECTOR4 moved = kZero, result = kZero;
  bool free = true;
  int32_t left = slideIterations;
  const float tolerance = g_EngineSettings.m_fClColsolverTolerance;
  if (time > 0.001f) {
    for (;;) {
      if (left <= 0) break;  // no iterations left: zero
      const D3DXVECTOR4 iterationVelocity = direction * speed;
      const BoundingSphere_t probe(sphere->centre + moved + *offset, sphere->radius * radiusScale);
      const D3DXVECTOR4 sweep = iterationVelocity * (2.0f * time);
      ColHit_t hit;
      if (!ColSweepSphere(CurrentWorld(), &hit, filter, &probe, &sweep)) {
        result = moved + iterationVelocity * time;
        break;
      }
      const float dist = Length3(hit.point - probe.centre) - probe.radius;
      if (!(static_cast<double>(dist) < 3.4028234663852886e38) || dist > reach) {
        result = moved + iterationVelocity * time;
        break;
      }
      if (hitOut && hit.owner) *hitOut = hit;
      const ColSurface_t& surface = *hit.object->GetSurfaceSettings(surfaceKind);
      const float c = -Dot3(hit.normal, direction);
      if (c < 0.001f) {
        result = moved + iterationVelocity * time;
        break;
      }
      const float gap = dist - tolerance / c;
      const float t = gap < 0.0f ? 0.0f : gap / speed;
      moved += iterationVelocity * t;
      if (c >= surface.m_fCosInner) {
        // Blocked head-on: all progress is dropped.
        result = kZero;
        free = false;
        break;
      }
      float consumed = t;
      if (c >= surface.m_fCosOuter)
        consumed = t * FrictionFactor(surface, c, Unit3(iterationVelocity, direction));
      time -= consumed;
      --left;
      direction = Cross3(hit.normal, Cross3(direction, hit.normal));
      if (time > 0.001f) continue;
      if (left > 0) result = moved;
      break;
    }
  }
  *displacement = result;
  if (pushIterations <= 0) return free;

  const D3DXVECTOR4 start = sphere->centre + *offset;
  const BoundingSphere_t probe(
      start + result,
      static_cast<float>(static_cast<double>(sphere->radius * radiusScale) - static_cast<double>(0.01f)));
  int32_t pushesLeft = pushIterations;
  *displacement = PushOut(probe, start, filter, pushesLeft);
  return pushesLeft > 0 ? free : false;
}

bool PushOutSphere(const BoundingSphere_t* sphere, const D3DXVECTOR4* offset, const ColFilter_t* filter,
                   float radiusScale, D3DXVECTOR4* displacement, int32_t iterations) {
  if (!sphere) return false;
  const D3DXVECTOR4 start = sphere->centre + *offset;
  const BoundingSphere_t probe(start, static_cast<float>(static_cast<double>(sphere->radius * radiusScale) +
                                                         static_cast<double>(0.01f)));
  int32_t left = iterations;
  const D3DXVECTOR4 way = PushOut(probe, start, filter, left);
  if (displacement) *displacement = way;
  return left != iterations;
}
