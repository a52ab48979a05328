// BehaviorMoves.h -- what the moving behaviours share: the characters they act on (the selected
// target, the nearest enemy, the summoner), the controller's idle flag, standing still, a unit
// vector that is never NaN, the turn about the vertical axis and the approach for an attack.
//
// The sense context is the one the behaviour wrappers hand over: a target counts as selected only
// when the context holds one. Main thread only.
#pragma once
#include "platform/d3dx/D3DXMath.h"

class AIContext;
class NPC_c;

namespace ai {
// The context's owner, or null.
NPC_c* BehaviorOwner(AIContext* context);
// The selected target when it is a character; null otherwise.
NPC_c* SelectedCharacter(AIContext* context);
// The selected target, else the nearest enemy of the senses.
NPC_c* SelectedOrNearestEnemy(AIContext* context);
// The owner's living summoner the senses found, or null.
NPC_c* ContextParent(AIContext* context);
// The shared default targets: with no target selected the senses find their picks; the second
// finds the summoner.
void SelectTargetsByDefault(AIContext* context);
void SelectParentByDefault(AIContext* context);

// Whether the last walk is over (the controller is idle); true for none.
bool MoveIdle(NPC_c* character);
float Distance3(const D3DXVECTOR4& a, const D3DXVECTOR4& b);
float DistanceSquared3(const D3DXVECTOR4& a, const D3DXVECTOR4& b);
// The controller stopped and any approach in progress forgotten (its target and points zero).
void StandStill(NPC_c* character);
// The 3D unit of v (w 0); +x when its squared length is 0.0001 or less, so a difference of two
// coinciding points never gives a NaN goal.
D3DXVECTOR4 UnitOrX(const D3DXVECTOR4& v);
// v turned by the angle about the vertical axis, as a point through the rotation matrix:
// x' = x cos a + z sin a, z' = -x sin a + z cos a, y and w kept.
D3DXVECTOR4 TurnAboutY(const D3DXVECTOR4& v, float angle);
// Keeps the character within far of the target, facing it: beyond far (when it may walk) it
// follows the target (at near without an offset, else to the offset point) and answers false;
// within far it stops, forgets the approach and answers true once it faces the target. False for
// a character that may not act; true for the character itself.
bool ApproachForAttack(NPC_c* character, NPC_c* target, const D3DXVECTOR4& offset, float nearDistance,
                       float farDistance);
// Whether no stun holds the character.
bool IsNotStunned(NPC_c* character);
}  // namespace ai

namespace ai {
// The teleport skill: page 0 ("MAGIC_SKILL"), index 0 of the spell table.
constexpr int32_t kTeleportPage = 0;
constexpr int32_t kTeleportIndex = 0;
// Whether the character may cast its teleport skill now (learnt, mana, delay, no block); false
// without the skill or role-playing data.
bool CanTeleportNow(NPC_c* character);
// The follower's teleport: the skill cast at once from the point to the destination, with no
// target and no checks (no animation). Whether the request went.
bool RequestTeleportNow(NPC_c* character, const D3DXVECTOR4& from, const D3DXVECTOR4& to);
// The teleport behaviours' cast: the skill becomes the selected spell and is cast at the
// destination with no target, as any selected spell is. Whether the cast started.
bool RequestTeleport(NPC_c* character, const D3DXVECTOR4& to);
// A free standing point for the character within the spread around (x, z), at any ground height.
bool FindFreeSpot(NPC_c* character, float x, float z, float spread, D3DXVECTOR4* out);
}  // namespace ai
