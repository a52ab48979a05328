// rpgStunt.h -- the server's stunts: projectiles whose flight the managing client shows as a ray or
// a rail-borne object, which harm every character the client reports along their way and end at
// their first hit or end report.
//
// A ray hurts only the living; a rail anyone it is told of. Both are filed and held as every
// projectile is (spells/rpgProjectile.h). Main thread only.
#pragma once
#include "spells/rpgProjectile.h"

class rpgStuntman_c : public rpgProjectile_c {
 public:
  using rpgProjectile_c::ProduceCast;
  using rpgProjectile_c::rpgProjectile_c;
  Serializer_c* GetSerializer() override;
  // The hostile spell at the target, when there is one; the stunt goes in any case.
  bool HitCharacter(rpgCharacter_c* target, const D3DXVECTOR4& point) override;
};

// A ray: the hostile spell at each living character along its way.
class rpgStunt_Damage_c : public rpgStuntman_c {
 public:
  using rpgProjectile_c::ProduceCast;
  using rpgStuntman_c::rpgStuntman_c;
  Serializer_c* GetSerializer() override;
  void ProduceCast(rpgCharacter_c* character, int32_t value, const D3DXVECTOR4& position,
                   const D3DXVECTOR4& point) override;
};

// A rail: the hostile spell at each character along its way, the dead too.
class rpgStunt_Rail_c : public rpgStuntman_c {
 public:
  using rpgProjectile_c::ProduceCast;
  using rpgStuntman_c::rpgStuntman_c;
  Serializer_c* GetSerializer() override;
  void ProduceCast(rpgCharacter_c* character, int32_t value, const D3DXVECTOR4& position,
                   const D3DXVECTOR4& point) override;
};
