// ClientSpellObjectSaves.cpp -- the stored forms of the client's attached effects, projectiles
// and stunts: each class's label, its own fields, then its parent's body; and their factories.
#include <cmath>

#include "characters/NPC.h"
#include "characters/NPCWalker.h"
#include "characters/ObjectIdTables.h"
#include "core/Serialize.h"
#include "core/Serializer.h"
#include "spells/hxAttachedCast.h"
#include "spells/hxCast.h"
#include "spells/hxProjectile.h"
#include "spells/hxSpell.h"
#include "spells/hxStunt.h"
#include "spells/rpgSpellInfo.h"

namespace {
// Answers false at the first NaN or infinity. The count is in floats, so a caller can pass the
// first component of a vector and have the whole of it checked, as with `&toss.x` and 4.
bool Finite(const float* values, int count) {
  for (int i = 0; i < count; ++i)
    if (!std::isfinite(values[i])) return false;
  return true;
}

// Files a read object under its id in the kind's table: -1 or an id the table holds for another
// object is the stream's error.
bool FileRead(Serializeable_c& stream, ObjectIdTableKind_t kind, int32_t id, void* object) {
  // The test for -1 comes first, so that id, which stands for no id here, is never entered in a
  // table.
  if (id == -1 || !ObjectIdRegister(kind, static_cast<uint32_t>(id), object)) {
    stream.SetError();
    return false;
  }
  return true;
}
}  // namespace

// The shared tail of the attached effects' stored forms: id, cast, then the scene-object part. The
// same calls serve both directions: a local starts from the member, goes through the stream, and
// is put back into the member only when reading. The order of the transfers is the format, so a
// change to it makes existing data unreadable.
bool hxAttachedCast_c::TransferBody(Serializeable_c& stream) {
  const bool reading = stream.IsReading();
  int32_t id = m_iNetworkId;
  stream.TransferValue(id);
  hxCast_c* cast = m_pCast;
  SerializerTransferObject(stream, cast);
  // When the stream gives back the cast already held, no reference changes hands. The swap stands
  // before the error check, so a different cast that came back has its owner even if the stream
  // has failed by then.
  if (reading && cast != m_pCast) {
    // A cast read into this effect comes with the reference it holds.
    if (m_pCast) m_pCast->Release();
    m_pCast = cast;
  }
  if (stream.HasError()) return false;
  // Moves the effect to its stored id. An effect filed under 7 that reads 12 gives up 7, stands at
  // -1, is filed under 12 and only then takes 12 as its id. The old entry is removed only if it
  // still points to this effect, so another object's entry survives. If filing fails, the id stays
  // -1 and names no entry the effect lacks.
  if (reading && m_iNetworkId != id) {
    if (m_iNetworkId != -1 &&
        ObjectIdFind(OBJECT_IDS_ATTACHED_CASTS, static_cast<uint32_t>(m_iNetworkId)) == this)
      ObjectIdUnregister(OBJECT_IDS_ATTACHED_CASTS, static_cast<uint32_t>(m_iNetworkId));
    m_iNetworkId = -1;
    if (!FileRead(stream, OBJECT_IDS_ATTACHED_CASTS, id, this)) return false;
    m_iNetworkId = id;
  }
  SceneSpotlitObject_c::Serialize(stream, this);
  return !stream.HasError();
}

namespace {
// A kind made with a character: the character (an object pointer) first, from which a read one
// is made, then the base body.
template <typename T>
void HoldingBody(Serializeable_c& stream, T*& object, const char* label) {
  // The label is checked before anything is made, so a failed label leaves a null object null.
  if (!stream.TransferLabel(label)) return;
  NPC_c* character = object ? object->GetCharacter() : nullptr;
  const bool made = SerializerTransferObject(stream, character);
  if (stream.HasError()) return;
  // The character has to be read before the effect exists, because the constructor takes it. An
  // effect of these kinds cannot be made without one, so a null character is an error here.
  if (stream.IsReading() && !object) {
    if (!character) {
      stream.SetError();
      return;
    }
    // Made with its character, its effect on the character is applied again; the holder's one
    // reference is the load's to give.
    object = new T(hxAttachedCast_c::Unfiled_t{}, character);
    // The hold is settled before the reference is given back; the other order could drop a
    // character just made while it is still needed. The flag passed on is the transfer's own
    // answer about that character.
    SceneObjectHoldLoaded(character, made);
    character->Release();
  }
  if (object) object->TransferBody(stream);
}

// Reads into the object passed in, or makes one if there is none. When writing, the object must
// not be null, since it is used without a test. The tagged constructor leaves the filing to
// TransferBody, which knows the stored id.
void BaseBody(Serializeable_c& stream, hxAttachedCast_c*& object) {
  if (!stream.TransferLabel("hxAttachedCast_c")) return;
  if (!object && stream.IsReading()) object = new hxAttachedCast_c(hxAttachedCast_c::Unfiled_t{});
  object->TransferBody(stream);
}

void QuakeBody(Serializeable_c& stream, hxAC_Earth_Quake_c*& object) {
  if (!stream.TransferLabel("hxAC_Earth_Quake_c")) return;
  if (!object && stream.IsReading()) object = new hxAC_Earth_Quake_c(hxAttachedCast_c::Unfiled_t{});
  object->TransferBody(stream);
}

// Transfers the jacket's own fields without its label or base body. Everything is read into locals
// and checked first, so a refused record leaves the jacket's fields as they were.
void JacketFields(Serializeable_c& stream, hxAC_StraitJacket_c* object) {
  const bool reading = stream.IsReading();
  NPC_c* character = object->m_pCharacter;
  const bool made = SerializerTransferObject(stream, character);
  int32_t state = object->m_iState;
  double duration = object->m_dDuration;
  uint8_t flags[2] = {object->m_bStopAnimation, object->m_bStopResult};
  stream.TransferValue(state);
  stream.TransferValue(duration);
  stream.Transfer(flags, sizeof(flags));
  if (stream.HasError() || !reading) return;
  // State 1 needs a walker because the code below casts to one without a further check; the
  // dynamic_cast of a null character is null, so a held jacket with no character is refused too.
  // The duration may be infinite but not NaN.
  if (std::isnan(duration) || (state != 0 && state != 1) ||
      (state == 1 && !dynamic_cast<NPC_Walker_c*>(character))) {
    stream.SetError();
    return;
  }
  // The newly read character is held before the old one is released. An unchanged character skips
  // the block and keeps its reference count.
  if (character != object->m_pCharacter) {
    SceneObjectHoldLoaded(character, made);
    if (object->m_pCharacter) object->m_pCharacter->Release();
    object->m_pCharacter = character;
  }
  // Stored flag bytes are brought to 0 or 1. They are set before the walker is stopped, because
  // that call passes on the animation flag.
  object->m_dDuration = duration;
  object->m_bStopAnimation = flags[0] ? 1 : 0;
  object->m_bStopResult = flags[1] ? 1 : 0;
  // A held walker is stopped again.
  if (state == 1 && object->m_iState != 1)
    static_cast<NPC_Walker_c*>(character)->SetStopped(true, object->m_bStopAnimation != 0);
  // Set last, since the test above compares the stored state with the old one: going from 0 to 1
  // stops the walker, while 1 over 1 does not stop it a second time.
  object->m_iState = state;
}

void JacketBody(Serializeable_c& stream, hxAC_StraitJacket_c*& object) {
  if (!stream.TransferLabel("hxAC_StraitJacket_c")) return;
  if (!object && stream.IsReading()) object = new hxAC_StraitJacket_c(hxAttachedCast_c::Unfiled_t{});
  JacketFields(stream, object);
  if (!stream.HasError()) object->TransferBody(stream);
}

// The stored form is nested: the tosser's label and fields, then a complete jacket form with its
// own label, then the base body.
void TosserBody(Serializeable_c& stream, hxAC_Tosser_c*& object) {
  if (!stream.TransferLabel("hxAC_Tosser_c")) return;
  if (!object && stream.IsReading()) object = new hxAC_Tosser_c(hxAttachedCast_c::Unfiled_t{});
  D3DXVECTOR4 toss = object->m_vToss;
  float gravity = object->m_fGravity;
  double timer = object->m_dTossTimer;
  stream.Transfer(&toss, sizeof(toss));
  stream.TransferValue(gravity);
  stream.TransferValue(timer);
  if (stream.HasError()) return;
  if (stream.IsReading()) {
    // The check covers all four components of the toss, w included. The timer may be infinite but
    // not NaN.
    if (!Finite(&toss.x, 4) || !std::isfinite(gravity) || std::isnan(timer)) {
      stream.SetError();
      return;
    }
    object->m_vToss = toss, object->m_fGravity = gravity, object->m_dTossTimer = timer;
  }
  // JacketBody takes a reference to a jacket pointer, so a tosser pointer cannot be passed
  // directly. The local is not null by now, so JacketBody fills this tosser and does not make a
  // plain jacket.
  hxAC_StraitJacket_c* jacket = object;
  JacketBody(stream, jacket);
}

// These wrappers give the shared template the plain function form the serializers below take, each
// with the label of its class.
void StunBody(Serializeable_c& stream, hxAC_Stun_c*& object) { HoldingBody(stream, object, "hxAC_Stun_c"); }
void KnockdownBody(Serializeable_c& stream, hxAC_Knockdown_c*& object) {
  HoldingBody(stream, object, "hxAC_Knockdown_c");
}
void StopBody(Serializeable_c& stream, hxAC_Stop_c*& object) { HoldingBody(stream, object, "hxAC_Stop_c"); }
void HoldBody(Serializeable_c& stream, hxAC_Hold_c*& object) { HoldingBody(stream, object, "hxAC_Hold_c"); }
void DontMoveBody(Serializeable_c& stream, hxAC_DontMove_c*& object) {
  HoldingBody(stream, object, "hxAC_DontMove_c");
}
void CastsBlockBody(Serializeable_c& stream, hxAC_CastsBlock_c*& object) {
  HoldingBody(stream, object, "hxAC_CastsBlock_c");
}

// Each instance pairs a class name with its body function, and that name is the same label the
// body transfers first. The two must be changed together.
SerializerInstance_c<hxAttachedCast_c> g_hxAttachedCastSerializer("hxAttachedCast_c", BaseBody);
SerializerInstance_c<hxAC_Stun_c> g_hxACStunSerializer("hxAC_Stun_c", StunBody);
SerializerInstance_c<hxAC_Knockdown_c> g_hxACKnockdownSerializer("hxAC_Knockdown_c", KnockdownBody);
SerializerInstance_c<hxAC_StraitJacket_c> g_hxACStraitJacketSerializer("hxAC_StraitJacket_c", JacketBody);
SerializerInstance_c<hxAC_Tosser_c> g_hxACTosserSerializer("hxAC_Tosser_c", TosserBody);
SerializerInstance_c<hxAC_Stop_c> g_hxACStopSerializer("hxAC_Stop_c", StopBody);
SerializerInstance_c<hxAC_Hold_c> g_hxACHoldSerializer("hxAC_Hold_c", HoldBody);
SerializerInstance_c<hxAC_DontMove_c> g_hxACDontMoveSerializer("hxAC_DontMove_c", DontMoveBody);
SerializerInstance_c<hxAC_CastsBlock_c> g_hxACCastsBlockSerializer("hxAC_CastsBlock_c", CastsBlockBody);
SerializerInstance_c<hxAC_Earth_Quake_c> g_hxACEarthQuakeSerializer("hxAC_Earth_Quake_c", QuakeBody);
}  // namespace

// Each class hands out its own instance, so an effect is stored with the fields of its class and
// read back as that class.
Serializer_c* hxAttachedCast_c::GetSerializer() { return &g_hxAttachedCastSerializer; }
Serializer_c* hxAC_Stun_c::GetSerializer() { return &g_hxACStunSerializer; }
Serializer_c* hxAC_Knockdown_c::GetSerializer() { return &g_hxACKnockdownSerializer; }
Serializer_c* hxAC_StraitJacket_c::GetSerializer() { return &g_hxACStraitJacketSerializer; }
Serializer_c* hxAC_Tosser_c::GetSerializer() { return &g_hxACTosserSerializer; }
Serializer_c* hxAC_Stop_c::GetSerializer() { return &g_hxACStopSerializer; }
Serializer_c* hxAC_Hold_c::GetSerializer() { return &g_hxACHoldSerializer; }
Serializer_c* hxAC_DontMove_c::GetSerializer() { return &g_hxACDontMoveSerializer; }
Serializer_c* hxAC_CastsBlock_c::GetSerializer() { return &g_hxACCastsBlockSerializer; }
Serializer_c* hxAC_Earth_Quake_c::GetSerializer() { return &g_hxACEarthQuakeSerializer; }

// Projectiles and stunts -------------------------------------------------------------------------

bool hxProjectile_c::TransferBody(Serializeable_c& stream) {
  const bool reading = stream.IsReading();
  // The label stands twice in the stored form, and both must be consumed for the fields after them
  // to line up.
  if (!stream.TransferLabel("hxProjectile_c") || !stream.TransferLabel("hxProjectile_c")) return false;
  // The spell's information is stored as page and index, not as a pointer; a projectile without
  // information stores -1, -1.
  int32_t place[2] = {m_pInfo ? m_pInfo->m_iPage : -1, m_pInfo ? m_pInfo->m_iIndex : -1};
  stream.Transfer(place, sizeof(place));
  uint8_t flags[2] = {m_bOrient, m_bFirstFrame};
  stream.Transfer(flags, sizeof(flags));
  float sizes[2] = {m_fRadius, m_fSpeed};
  stream.Transfer(sizes, sizeof(sizes));
  double life = m_dLife;
  stream.TransferValue(life);
  D3DXVECTOR4 motion[2] = {m_vAcceleration, m_vVelocity};
  stream.Transfer(motion, sizeof(motion));
  float flyByRadius = m_fFlyByRadius;
  uint8_t flyBy = m_bFlyBy;
  int32_t id = m_iNetworkId;
  uint8_t destroySent = m_bDestroySent;
  int32_t targetKind = m_iTargetKind;
  stream.TransferValue(flyByRadius);
  stream.TransferValue(flyBy);
  stream.TransferValue(id);
  stream.TransferValue(destroySent);
  stream.TransferValue(targetKind);
  // The flown-by ids as a count and the ids.
  uint32_t count = static_cast<uint32_t>(m_FlownBy.Count());
  stream.TransferValue(count);
  // The count is checked against the size of its elements before the loop relies on it: 3 ids need
  // 12 bytes. A writer's count comes from the list itself and needs no check.
  if (stream.HasError() || (reading && !stream.CheckCount(count, sizeof(int32_t)))) return false;
  if (reading) {
    const rpgSpellInfo_c* info = nullptr;
    // Only the pair -1, -1 means no spell. Any other pair, even with a single -1, must find its
    // information or the read fails.
    if (place[0] != -1 || place[1] != -1) {
      info = SpellGetInfo(place[0], place[1]);
      if (!info) {
        stream.SetError();
        return false;
      }
    }
    // The two motion vectors are checked as eight floats in a row. Both radii must be zero or
    // more, while the speed may be negative and the life infinite. The members are still untouched
    // at this point.
    if (!Finite(sizes, 2) || !(sizes[0] >= 0.0f) || std::isnan(life) || !Finite(&motion[0].x, 8) ||
        !std::isfinite(flyByRadius) || !(flyByRadius >= 0.0f)) {
      stream.SetError();
      return false;
    }
    // The same move between ids as for attached effects, in the projectiles' table. It comes
    // before the other assignments, so a refused id leaves the remaining fields unchanged.
    if (m_iNetworkId != id) {
      if (m_iNetworkId != -1 &&
          ObjectIdFind(OBJECT_IDS_PROJECTILES, static_cast<uint32_t>(m_iNetworkId)) == this)
        ObjectIdUnregister(OBJECT_IDS_PROJECTILES, static_cast<uint32_t>(m_iNetworkId));
      m_iNetworkId = -1;
      if (!FileRead(stream, OBJECT_IDS_PROJECTILES, id, this)) return false;
      m_iNetworkId = id;
    }
    m_pInfo = info;
    m_bOrient = flags[0] ? 1 : 0, m_bFirstFrame = flags[1] ? 1 : 0;
    m_fRadius = sizes[0], m_fSpeed = sizes[1];
    m_dLife = life;
    m_vAcceleration = motion[0], m_vVelocity = motion[1];
    m_fFlyByRadius = flyByRadius, m_bFlyBy = flyBy ? 1 : 0;
    m_bDestroySent = destroySent ? 1 : 0;
    m_iTargetKind = targetKind;
    // Emptied first, so the stored ids replace the list and are not added to it. A failed id ends
    // the loop, and the check after it makes the result false.
    m_FlownBy.Empty();
    for (uint32_t i = 0; i < count && !stream.HasError(); ++i) {
      int32_t flown = -1;
      stream.TransferValue(flown);
      m_FlownBy.Push(flown);
    }
  } else {
    // Writes exactly as many ids as the count above announced, in list order.
    for (int32_t i = 0; i < m_FlownBy.Count(); ++i) stream.TransferValue(m_FlownBy[i]);
  }
  if (stream.HasError()) return false;
  // The box the scene-object part aims at is the projectile's own.
  SerializerTransferRegistered(stream, &m_Box);
  SceneSpotlitObject_c::Serialize(stream, this);
  // Bounds and world placement are refreshed only after a complete read, when the size, motion and
  // scene-object part are all in place.
  if (reading && !stream.HasError()) UpdateBoundsAndWorld();
  return !stream.HasError();
}

namespace {
template <typename T>
void ProjectileBody(Serializeable_c& stream, T*& object, const char* label) {
  // A null label means the class has none of its own to write: the plain projectile relies on the
  // labels in TransferBody.
  if (label && !stream.TransferLabel(label)) return;
  if (!object && stream.IsReading()) {
    // The scope lasts only for the construction and is gone before TransferBody files the
    // projectile under its stored id.
    ProjectileUnfiledScope_c unfiled;
    object = new T(nullptr);
  }
  object->TransferBody(stream);
}

void PlainProjectileBody(Serializeable_c& stream, hxProjectile_c*& object) {
  ProjectileBody(stream, object, nullptr);
}
void DamageBody(Serializeable_c& stream, hxProjectile_Damage_c*& object) {
  ProjectileBody(stream, object, "hxProjectile_Damage_c");
}
void SplashBody(Serializeable_c& stream, hxProjectileSplashDamage_c*& object) {
  if (!stream.TransferLabel("hxProjectileSplashDamage_c")) return;
  if (!object && stream.IsReading()) {
    ProjectileUnfiledScope_c unfiled;
    object = new hxProjectileSplashDamage_c(nullptr);
  }
  // The splash radius comes after the class label and before the shared projectile body. Zero is
  // accepted; a negative, infinite or NaN radius is an error and the body is not read.
  float radius = object->m_fSplashRadius;
  if (!stream.TransferValue(radius)) return;
  if (stream.IsReading()) {
    if (!std::isfinite(radius) || !(radius >= 0.0f)) {
      stream.SetError();
      return;
    }
    object->m_fSplashRadius = radius;
  }
  object->TransferBody(stream);
}
void StuntmanBody(Serializeable_c& stream, hxStuntman_c*& object) {
  ProjectileBody(stream, object, "hxStuntman_c");
}
void RayBody(Serializeable_c& stream, hxStunt_Ray_c*& object) {
  if (!stream.TransferLabel("hxStunt_Ray_c")) return;
  // A read ray has struck already: its effect names are not stored.
  if (!object && stream.IsReading()) {
    ProjectileUnfiledScope_c unfiled;
    // The null arguments stand for the information and the effect names; the information is filled
    // in by TransferBody from the stored place.
    object = new hxStunt_Ray_c(nullptr, nullptr, nullptr);
  }
  object->TransferBody(stream);
}
void BowBody(Serializeable_c& stream, hxProjectile_Weapon_Bow_c*& object) {
  if (!stream.TransferLabel("hxProjectile_Weapon_Bow_c")) return;
  if (!object && stream.IsReading()) {
    ProjectileUnfiledScope_c unfiled;
    object = new hxProjectile_Weapon_Bow_c(nullptr);
  }
  // The arrow's velocity is stored apart from the projectile's own velocity, which follows in the
  // shared body. It is copied to the object only once all four components are finite.
  D3DXVECTOR4 velocity = object->m_vArrowVelocity;
  if (!stream.Transfer(&velocity, sizeof(velocity))) return;
  if (stream.IsReading()) {
    if (!Finite(&velocity.x, 4)) {
      stream.SetError();
      return;
    }
    object->m_vArrowVelocity = velocity;
  }
  object->TransferBody(stream);
}

// The plain projectile's body passes no label, yet this name still matches the stored one, because
// TransferBody writes it.
SerializerInstance_c<hxProjectile_c> g_hxProjectileSerializer("hxProjectile_c", PlainProjectileBody);
SerializerInstance_c<hxProjectile_Damage_c> g_hxProjectileDamageSerializer("hxProjectile_Damage_c",
                                                                           DamageBody);
SerializerInstance_c<hxProjectileSplashDamage_c> g_hxProjectileSplashSerializer("hxProjectileSplashDamage_c",
                                                                                SplashBody);
SerializerInstance_c<hxStuntman_c> g_hxStuntmanSerializer("hxStuntman_c", StuntmanBody);
SerializerInstance_c<hxStunt_Ray_c> g_hxStuntRaySerializer("hxStunt_Ray_c", RayBody);
SerializerInstance_c<hxProjectile_Weapon_Bow_c> g_hxProjectileBowSerializer("hxProjectile_Weapon_Bow_c",
                                                                            BowBody);
}  // namespace

// As with the effects, each projectile class needs its own answer here, or its extra fields would
// not be stored.
Serializer_c* hxProjectile_c::GetSerializer() { return &g_hxProjectileSerializer; }
Serializer_c* hxProjectile_Damage_c::GetSerializer() { return &g_hxProjectileDamageSerializer; }
Serializer_c* hxProjectileSplashDamage_c::GetSerializer() { return &g_hxProjectileSplashSerializer; }
Serializer_c* hxStuntman_c::GetSerializer() { return &g_hxStuntmanSerializer; }
Serializer_c* hxStunt_Ray_c::GetSerializer() { return &g_hxStuntRaySerializer; }
Serializer_c* hxProjectile_Weapon_Bow_c::GetSerializer() { return &g_hxProjectileBowSerializer; }
