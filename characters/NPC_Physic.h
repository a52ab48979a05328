// NPC_Physic.h -- the physical layer of every client character: its body in the collision world
// (the attack spheres of its body mesh), knock-back push, gravity switch, collide-and-slide move
// and the overlap and sight tests of the movement controller and the AI.
//
// During each query the character's own collision object and its proxy are left out through
// their exclusion flag, which is restored to its previous value afterwards. Main thread only.
#pragma once
#include <cstdint>

#include "characters/NPC_Rpg.h"

class SceneObject_c;
struct BoundingSphere_t;

class NPC_Physic_c : public NPC_Rpg_c {
 public:
  NPC_Physic_c(MeshInstance_c* instance, SceneObjectClass_c* objectClass);

  // The mesh instance of the body, or null.
  MeshInstance_c* GetBody() const { return m_pInstance; }
  // The attack spheres of the body mesh in world space; null (count 0) without a body or spheres.
  const BoundingSphere_t* GetCollisionSpheres(int* count);
  // The name of the character's pers, for the warnings; "" without one.
  virtual const char* GetPersName() const { return ""; }

  // The body in the current collision world: a collision object of the body mesh's attack spheres
  // (of the class "actor"), so that rays, projectiles and other characters meet the character. It
  // follows the character's moves and leaves the collision world with it. Nothing without a
  // collision world, a body with spheres or a collision class paired with the character's.
  void AddCollision() override;
  void RemoveCollision() override;
  // Whether the collision world asked for the body (its character is in the world), spheres or
  // not: a new body mesh brings a body of its own spheres then.
  bool WantsCollisionBody() const { return m_bWantsBody != 0; }

  // Lifts a character whose spheres lie wholly under the land (unless it stands at the origin),
  // then pushes it out of every overlap with anything but other characters. False, nothing done,
  // without collision spheres.
  bool SettleOnGround();
  // Collide-and-slide from the current position towards the target against the walking classes;
  // the end (clamped to the land's extent) and the hit object go out. Whether the move hit.
  bool MoveWithCollision(const D3DXVECTOR4& target, D3DXVECTOR4* end, SceneObject_c** hit);
  // Whether a sphere of the character placed at the position overlaps another character (group 16
  // when wide, else 8); without spheres a warning names the pers and the answer is false.
  bool ActorOverlapTest(bool wide, const D3DXVECTOR4& position);
  // Whether the spheres swept from one point to the other meet nothing but land objects.
  bool SweepClear(const D3DXVECTOR4& from, const D3DXVECTOR4& to);
  // Whether the line from the character's eye to the point meets no lever, mover, container,
  // static mesh, mesh or land object.
  bool ViewClear(const D3DXVECTOR4& point);
  // With no target ViewClear of the point; else whether the target (or nothing) is met along the
  // line before world geometry, other characters passed through.
  bool LineToTargetClear(SceneObject_c* target, const D3DXVECTOR4& point, float radius);
  // ViewClear from this character to the centre of the other's bounds.
  bool CharacterLineClear(NPC_Physic_c* other);
  // The character's eye: its second-kind collision sphere, else the centre of its bounds.
  D3DXVECTOR4 GetEyePosition();

  uint8_t m_bSavedFlag = 0;
  uint8_t m_bOnSpecialRegion = 0;  // the last move ended on a path region of kind 1 or 2
  // The push velocity of a knock-back (w: the seconds it has flown), the falling and on-ground
  // flags of the fall, and the step lock that keeps a walking character from starting to walk.
  D3DXVECTOR4 m_vKnockback{0.0f, 0.0f, 0.0f, 0.0f};
  uint8_t m_bFalling = 0;
  uint8_t m_bOnGround = 1;
  uint8_t m_bStepLock = 0;
  uint8_t m_bGravity = 1;
  uint8_t m_bWalkStepState = 0;
  uint8_t m_bSpellEffectState = 0;

 protected:
  uint8_t m_bWantsBody = 0;

  // Moves the character by the offset (the actor's position and transform).
  void MoveBy(const D3DXVECTOR4& offset);
};
