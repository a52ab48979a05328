// hxProjectile.h -- the client's projectiles: what the server's projectile messages reach, filed in
// the client's projectile table.
//
// Main thread only.
#pragma once
#include <cstdint>

#include "platform/d3dx/D3DXMath.h"

class NPC_c;

// A projectile in flight. The object may be none in each.
class hxProjectile_c {
 public:
  virtual ~hxProjectile_c() = default;
  virtual void OnHit(NPC_c* object, const D3DXVECTOR4& position, const D3DXVECTOR4& direction) {}
  // Vanish and explode share the body of a hit that finds nothing.
  virtual void Vanish() {}
  virtual void Explode() {}
  virtual void OnFlyBy(NPC_c* object) {}
  virtual void ProduceCast(NPC_c* object, int32_t value, const D3DXVECTOR4& position,
                           const D3DXVECTOR4& direction) {}
};
