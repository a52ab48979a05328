// GameNetOrderMessages.cpp -- the descriptors of the click, damage, brain, alert and animation
// messages.
#include "net/GameNetOrderMessages.h"

#include "net/GameNetFieldList_local.h"
#include "net/ModuleGameNet.h"

namespace {
// Builds the descriptors of the order messages from lists of field types and record members, then
// enters them with the net module. Small helpers fix the record and field list for layouts that
// several messages share, so those messages differ only in id and name; layouts used once are
// written out in the table. GameNetRegisterOrderDescriptors builds the whole table first and
// registers it entry by entry afterwards.
GameNetType_c* const kInt = g_pGameNetType_int32;
// Both constants copy a pointer once, while this file's globals are initialised, so the type
// globals must hold their final values by then.
GameNetType_c* const kBool = g_pGameNetType_bool;

GameNetMsgHandler_c* Object(int32_t id, const char* name) {
  return GameNetDescribe<NetMsgObject_t>(id, name, {GAMENET_SPEC(kInt, NetMsgObject_t, m_iObject)});
}
// The two ids have the same type, so exchanging them would compile and silently swap their
// meaning: a miss sends the character first and the result, 1, second. The alert generator's
// request fits this layout, but NET_MSG_ALERT_GENERATOR has a third id and is described in the
// table.
GameNetMsgHandler_c* Pair(int32_t id, const char* name) {
  using R = NetMsgObjectPair_t;
  return GameNetDescribe<R>(id, name, {GAMENET_SPEC(kInt, R, m_iFirst), GAMENET_SPEC(kInt, R, m_iSecond)});
}
// The animation goes as one DWORD, its four characters packed in 32 bits, and not as a string.
GameNetMsgHandler_c* Animation(int32_t id, const char* name) {
  using R = NetMsgPlayAnimation_t;
  return GameNetDescribe<R>(
      id, name,
      {GAMENET_SPEC(kInt, R, m_iInitiator), GAMENET_SPEC(g_pGameNetTypeDWORD, R, m_uAnimation),
       GAMENET_SPEC(kBool, R, m_bFirstFlag), GAMENET_SPEC(kBool, R, m_bSecondFlag),
       GAMENET_SPEC(g_pGameNetType_float, R, m_fTime)});
}
GameNetMsgHandler_c* Empty(int32_t id, const char* name) {
  return GameNetDescribe<NetMsgEvent_t>(id, name, {});
}
}  // namespace

bool GameNetRegisterOrderDescriptors() {
  using Damage = NetMsgDamageInstant_t;
  using Push = NetMsgPushBrain_t;
  using Alert = NetMsgAlertGenerator_t;
  using Knockback = NetMsgKnockback_t;
  GameNetMsgHandler_c* const descriptors[] = {
      Pair(NET_MSG_CHARACTER_CLICK, "NET_MSG_CHARACTER_CLICK"),
      Pair(NET_MSG_CHARACTER_CLICK_REQUEST, "NET_MSG_CHARACTER_CLICK_REQUEST"),
      Pair(NET_MSG_CHARACTER_CLICK_APPROVE, "NET_MSG_CHARACTER_CLICK_APPROVE"),
      GameNetDescribe<Damage>(
          NET_MSG_DAMAGE_INSTANT, "NET_MSG_DAMAGE_INSTANT",
          {GAMENET_SPEC(kInt, Damage, m_iTarget), GAMENET_SPEC(kInt, Damage, m_iSource),
           GAMENET_SPEC(kInt, Damage, m_iKind), GAMENET_SPEC(g_pGameNetType_float, Damage, m_fAmount),
           GAMENET_SPEC(kBool, Damage, m_bFirstFlag), GAMENET_SPEC(kBool, Damage, m_bSecondFlag)}),
      Object(NET_MSG_CHARACTER_DIG, "NET_MSG_CHARACTER_DIG"),
      Object(NET_MSG_CHARACTER_DIGUP, "NET_MSG_CHARACTER_DIGUP"),
      GameNetDescribe<Push>(
          NET_MSG_CHARACTER_PUSHBRAIN, "NET_MSG_CHARACTER_PUSHBRAIN",
          {GAMENET_SPEC(kInt, Push, m_iInitiator), GAMENET_SPEC(g_pGameNetTypeString, Push, m_szBrain)}),
      Pair(NET_MSG_CHARACTER_POPBRAIN, "NET_MSG_CHARACTER_POPBRAIN"),
      Object(NET_MSG_CHARACTER_BRAIN_ACTIVATE, "NET_MSG_CHARACTER_BRAIN_ACTIVATE"),
      GameNetDescribe<Alert>(NET_MSG_ALERT_GENERATOR, "NET_MSG_ALERT_GENERATOR",
                             {GAMENET_SPEC(kInt, Alert, m_iInitiator),
                              GAMENET_SPEC(kInt, Alert, m_iCharacter), GAMENET_SPEC(kInt, Alert, m_iThird)}),
      Pair(NET_MSG_ALERT_GENERATOR_REQUEST, "NET_MSG_ALERT_GENERATOR_REQUEST"),
      Pair(NET_MSG_ALERT_CRY, "NET_MSG_ALERT_CRY"),
      Pair(NET_MSG_ALERT_CRY_REQUEST, "NET_MSG_ALERT_CRY_REQUEST"),
      Animation(NET_MSG_PLAY_ANIMATION, "NET_MSG_PLAY_ANIMATION"),
      Animation(NET_MSG_PLAY_ANIMATION_REQUEST, "NET_MSG_PLAY_ANIMATION_REQUEST"),
      Pair(NET_MSG_SHOW_MISS, "NET_MSG_SHOW_MISS"),
      GameNetDescribe<Knockback>(NET_MSG_KNOCKBACK, "NET_MSG_KNOCKBACK",
                                 {GAMENET_SPEC(kInt, Knockback, m_iCharacter),
                                  GAMENET_SPEC(g_pGameNetTypeVector3slow, Knockback, m_afPush)}),
      Object(NET_MSG_BEHAVIOR_EVENT, "NET_MSG_BEHAVIOR_EVENT"),
      Empty(NET_MSG_FOLLOW_EVENT, "NET_MSG_FOLLOW_EVENT"),
      Empty(NET_MSG_PICKITEMS_EVENT, "NET_MSG_PICKITEMS_EVENT"),
  };
  bool entered = true;
  // The call stands before the && so that a refusal does not end the work: if the third descriptor
  // is refused, entered turns false, yet the fourth is still registered, and its success cannot
  // turn the result back to true.
  for (GameNetMsgHandler_c* descriptor : descriptors)
    entered = GameNetRegisterDescriptor(descriptor) && entered;
  return entered;
}
