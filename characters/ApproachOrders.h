// ApproachOrders.h -- the movement orders the AI's behaviours give a character each time they
// run: go to a point, follow a character, keep within two distances of one. Each answers true
// when its goal is reached and false while it is under way, and gives the movement controller a
// new order only when its goal changed or the last movement arrived (the controller is idle), so
// that calling it every run does not restart the route.
//
// The goal given last is the character's m_vApproachA, the character approached its
// m_pApproachTarget. Main thread only.
#pragma once
#include <cstdint>

#include "platform/d3dx/D3DXMath.h"

class NPC_c;
class SceneObject_c;

// False while pushed. A character that cannot walk is done within the controller's arrival
// distance, turning to the goal when it may; otherwise the route starts for a new goal (done at
// once when none can be made) and the order is done when the controller arrives.
bool GoToPosition(NPC_c* character, const D3DXVECTOR4& position);
// Done at once for the character itself; false without a target or while pushed. Within the near
// distance (and, with an offset, within 0.04 of the offset point) the movement stops and, with
// turn set, the character turns to the target: done when it faces it. Beyond the far distance a
// character that cannot walk is not done; otherwise the follow order is given unless it follows
// the same target with the same offset and has not arrived: onto the offset point, or to the near
// distance of the target without an offset.
bool FollowCharacter(NPC_c* character, NPC_c* target, float nearDistance, float farDistance,
                     const D3DXVECTOR4& offset, bool turn);
// Keeps the character between the two distances from the target: a follow order towards it when
// farther, a step away when nearer, else it stops and turns to it (done when it faces it). The
// mode is the behaviour's kind of approach; every kind keeps the same band.
bool ApproachCharacter(NPC_c* character, NPC_c* target, float minimum, float maximum, int32_t mode);
// Stands within range of the object and faces it (stopAtFar takes the far distance as range,
// else the near one), the height ignored; the route to the object is given again only for a new
// place of it or after the last movement arrived. Whether it stands there facing the object.
bool ApproachObject(NPC_c* character, SceneObject_c* object, float nearDistance, float farDistance, bool stopAtFar);
// The approach forgotten; unless keepMovement, the movement stops (letting go of what it follows).
void ClearApproach(NPC_c* character, bool keepMovement);
