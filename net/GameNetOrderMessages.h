// GameNetOrderMessages.h -- the records of the messages that carry a character's orders and what
// happens to it: clicks on other objects, instant damage and misses, digging in and out, the
// brains of non-player characters, alerts, animations, knock-backs and the behaviour events the
// client's interface listens to.
//
// Each record begins with its u32 message id; its other members are the message's fields in wire
// declaration order (booleans as bytes in the record, bits on the wire). A request and its plain
// message share a record. The behaviour replicate, NET_MSG_BRAINS, is in GameNetBrainsMessage.h.
#pragma once
#include <cstdint>

#include "net/GameNetBrainsMessage.h"

enum GameNetOrderMessageId_t : int32_t {
  NET_MSG_CHARACTER_CLICK = 15,
  NET_MSG_CHARACTER_CLICK_REQUEST = 16,
  NET_MSG_CHARACTER_CLICK_APPROVE = 17,
  NET_MSG_DAMAGE_INSTANT = 18,
  NET_MSG_CHARACTER_DIG = 23,
  NET_MSG_CHARACTER_DIGUP = 24,
  NET_MSG_CHARACTER_PUSHBRAIN = 32,
  NET_MSG_CHARACTER_POPBRAIN = 33,
  NET_MSG_CHARACTER_BRAIN_ACTIVATE = 34,
  NET_MSG_ALERT_GENERATOR = 171,
  NET_MSG_ALERT_GENERATOR_REQUEST = 172,
  NET_MSG_ALERT_CRY = 173,
  NET_MSG_ALERT_CRY_REQUEST = 174,
  NET_MSG_PLAY_ANIMATION = 175,
  NET_MSG_PLAY_ANIMATION_REQUEST = 176,
  NET_MSG_SHOW_MISS = 178,
  NET_MSG_KNOCKBACK = 180,
  NET_MSG_BEHAVIOR_EVENT = 184,
  NET_MSG_FOLLOW_EVENT = 185,
  NET_MSG_PICKITEMS_EVENT = 186,
};

// NET_MSG_CHARACTER_DIG, NET_MSG_CHARACTER_DIGUP, NET_MSG_CHARACTER_BRAIN_ACTIVATE and
// NET_MSG_BEHAVIOR_EVENT: one object id.
struct NetMsgObject_t {
  uint32_t m_uId;
  int32_t m_iObject;
};

// Two ids: the clicks (clicker, clicked), the alert-generator request and both cries (initiator,
// target), NET_MSG_CHARACTER_POPBRAIN (initiator, brain count: below 1 the stack depth minus it)
// and NET_MSG_SHOW_MISS (character, damage result: 1 miss, 2 absorption).
struct NetMsgObjectPair_t {
  uint32_t m_uId;
  int32_t m_iFirst;
  int32_t m_iSecond;
};

// The damage kinds 0..6 of an instant damage.
constexpr int32_t kNetDamageKinds = 7;

struct NetMsgDamageInstant_t {
  uint32_t m_uId;
  int32_t m_iTarget;
  int32_t m_iSource;  // may name no character
  int32_t m_iKind;    // 0..6
  float m_fAmount;
  uint8_t m_bFirstFlag;
  uint8_t m_bSecondFlag;
};

struct NetMsgPushBrain_t {
  uint32_t m_uId;
  int32_t m_iInitiator;
  char m_szBrain[256];
};

struct NetMsgAlertGenerator_t {
  uint32_t m_uId;
  int32_t m_iInitiator;
  int32_t m_iCharacter;
  int32_t m_iThird;  // -1 none
};

// NET_MSG_PLAY_ANIMATION and NET_MSG_PLAY_ANIMATION_REQUEST.
struct NetMsgPlayAnimation_t {
  uint32_t m_uId;
  int32_t m_iInitiator;
  uint32_t m_uAnimation;  // four characters
  uint8_t m_bFirstFlag;
  uint8_t m_bSecondFlag;
  float m_fTime;
};

struct NetMsgKnockback_t {
  uint32_t m_uId;
  int32_t m_iCharacter;
  float m_afPush[3];
};

// NET_MSG_FOLLOW_EVENT and NET_MSG_PICKITEMS_EVENT carry nothing but their id.
struct NetMsgEvent_t {
  uint32_t m_uId;
};

// Enters the descriptors of these messages (NET_MSG_BRAINS's is entered apart); false when one
// is refused.
bool GameNetRegisterOrderDescriptors();
