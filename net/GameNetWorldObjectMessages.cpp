// GameNetWorldObjectMessages.cpp -- the descriptors of the world object and sight messages.
#include "net/GameNetWorldObjectMessages.h"

#include "net/GameNetFieldList_local.h"
#include "net/ModuleGameNet.h"

namespace {
// Builds and registers the descriptors that tell the message layer how the records of world
// objects and sight are laid out. Each descriptor ties a message id and its text name to a list of
// typed members, and the registration function hands them over one after another. The type
// pointers here are copied once, during static initialization, so the globals they come from must
// hold their values by then.
GameNetType_c* const kInt = g_pGameNetType_int32;
GameNetType_c* const kFloat = g_pGameNetType_float;
GameNetType_c* const kVec = g_pGameNetTypeVector3slow;
GameNetType_c* const kText = g_pGameNetTypeString;
GameNetType_c* const kEvent = g_pGameNetTypeEvent;

// A message of two ids.
#define WORLD_OBJECT_PAIR(R, id, first, second) \
  GameNetDescribe<R>(id, #id, {GAMENET_SPEC(kInt, R, first), GAMENET_SPEC(kInt, R, second)})
}  // namespace

// Gives true only when all sixteen descriptors were accepted. The local aliases keep the field
// lists short; the pair macro takes such an alias and turns the id itself into the logged name, so
// number and text cannot drift apart.
bool GameNetRegisterWorldObjectDescriptors() {
  using Trigger = NetMsgTriggerZoneCreate_t;
  using Trap = NetMsgTrapZoneCreate_t;
  using Spawn = NetMsgSpawnPlaceCreate_t;
  using Checkpoint = NetMsgSpawnPlaceCheckpoint_t;
  using Container = NetMsgContainerCreate_t;
  using Destroyed = NetMsgContainerDestroyed_t;
  using Silent = NetMsgContainerDestroySilent_t;
  using Hit = NetMsgContainerHit_t;
  using Tag = NetMsgPlaceTagCreate_t;
  using Lever = NetMsgLeverCreate_t;
  using Click = NetMsgLeverClick_t;
  using Mover = NetMsgMoverCreate_t;
  using State = NetMsgMoverState_t;
  using See = NetMsgSee_t;
  // The order inside each field list is the wire order and matches the member order of the record,
  // so a swap here changes the format for both ends. The leading m_uId is not listed as a field.
  // The member type must fit the descriptor type: kEvent goes with GameNetEvent_t, and the bool
  // type with a uint8_t member. The three sight messages share one record type and differ only in
  // their id.
  GameNetMsgHandler_c* const descriptors[] = {
      GameNetDescribe<Trigger>(
          NET_MSG_TRIGGER_ZONE_CREATE, "NET_MSG_TRIGGER_ZONE_CREATE",
          {GAMENET_SPEC(kEvent, Trigger, m_EnterEvent), GAMENET_SPEC(kEvent, Trigger, m_LeaveEvent),
           GAMENET_SPEC(kVec, Trigger, m_afBoxMin), GAMENET_SPEC(kVec, Trigger, m_afBoxMax),
           GAMENET_SPEC(kVec, Trigger, m_afPosition), GAMENET_SPEC(kFloat, Trigger, m_fAngle),
           GAMENET_SPEC(kFloat, Trigger, m_fScale), GAMENET_SPEC(g_pGameNetType_bool, Trigger, m_bFlag)}),
      GameNetDescribe<Trap>(NET_MSG_TRAP_ZONE_CREATE, "NET_MSG_TRAP_ZONE_CREATE",
                            {GAMENET_SPEC(kVec, Trap, m_afFirst), GAMENET_SPEC(kVec, Trap, m_afSecond),
                             GAMENET_SPEC(kVec, Trap, m_afThird), GAMENET_SPEC(kText, Trap, m_szName),
                             GAMENET_SPEC(kFloat, Trap, m_fValue)}),
      GameNetDescribe<Spawn>(NET_MSG_SPAWNPLACE_CREATE, "NET_MSG_SPAWNPLACE_CREATE",
                             {GAMENET_SPEC(kInt, Spawn, m_iNumber), GAMENET_SPEC(kVec, Spawn, m_afBoxMin),
                              GAMENET_SPEC(kVec, Spawn, m_afBoxMax), GAMENET_SPEC(kVec, Spawn, m_afPosition),
                              GAMENET_SPEC(kFloat, Spawn, m_fAngle), GAMENET_SPEC(kInt, Spawn, m_iFlags),
                              GAMENET_SPEC(kText, Spawn, m_szAttached)}),
      GameNetDescribe<Checkpoint>(
          NET_MSG_SPAWNPLACE_CHECKPOINT, "NET_MSG_SPAWNPLACE_CHECKPOINT",
          {GAMENET_SPEC(kInt, Checkpoint, m_iCharacter), GAMENET_SPEC(kVec, Checkpoint, m_afPosition)}),
      GameNetDescribe<Container>(
          NET_MSG_CONTAINER_CREATE, "NET_MSG_CONTAINER_CREATE",
          {GAMENET_SPEC(kVec, Container, m_afBoxMin), GAMENET_SPEC(kVec, Container, m_afBoxMax),
           GAMENET_SPEC(kInt, Container, m_iContainer), GAMENET_SPEC(kText, Container, m_szName),
           GAMENET_SPEC(kText, Container, m_szContents)}),
      WORLD_OBJECT_PAIR(Destroyed, NET_MSG_CONTAINER_DESTROYED, m_iContainer, m_iCharacter),
      GameNetDescribe<Silent>(NET_MSG_CONTAINER_DESTROY_SILENT, "NET_MSG_CONTAINER_DESTROY_SILENT",
                              {GAMENET_SPEC(kInt, Silent, m_iContainer)}),
      WORLD_OBJECT_PAIR(Hit, NET_MSG_CONTAINER_HIT, m_iContainer, m_iHitter),
      GameNetDescribe<Tag>(NET_MSG_PLACE_TAG_CREATE, "NET_MSG_PLACE_TAG_CREATE",
                           {GAMENET_SPEC(kVec, Tag, m_afPosition), GAMENET_SPEC(kText, Tag, m_szName)}),
      GameNetDescribe<Lever>(NET_MSG_LEVER_CREATE, "NET_MSG_LEVER_CREATE",
                             {GAMENET_SPEC(kVec, Lever, m_afBoxMin), GAMENET_SPEC(kVec, Lever, m_afBoxMax),
                              GAMENET_SPEC(kInt, Lever, m_iLever), GAMENET_SPEC(kEvent, Lever, m_Event)}),
      WORLD_OBJECT_PAIR(Click, NET_MSG_LEVER_CLICK, m_iLever, m_iCharacter),
      GameNetDescribe<Mover>(NET_MSG_MOVER_CREATE, "NET_MSG_MOVER_CREATE",
                             {GAMENET_SPEC(kVec, Mover, m_afBoxMin), GAMENET_SPEC(kVec, Mover, m_afBoxMax),
                              GAMENET_SPEC(kInt, Mover, m_iMover)}),
      WORLD_OBJECT_PAIR(State, NET_MSG_MOVER_STATE, m_iMover, m_iState),
      WORLD_OBJECT_PAIR(See, NET_MSG_SEE_CHARACTER, m_iCharacter, m_iRecord),
      WORLD_OBJECT_PAIR(See, NET_MSG_SEE_ITEM, m_iCharacter, m_iRecord),
      WORLD_OBJECT_PAIR(See, NET_MSG_SEE_MAP, m_iCharacter, m_iRecord),
  };
  // Starts true so that a single refusal is enough to turn the result false for good.
  bool entered = true;
  // The call stands to the left of &&, so it runs even after an earlier refusal. If the second of
  // the sixteen is refused, the other fourteen are still handed over; with the operands swapped,
  // the loop would skip them.
  for (GameNetMsgHandler_c* descriptor : descriptors)
    entered = GameNetRegisterDescriptor(descriptor) && entered;
  // False does not say which descriptor was refused, and nothing here takes back those already
  // accepted.
  return entered;
}
