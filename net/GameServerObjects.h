// GameServerObjects.h -- what the game server asks of the projectiles that clients simulate and of
// the game effects of its maps, which its id tables hold.
//
// The spells and world objects layers above implement the interfaces. A projectile leaves its
// table before it goes (the table holds no reference); the game server owns the game effects in
// its table and releases those still filed at its reset and when it goes. Main thread only.
#pragma once
#include <cstdint>

#include "platform/d3dx/D3DXMath.h"

class GameServerCharacter_i;
class Serializer_c;

class GameServerProjectile_i {
 public:
  // The client slot that simulates the projectile.
  virtual int32_t GetManager() = 0;
  // The index of its world in the game server's array.
  virtual int32_t GetWorld() = 0;
  // The target may be none in every operation.
  virtual void OnHit(GameServerCharacter_i* target, const D3DXVECTOR4& position) = 0;
  virtual void Explode() = 0;
  virtual void Vanish() = 0;
  virtual void OnFlyBy(GameServerCharacter_i* target) = 0;
  virtual void ProduceCast(GameServerCharacter_i* target, const D3DXVECTOR4& position,
                           const D3DXVECTOR4& direction, int32_t value) = 0;

 protected:
  ~GameServerProjectile_i() = default;
};

// A container, lever or mover of a map, filed in the game server's table of its kind, which owns
// it, or a zone or spawn place its world owns.
class GameServerWorldObject_i {
 public:
  virtual int32_t GetWorld() = 0;
  // The owner gives up the object.
  virtual void Release() = 0;
  // The factory a saved game writes the object with; none by default (it is not saved).
  virtual Serializer_c* GetSerializer() { return nullptr; }
  // The id its table files it under (a read object takes the one its table read).
  virtual void SetNetworkId(uint32_t id) {}

 protected:
  ~GameServerWorldObject_i() = default;
};

class GameServerEffect_i {
 public:
  virtual int32_t GetWorld() = 0;
  // Ends the effect and takes it out of its scene world.
  virtual void Finish() = 0;
  // The table gives up the effect.
  virtual void Release() = 0;

 protected:
  ~GameServerEffect_i() = default;
};
