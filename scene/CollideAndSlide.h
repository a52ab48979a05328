// CollideAndSlide.h -- moving a sphere through the current collision world: the solver every
// walking character moves by, and the push-out phase on its own.
//
// The solver sweeps the sphere along its velocity, stops it short of the first contact by the gap
// "cl_colsolver_tolerance", lets it slide along the contact plane for the time left, blocks or
// brakes it by the angle of impact against the surface settings of what it hit, repeats up to a
// number of iterations, and then pushes it out of anything it still overlaps. Both only compute
// the displacement of the sphere's centre; the caller moves its object. No state is kept between
// calls. Main thread only.
#pragma once
#include <cstdint>

#include "collision/BoundingVolumes.h"

struct ColFilter_t;
struct ColHit_t;

// The displacement (always written) of the sphere moving at the velocity for the time. A null
// sphere moves freely. The hit record, when given, receives the last hit that counted. True when
// the sphere moved freely or slid; false when it was blocked head-on or stayed stuck after the
// push-out phase. Every query places the sphere at its centre plus the offset, its radius scaled.
bool CollideAndSlideSphere(D3DXVECTOR4* displacement, const BoundingSphere_t* sphere, float time,
                           const ColFilter_t* filter, uint32_t surfaceKind, float radiusScale, ColHit_t* hit,
                           int32_t slideIterations, int32_t pushIterations, const D3DXVECTOR4* offset,
                           const D3DXVECTOR4* velocity);

// Pushes the sphere (radius scaled, grown by 0.01) out of what it overlaps, at most `iterations`
// times; the displacement (when asked for) is the way out, or zero when it stayed stuck or
// nothing was tested. True when at least one overlap was found.
bool PushOutSphere(const BoundingSphere_t* sphere, const D3DXVECTOR4* offset, const ColFilter_t* filter,
                   float radiusScale, D3DXVECTOR4* displacement, int32_t iterations);
