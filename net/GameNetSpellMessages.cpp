// GameNetSpellMessages.cpp -- the descriptors of the spell, cast, projectile and effect messages.
#include "net/GameNetSpellMessages.h"

#include <cstddef>

#include "net/GameNetDescriptor.h"
#include "net/ModuleGameNet.h"

namespace {
// Describes the spell, cast, projectile and effect messages, with one descriptor class for each
// record layout. A class adds nothing to GameNetMsgHandler_c but a constructor, which hands the
// record's size, the message id and the name to the base and then enters the fields one after
// another. Classes that fix the id serve a single message; those that take id and name as
// arguments serve several messages with the same layout. GameNetRegisterSpellDescriptors creates
// the objects and enters them with the net module, and no descriptor exists before it runs.
class CastCreateDescriptor_c : public GameNetMsgHandler_c {
 public:
  // The size given to the base and the alias R must name the same record; otherwise the fields
  // would be entered for a record of another size. The same holds for the constructors below.
  CastCreateDescriptor_c()
      : GameNetMsgHandler_c(sizeof(NetMsgCastCreate_t), NET_MSG_CAST_CREATE, "NET_MSG_CAST_CREATE") {
    using R = NetMsgCastCreate_t;
    // Wherever a descriptor in this file has m_iPage and m_iIndex, they stand side by side with
    // the page first. Both are int32, so a swapped pair would compile and simply name something
    // else.
    GAMENET_FIELD(g_pGameNetType_int32, R, m_iPage);
    GAMENET_FIELD(g_pGameNetType_int32, R, m_iIndex);
    GAMENET_FIELD(g_pGameNetType_float, R, m_fFirst);
    GAMENET_FIELD(g_pGameNetType_float, R, m_fSecond);
    GAMENET_FIELD(g_pGameNetType_int32, R, m_iCaster);
    // A vector is entered as one field, so its three components need no lines of their own.
    GAMENET_FIELD(g_pGameNetTypeVector3slow, R, m_afPoint);
    GAMENET_FIELD(g_pGameNetType_int32, R, m_iVictim);
    GAMENET_FIELD(g_pGameNetTypeVector3slow, R, m_afCastPosition);
    // This flag stands in the middle of the list and not with other flags at the end; sender and
    // receiver must agree on the order, so do not tidy it away.
    GAMENET_FIELD(g_pGameNetType_bool, R, m_bManagedElsewhere);
    GAMENET_FIELD(g_pGameNetType_int32, R, m_iFirstSetting);
    GAMENET_FIELD(g_pGameNetType_int32, R, m_iSecondSetting);
    GAMENET_FIELD(g_pGameNetType_int32, R, m_iMode);
    GAMENET_FIELD(g_pGameNetType_float, R, m_fCasterHealth);
    GAMENET_FIELD(g_pGameNetType_float, R, m_fCasterMana);
    GAMENET_FIELD(g_pGameNetType_int32, R, m_iLast);
  }
};

// Shares caster, page and index with CastCreateDescriptor_c but cannot share its layout: the
// request starts with the caster and two vectors, while the created cast starts with page, index
// and a float. The request also has no fields for the caster's health and mana.
class RequestCastDescriptor_c : public GameNetMsgHandler_c {
 public:
  RequestCastDescriptor_c()
      : GameNetMsgHandler_c(sizeof(NetMsgRequestCast_t), NET_MSG_REQUEST_CAST, "NET_MSG_REQUEST_CAST") {
    using R = NetMsgRequestCast_t;
    GAMENET_FIELD(g_pGameNetType_int32, R, m_iCaster);
    GAMENET_FIELD(g_pGameNetTypeVector3slow, R, m_afFirst);
    GAMENET_FIELD(g_pGameNetTypeVector3slow, R, m_afSecond);
    GAMENET_FIELD(g_pGameNetType_int32, R, m_iTarget);
    GAMENET_FIELD(g_pGameNetType_int32, R, m_iPage);
    GAMENET_FIELD(g_pGameNetType_int32, R, m_iIndex);
    GAMENET_FIELD(g_pGameNetType_bool, R, m_bInstant);
    GAMENET_FIELD(g_pGameNetType_bool, R, m_bSecond);
  }
};

// The two classes go as text, not as numbers, between the page and index and the character.
class CastDamageDoneDescriptor_c : public GameNetMsgHandler_c {
 public:
  CastDamageDoneDescriptor_c()
      : GameNetMsgHandler_c(sizeof(NetMsgCastDamageDone_t), NET_MSG_CAST_DAMAGE_DONE,
                            "NET_MSG_CAST_DAMAGE_DONE") {
    using R = NetMsgCastDamageDone_t;
    GAMENET_FIELD(g_pGameNetType_int32, R, m_iPage);
    GAMENET_FIELD(g_pGameNetType_int32, R, m_iIndex);
    GAMENET_FIELD(g_pGameNetTypeString, R, m_szFirstClass);
    GAMENET_FIELD(g_pGameNetTypeString, R, m_szSecondClass);
    GAMENET_FIELD(g_pGameNetType_int32, R, m_iCharacter);
  }
};

// Serves NET_MSG_SELECT_SPELL, NET_MSG_SPELLBOOK_MEMORIZE and NET_MSG_SPELL_MEMORIZE. The fields
// are the same for all three, so what m_bFlag stands for depends on the message id, and a field
// added here changes all three messages.
class SpellFlagDescriptor_c : public GameNetMsgHandler_c {
 public:
  SpellFlagDescriptor_c(int32_t id, const char* name)
      : GameNetMsgHandler_c(sizeof(NetMsgSpellFlag_t), id, name) {
    using R = NetMsgSpellFlag_t;
    GAMENET_FIELD(g_pGameNetType_int32, R, m_iCharacter);
    GAMENET_FIELD(g_pGameNetType_int32, R, m_iPage);
    GAMENET_FIELD(g_pGameNetType_int32, R, m_iIndex);
    GAMENET_FIELD(g_pGameNetType_bool, R, m_bFlag);
  }
};

// Starts like SpellFlagDescriptor_c but ends in a full integer. The two cannot be merged on the
// boolean form, which tells only zero from non-zero: a value of 5 and a value of 1 would arrive
// alike.
class SpellbookChangeDescriptor_c : public GameNetMsgHandler_c {
 public:
  SpellbookChangeDescriptor_c()
      : GameNetMsgHandler_c(sizeof(NetMsgSpellbookChange_t), NET_MSG_SPELLBOOK_CHANGE,
                            "NET_MSG_SPELLBOOK_CHANGE") {
    using R = NetMsgSpellbookChange_t;
    GAMENET_FIELD(g_pGameNetType_int32, R, m_iCharacter);
    GAMENET_FIELD(g_pGameNetType_int32, R, m_iPage);
    GAMENET_FIELD(g_pGameNetType_int32, R, m_iIndex);
    GAMENET_FIELD(g_pGameNetType_int32, R, m_iValue);
  }
};

// The count comes before the kind. Both are int32, so the field types would not reveal an exchange
// of the two.
class SpellbookPointsDescriptor_c : public GameNetMsgHandler_c {
 public:
  SpellbookPointsDescriptor_c()
      : GameNetMsgHandler_c(sizeof(NetMsgSpellbookPoints_t), NET_MSG_SPELLBOOK_SKILLSPELLPERK_POINTS,
                            "NET_MSG_SPELLBOOK_SKILLSPELLPERK_POINTS") {
    using R = NetMsgSpellbookPoints_t;
    GAMENET_FIELD(g_pGameNetType_int32, R, m_iCharacter);
    GAMENET_FIELD(g_pGameNetType_int32, R, m_iCount);
    GAMENET_FIELD(g_pGameNetType_int32, R, m_iKind);
  }
};

// The id and name are fixed here although the layout, a lone cast id, is a general one. A second
// message of this form would need them as constructor arguments, as in
// AttachedCastCharacterDescriptor_c.
class AttachedCastIdDescriptor_c : public GameNetMsgHandler_c {
 public:
  AttachedCastIdDescriptor_c()
      : GameNetMsgHandler_c(sizeof(NetMsgAttachedCastId_t), NET_MSG_ATTACHED_CAST_DESTROY,
                            "NET_MSG_ATTACHED_CAST_DESTROY") {
    GAMENET_FIELD(g_pGameNetType_int32, NetMsgAttachedCastId_t, m_iCast);
  }
};

// Has both a point and an object besides the cast; both are entered unconditionally, so the sender
// has to fill both even if the action uses one.
class AttachedCastActionDescriptor_c : public GameNetMsgHandler_c {
 public:
  AttachedCastActionDescriptor_c()
      : GameNetMsgHandler_c(sizeof(NetMsgAttachedCastAction_t), NET_MSG_ATTACHED_CAST_PERFORM_ACTION,
                            "NET_MSG_ATTACHED_CAST_PERFORM_ACTION") {
    using R = NetMsgAttachedCastAction_t;
    GAMENET_FIELD(g_pGameNetType_int32, R, m_iCast);
    GAMENET_FIELD(g_pGameNetTypeVector3slow, R, m_afPoint);
    GAMENET_FIELD(g_pGameNetType_int32, R, m_iObject);
  }
};

// One layout for entering, leaving, attaching and detaching: the cast first, then the character.
// Which of the four happened is told by the message id alone, so each needs an object of its own
// in the table.
class AttachedCastCharacterDescriptor_c : public GameNetMsgHandler_c {
 public:
  AttachedCastCharacterDescriptor_c(int32_t id, const char* name)
      : GameNetMsgHandler_c(sizeof(NetMsgAttachedCastCharacter_t), id, name) {
    GAMENET_FIELD(g_pGameNetType_int32, NetMsgAttachedCastCharacter_t, m_iCast);
    GAMENET_FIELD(g_pGameNetType_int32, NetMsgAttachedCastCharacter_t, m_iCharacter);
  }
};

// Position and direction have the same field type and follow each other, so exchanging the lines
// would compile and give the receiver a direction as the place of the hit.
class ProjectileHitDescriptor_c : public GameNetMsgHandler_c {
 public:
  ProjectileHitDescriptor_c()
      : GameNetMsgHandler_c(sizeof(NetMsgProjectileHit_t), NET_MSG_PROJECTILE_HIT, "NET_MSG_PROJECTILE_HIT") {
    using R = NetMsgProjectileHit_t;
    GAMENET_FIELD(g_pGameNetType_int32, R, m_iProjectile);
    GAMENET_FIELD(g_pGameNetTypeVector3slow, R, m_afPosition);
    GAMENET_FIELD(g_pGameNetTypeVector3slow, R, m_afDirection);
    GAMENET_FIELD(g_pGameNetType_int32, R, m_iObject);
  }
};

// The two flags are separate fields, so all four combinations can be sent, including a destruction
// with neither m_bExplode nor m_bVanish set.
class ProjectileDestroyDescriptor_c : public GameNetMsgHandler_c {
 public:
  ProjectileDestroyDescriptor_c()
      : GameNetMsgHandler_c(sizeof(NetMsgProjectileDestroy_t), NET_MSG_PROJECTILE_DESTROY,
                            "NET_MSG_PROJECTILE_DESTROY") {
    GAMENET_FIELD(g_pGameNetType_int32, NetMsgProjectileDestroy_t, m_iProjectile);
    GAMENET_FIELD(g_pGameNetType_bool, NetMsgProjectileDestroy_t, m_bExplode);
    GAMENET_FIELD(g_pGameNetType_bool, NetMsgProjectileDestroy_t, m_bVanish);
  }
};

// Names the projectile and the object only; unlike a hit, it has no position or direction.
class ProjectileFlyByDescriptor_c : public GameNetMsgHandler_c {
 public:
  ProjectileFlyByDescriptor_c()
      : GameNetMsgHandler_c(sizeof(NetMsgProjectileFlyBy_t), NET_MSG_PROJECTILE_FLYBY,
                            "NET_MSG_PROJECTILE_FLYBY") {
    GAMENET_FIELD(g_pGameNetType_int32, NetMsgProjectileFlyBy_t, m_iProjectile);
    GAMENET_FIELD(g_pGameNetType_int32, NetMsgProjectileFlyBy_t, m_iObject);
  }
};

// Resembles the hit message, but the second id stands before the two vectors here and after them
// there, and a further number ends the list. The two descriptors are therefore not
// interchangeable.
class ProjectileProduceCastDescriptor_c : public GameNetMsgHandler_c {
 public:
  ProjectileProduceCastDescriptor_c()
      : GameNetMsgHandler_c(sizeof(NetMsgProjectileProduceCast_t), NET_MSG_PROJECTILE_PRODUCECAST,
                            "NET_MSG_PROJECTILE_PRODUCECAST") {
    using R = NetMsgProjectileProduceCast_t;
    GAMENET_FIELD(g_pGameNetType_int32, R, m_iProjectile);
    GAMENET_FIELD(g_pGameNetType_int32, R, m_iTarget);
    GAMENET_FIELD(g_pGameNetTypeVector3slow, R, m_afPosition);
    GAMENET_FIELD(g_pGameNetTypeVector3slow, R, m_afDirection);
    GAMENET_FIELD(g_pGameNetType_int32, R, m_iValue);
  }
};

// Six integers in a row: character, slot, page, index and two more. No type difference would show
// a wrong order, so compare the lines with the record when changing either.
class SpellComboSetDescriptor_c : public GameNetMsgHandler_c {
 public:
  SpellComboSetDescriptor_c()
      : GameNetMsgHandler_c(sizeof(NetMsgSpellComboSet_t), NET_MSG_SPELL_COMBO_SET,
                            "NET_MSG_SPELL_COMBO_SET") {
    using R = NetMsgSpellComboSet_t;
    GAMENET_FIELD(g_pGameNetType_int32, R, m_iCharacter);
    GAMENET_FIELD(g_pGameNetType_int32, R, m_iSlot);
    GAMENET_FIELD(g_pGameNetType_int32, R, m_iPage);
    GAMENET_FIELD(g_pGameNetType_int32, R, m_iIndex);
    GAMENET_FIELD(g_pGameNetType_int32, R, m_iThird);
    GAMENET_FIELD(g_pGameNetType_int32, R, m_iFourth);
  }
};

// Has a single number and names no particular effect.
class GameEffectSeedDescriptor_c : public GameNetMsgHandler_c {
 public:
  GameEffectSeedDescriptor_c()
      : GameNetMsgHandler_c(sizeof(NetMsgGameEffectSeed_t), NET_MSG_GAME_EFFECT_SEED,
                            "NET_MSG_GAME_EFFECT_SEED") {
    GAMENET_FIELD(g_pGameNetType_int32, NetMsgGameEffectSeed_t, m_iNext);
  }
};

// Has nine fields, four of them texts that are spread between the numbers: two names after the id,
// then position, float and integer, then the tag name and the fourth name, and a last float. Keep
// the texts apart as they are; grouping them would change the order of the fields.
class GameEffectCreateDescriptor_c : public GameNetMsgHandler_c {
 public:
  GameEffectCreateDescriptor_c()
      : GameNetMsgHandler_c(sizeof(NetMsgGameEffectCreate_t), NET_MSG_GAME_EFFECT_CREATE,
                            "NET_MSG_GAME_EFFECT_CREATE") {
    using R = NetMsgGameEffectCreate_t;
    GAMENET_FIELD(g_pGameNetType_int32, R, m_iEffect);
    GAMENET_FIELD(g_pGameNetTypeString, R, m_szEffectName);
    GAMENET_FIELD(g_pGameNetTypeString, R, m_szSecondName);
    GAMENET_FIELD(g_pGameNetTypeVector3slow, R, m_afPosition);
    GAMENET_FIELD(g_pGameNetType_float, R, m_fFirst);
    GAMENET_FIELD(g_pGameNetType_int32, R, m_iValue);
    GAMENET_FIELD(g_pGameNetTypeString, R, m_szTagName);
    GAMENET_FIELD(g_pGameNetTypeString, R, m_szFourthName);
    GAMENET_FIELD(g_pGameNetType_float, R, m_fOwn);
  }
};

// Needs only the effect's number, the same m_iEffect that begins the creation message; names and
// position are not repeated.
class GameEffectDestroyedDescriptor_c : public GameNetMsgHandler_c {
 public:
  GameEffectDestroyedDescriptor_c()
      : GameNetMsgHandler_c(sizeof(NetMsgGameEffectDestroyed_t), NET_MSG_GAME_EFFECT_DESTROYED,
                            "NET_MSG_GAME_EFFECT_DESTROYED") {
    GAMENET_FIELD(g_pGameNetType_int32, NetMsgGameEffectDestroyed_t, m_iEffect);
  }
};

// Names the effect by text and has no effect number, unlike the creation message, so nothing in it
// could be matched with a later NET_MSG_GAME_EFFECT_DESTROYED.
class PlayEffectDescriptor_c : public GameNetMsgHandler_c {
 public:
  PlayEffectDescriptor_c()
      : GameNetMsgHandler_c(sizeof(NetMsgPlayEffect_t), NET_MSG_PLAY_EFFECT, "NET_MSG_PLAY_EFFECT") {
    GAMENET_FIELD(g_pGameNetType_int32, NetMsgPlayEffect_t, m_iOwner);
    GAMENET_FIELD(g_pGameNetType_int32, NetMsgPlayEffect_t, m_iTarget);
    GAMENET_FIELD(g_pGameNetTypeString, NetMsgPlayEffect_t, m_szEffectName);
  }
};

class CameraShakeDescriptor_c : public GameNetMsgHandler_c {
 public:
  CameraShakeDescriptor_c()
      : GameNetMsgHandler_c(sizeof(NetMsgCameraShake_t), NET_MSG_CAMERA_SHAKE, "NET_MSG_CAMERA_SHAKE") {
    GAMENET_FIELD(g_pGameNetType_int32, NetMsgCameraShake_t, m_iCharacter);
    GAMENET_FIELD(g_pGameNetType_float, NetMsgCameraShake_t, m_fFirst);
    GAMENET_FIELD(g_pGameNetType_float, NetMsgCameraShake_t, m_fSecond);
  }
};
}  // namespace

// The constructors read the type globals while this function runs, so those must be set before the
// call. Calling it a second time would create and offer a second set of objects.
bool GameNetRegisterSpellDescriptors() {
  // All objects are built, in the order listed, before the first is registered. The array holds
  // only pointers and ends with the call, while the objects live on. Classes that serve several
  // messages appear once for each id, and the id and its text must be changed together.
  GameNetMsgHandler_c* const descriptors[] = {
      new CastCreateDescriptor_c,
      new RequestCastDescriptor_c,
      new CastDamageDoneDescriptor_c,
      new SpellFlagDescriptor_c(NET_MSG_SELECT_SPELL, "NET_MSG_SELECT_SPELL"),
      new SpellbookChangeDescriptor_c,
      new SpellFlagDescriptor_c(NET_MSG_SPELLBOOK_MEMORIZE, "NET_MSG_SPELLBOOK_MEMORIZE"),
      new SpellbookPointsDescriptor_c,
      new AttachedCastIdDescriptor_c,
      new AttachedCastActionDescriptor_c,
      new AttachedCastCharacterDescriptor_c(NET_MSG_ATTACHEDCAST_ENTER, "NET_MSG_ATTACHEDCAST_ENTER"),
      new AttachedCastCharacterDescriptor_c(NET_MSG_ATTACHEDCAST_EXIT, "NET_MSG_ATTACHEDCAST_EXIT"),
      new AttachedCastCharacterDescriptor_c(NET_MSG_ATTACHEDCAST_ATTACHED, "NET_MSG_ATTACHEDCAST_ATTACHED"),
      new AttachedCastCharacterDescriptor_c(NET_MSG_ATTACHEDCAST_DETTACHED, "NET_MSG_ATTACHEDCAST_DETTACHED"),
      new ProjectileHitDescriptor_c,
      new ProjectileDestroyDescriptor_c,
      new ProjectileFlyByDescriptor_c,
      new ProjectileProduceCastDescriptor_c,
      new SpellFlagDescriptor_c(NET_MSG_SPELL_MEMORIZE, "NET_MSG_SPELL_MEMORIZE"),
      new SpellComboSetDescriptor_c,
      new GameEffectSeedDescriptor_c,
      new GameEffectCreateDescriptor_c,
      new GameEffectDestroyedDescriptor_c,
      new PlayEffectDescriptor_c,
      new CameraShakeDescriptor_c,
  };
  bool entered = true;
  // Registers before testing entered: with the operands the other way round, the first refusal
  // would skip every later descriptor and leave those messages without one.
  for (GameNetMsgHandler_c* descriptor : descriptors)
    entered = GameNetRegisterDescriptor(descriptor) && entered;
  // False says that at least one descriptor was refused, not which one; those accepted before or
  // after it stay entered, as nothing is undone here.
  return entered;
}
