// GameNetSpellMessages.h -- the records of the spell, cast, projectile and effect messages: casts
// asked for and made, cast damage, spell selection, spell books, memorised spells and spell
// combinations, attached casts, projectile events, the game effects of a map, effects played on
// characters and camera shakes.
//
// Each record begins with its u32 message id; its other members are the message's fields in wire
// declaration order (booleans as bytes in the record, bits on the wire). Ids are network ids; a
// spell is named by its page (0..15) and its index on the page, -1 for none.
#pragma once
#include <cstdint>

enum GameNetSpellMessageId_t : int32_t {
  NET_MSG_CAST_CREATE = 1,
  NET_MSG_REQUEST_CAST = 3,
  NET_MSG_CAST_DAMAGE_DONE = 4,
  NET_MSG_SELECT_SPELL = 5,
  NET_MSG_SPELLBOOK_CHANGE = 6,
  NET_MSG_SPELLBOOK_MEMORIZE = 7,
  NET_MSG_SPELLBOOK_SKILLSPELLPERK_POINTS = 8,
  NET_MSG_ATTACHED_CAST_DESTROY = 9,
  NET_MSG_ATTACHED_CAST_PERFORM_ACTION = 10,
  NET_MSG_ATTACHEDCAST_ENTER = 11,
  NET_MSG_ATTACHEDCAST_EXIT = 12,
  NET_MSG_ATTACHEDCAST_ATTACHED = 13,
  NET_MSG_ATTACHEDCAST_DETTACHED = 14,
  NET_MSG_PLAY_EFFECT = 49,
  NET_MSG_CAMERA_SHAKE = 83,
  NET_MSG_PROJECTILE_HIT = 106,
  NET_MSG_PROJECTILE_DESTROY = 107,
  NET_MSG_PROJECTILE_FLYBY = 108,
  NET_MSG_PROJECTILE_PRODUCECAST = 109,
  NET_MSG_SPELL_MEMORIZE = 110,
  NET_MSG_SPELL_COMBO_SET = 111,
  NET_MSG_GAME_EFFECT_SEED = 187,
  NET_MSG_GAME_EFFECT_CREATE = 188,
  NET_MSG_GAME_EFFECT_DESTROYED = 189,
};

struct NetMsgCastCreate_t {
  uint32_t m_uId;
  int32_t m_iPage;
  int32_t m_iIndex;
  float m_fFirst;
  float m_fSecond;
  int32_t m_iCaster;  // -1: none
  float m_afPoint[3];
  int32_t m_iVictim;            // -1: none
  float m_afCastPosition[3];    // z is 0
  uint8_t m_bManagedElsewhere;  // clear for the one client that manages what the cast delivers
  int32_t m_iFirstSetting;      // -1: the caster plays its cast
  int32_t m_iSecondSetting;
  int32_t m_iMode;  // 0..3
  float m_fCasterHealth;
  float m_fCasterMana;
  int32_t m_iLast;
};

struct NetMsgRequestCast_t {
  uint32_t m_uId;
  int32_t m_iCaster;
  float m_afFirst[3];   // x and y; z is 0
  float m_afSecond[3];  // x and y; z is 0
  int32_t m_iTarget;    // -1: none
  int32_t m_iPage;      // -1: none
  int32_t m_iIndex;
  uint8_t m_bInstant;  // cast at once rather than begin a cast
  uint8_t m_bSecond;   // passed with an instant cast
};

struct NetMsgCastDamageDone_t {
  uint32_t m_uId;
  int32_t m_iPage;
  int32_t m_iIndex;
  char m_szFirstClass[256];
  char m_szSecondClass[256];
  int32_t m_iCharacter;  // -1: none
};

// NET_MSG_SELECT_SPELL (select), NET_MSG_SPELLBOOK_MEMORIZE (memorized) and NET_MSG_SPELL_MEMORIZE
// (memorize).
struct NetMsgSpellFlag_t {
  uint32_t m_uId;
  int32_t m_iCharacter;
  int32_t m_iPage;
  int32_t m_iIndex;
  uint8_t m_bFlag;
};

struct NetMsgSpellbookChange_t {
  uint32_t m_uId;
  int32_t m_iCharacter;
  int32_t m_iPage;
  int32_t m_iIndex;
  int32_t m_iValue;
};

struct NetMsgSpellbookPoints_t {
  uint32_t m_uId;
  int32_t m_iCharacter;
  int32_t m_iCount;
  int32_t m_iKind;
};

// NET_MSG_ATTACHED_CAST_DESTROY.
struct NetMsgAttachedCastId_t {
  uint32_t m_uId;
  int32_t m_iCast;
};

struct NetMsgAttachedCastAction_t {
  uint32_t m_uId;
  int32_t m_iCast;
  float m_afPoint[3];
  int32_t m_iObject;
};

// NET_MSG_ATTACHEDCAST_ENTER, _EXIT, _ATTACHED and _DETTACHED.
struct NetMsgAttachedCastCharacter_t {
  uint32_t m_uId;
  int32_t m_iCast;
  int32_t m_iCharacter;
};

struct NetMsgProjectileHit_t {
  uint32_t m_uId;
  int32_t m_iProjectile;
  float m_afPosition[3];
  float m_afDirection[3];
  int32_t m_iObject;
};

struct NetMsgProjectileDestroy_t {
  uint32_t m_uId;
  int32_t m_iProjectile;
  uint8_t m_bExplode;
  uint8_t m_bVanish;
};

struct NetMsgProjectileFlyBy_t {
  uint32_t m_uId;
  int32_t m_iProjectile;
  int32_t m_iObject;
};

struct NetMsgProjectileProduceCast_t {
  uint32_t m_uId;
  int32_t m_iProjectile;
  int32_t m_iTarget;
  float m_afPosition[3];
  float m_afDirection[3];
  int32_t m_iValue;
};

struct NetMsgSpellComboSet_t {
  uint32_t m_uId;
  int32_t m_iCharacter;
  int32_t m_iSlot;  // the spell belt slot
  int32_t m_iPage;
  int32_t m_iIndex;
  int32_t m_iThird;
  int32_t m_iFourth;
};

struct NetMsgGameEffectSeed_t {
  uint32_t m_uId;
  int32_t m_iNext;
};

struct NetMsgGameEffectCreate_t {
  uint32_t m_uId;
  int32_t m_iEffect;
  char m_szEffectName[256];
  char m_szSecondName[256];  // empty from the client
  float m_afPosition[3];
  float m_fFirst;
  int32_t m_iValue;
  char m_szTagName[256];
  char m_szFourthName[256];  // empty from the client
  float m_fOwn;
};

struct NetMsgGameEffectDestroyed_t {
  uint32_t m_uId;
  int32_t m_iEffect;
};

struct NetMsgPlayEffect_t {
  uint32_t m_uId;
  int32_t m_iOwner;
  int32_t m_iTarget;
  char m_szEffectName[256];
};

struct NetMsgCameraShake_t {
  uint32_t m_uId;
  int32_t m_iCharacter;
  float m_fFirst;
  float m_fSecond;
};

// Enters the descriptors of these messages; false when one is refused.
bool GameNetRegisterSpellDescriptors();
