// rpgProjectileSave.cpp -- the saved forms of the server's projectiles and stunts: each class's
// label, its own fields, then its parent's body.
#include <cmath>

#include "core/Serialize.h"
#include "core/Serializer.h"
#include "net/GameServer.h"
#include "objects/ServerWorld.h"
#include "spells/SavedFormChecks.h"
#include "spells/rpgCast.h"
#include "spells/rpgProjectile.h"
#include "spells/rpgStunt.h"

namespace {

// The transform of the scene object part, refused when it holds a value that is no number.
bool TransferTransform(Serializeable_c& stream, SceneObject_c* object) {
  // Works on a copy, so a refused transform never reaches the object. When writing, the transfer
  // of the copy is all there is to do.
  D3DXMATRIX transform = object->GetTransform();
  if (!stream.Transfer(&transform, sizeof(transform))) return false;
  if (!stream.IsReading()) return true;
  // All 16 floats of the 4x4 matrix are tested.
  if (!SavedFloatsFinite(reinterpret_cast<const float*>(&transform), 16)) {
    stream.SetError();
    return false;
  }
  object->SetTransform(transform);
  return true;
}
}  // namespace

// Projectiles ------------------------------------------------------------------------------------

bool rpgProjectile_c::TransferBody(Serializeable_c& stream) {
  // The order of the transfers is the saved format, shared by reading and writing; moving one
  // breaks the saves already made.
  const bool reading = stream.IsReading();
  if (!stream.TransferLabel("rpgProjectile_c")) return false;
  // Kept in a local until the end, so a read that fails leaves the box as it was.
  BoundingBox_t box = m_Box;
  stream.Transfer(&box.min, sizeof(box.min));
  stream.Transfer(&box.max, sizeof(box.max));
  // Owner and id are taken as saved. The owner is not worked out again from the cast, since
  // SetCast is not used here.
  stream.TransferValue(m_iOwner);
  stream.TransferValue(m_iNetworkId);
  if (stream.HasError()) return false;
  // Four floats from x on cover each whole vector. A value that is not finite marks the stream as
  // failed, so the outer reads can see it too.
  if (reading && !(SavedFloatsFinite(&box.min.x, 4) && SavedFloatsFinite(&box.max.x, 4))) {
    stream.SetError();
    return false;
  }
  // Transferred through a local, so that the old cast is still known when its reference has to be
  // dropped.
  rpgCast_c* cast = m_pCast;
  SerializerTransferObject(stream, cast);
  if (reading) {
    // A cast read into this projectile comes with the reference it holds.
    if (m_pCast && m_pCast != cast) m_pCast->Release();
    m_pCast = cast;
  }
  // The server object's part has its own label but is written inline here: the world, then the
  // transform.
  if (stream.HasError() || !stream.TransferLabel("ServerObject_c")) return false;
  ServerWorld_c* world = m_pWorld;
  if (!SavedTransferWorld(stream, world)) return false;
  if (reading) {
    // The world's number is stored beside the projectile because reports and messages compare and
    // send by it; -1 when the save names no world.
    m_iWorld = world ? world->m_iWorldId : -1;
    // A projectile made by reading starts without a server, so it takes the world's. End needs it
    // to tell the clients, and the destructor needs it to give the id back.
    if (!m_pServer && world) m_pServer = world->m_pServer;
  }
  if (!TransferTransform(stream, this)) return false;
  // Set after the transform, so that the saved box stands whatever the change of transform did to
  // m_Box.
  if (reading) m_Box = box;
  return true;
}

namespace {
template <typename T>
T* MadeFor(Serializeable_c& stream, T*& object) {
  // Made with no server on purpose: the constructor then draws no id, and the saved one is read
  // into it. When writing, a null object stays null and the callers stop.
  if (!object && stream.IsReading()) object = new T(nullptr);
  return object;
}

template <typename T>
void BaseBody(Serializeable_c& stream, T*& object) {
  // Ends the chain of labels. It is the only body here that transfers the projectile's own fields.
  if (MadeFor(stream, object)) object->rpgProjectile_c::TransferBody(stream);
}

// A class's label, then the body of the parent named.
template <typename T, typename Parent_t, void (*ParentBody)(Serializeable_c&, Parent_t*&)>
void LabelledBody(Serializeable_c& stream, T*& object, const char* label) {
  // The object is made at the outermost level, where T is the full class. The parent bodies then
  // find it already there and do not make one of their own, smaller type.
  if (!stream.TransferLabel(label) || !MadeFor(stream, object)) return;
  // The parent's body takes a reference to a parent pointer, to which a T* cannot bind, hence the
  // local. It points at the same object.
  Parent_t* parent = object;
  ParentBody(stream, parent);
}

void ProjectileBody(Serializeable_c& stream, rpgProjectile_c*& object) { BaseBody(stream, object); }
// One level above the base: its own label, then the base's body. The kinds that name DamageBody as
// their parent body add their label in front of these two.
void DamageBody(Serializeable_c& stream, rpgProjectile_Damage_c*& object) {
  LabelledBody<rpgProjectile_Damage_c, rpgProjectile_c, ProjectileBody>(stream, object,
                                                                        "rpgProjectile_Damage_c");
}
void GustBody(Serializeable_c& stream, rpgProjectile_GustOfWind_c*& object) {
  LabelledBody<rpgProjectile_GustOfWind_c, rpgProjectile_Damage_c, DamageBody>(stream, object,
                                                                               "rpgProjectile_GustOfWind_c");
}
void WeaponBody(Serializeable_c& stream, rpgProjectileWeapon_Damage_c*& object) {
  LabelledBody<rpgProjectileWeapon_Damage_c, rpgProjectile_Damage_c, DamageBody>(
      stream, object, "rpgProjectileWeapon_Damage_c");
}
// The longest chain: the labels of the bullet, the weapon, the damage kind and the base follow one
// another before the first field.
void BulletBody(Serializeable_c& stream, rpgProjectileWeaponBullet_Damage_c*& object) {
  LabelledBody<rpgProjectileWeaponBullet_Damage_c, rpgProjectileWeapon_Damage_c, WeaponBody>(
      stream, object, "rpgProjectileWeaponBullet_Damage_c");
}
void SoulEaterBody(Serializeable_c& stream, rpgProjectile_Tel_SoulEater_c*& object) {
  LabelledBody<rpgProjectile_Tel_SoulEater_c, rpgProjectile_c, ProjectileBody>(
      stream, object, "rpgProjectile_Tel_SoulEater_c");
}
// The parent named is the base, not the damage class it derives from, so no rpgProjectile_Damage_c
// label stands between the two in the save.
void ExplosiveBody(Serializeable_c& stream, rpgProjectile_ExplosiveDamage_c*& object) {
  LabelledBody<rpgProjectile_ExplosiveDamage_c, rpgProjectile_c, ProjectileBody>(
      stream, object, "rpgProjectile_ExplosiveDamage_c");
}
void WeaponExplosiveBody(Serializeable_c& stream, rpgProjectileWeapon_ExplosiveDamage_c*& object) {
  LabelledBody<rpgProjectileWeapon_ExplosiveDamage_c, rpgProjectile_ExplosiveDamage_c, ExplosiveBody>(
      stream, object, "rpgProjectileWeapon_ExplosiveDamage_c");
}
void StuntmanBody(Serializeable_c& stream, rpgStuntman_c*& object) {
  LabelledBody<rpgStuntman_c, rpgProjectile_c, ProjectileBody>(stream, object, "rpgStuntman_c");
}
// The two stunt kinds: their label and the world before the stuntman's body.
template <typename T>
void StuntBody(Serializeable_c& stream, T*& object, const char* label) {
  // The object must exist before the world is transferred, because the next line reads its
  // m_pWorld.
  if (!stream.TransferLabel(label) || !MadeFor(stream, object)) return;
  ServerWorld_c* world = object->m_pWorld;
  // The world is transferred here and again in the base's body. What is read here stays in the
  // local; the base's body is the one that sets m_iWorld.
  if (!SavedTransferWorld(stream, world)) return;
  rpgStuntman_c* stuntman = object;
  StuntmanBody(stream, stuntman);
}
void StuntDamageBody(Serializeable_c& stream, rpgStunt_Damage_c*& object) {
  StuntBody(stream, object, "rpgStunt_Damage_c");
}
void StuntRailBody(Serializeable_c& stream, rpgStunt_Rail_c*& object) {
  StuntBody(stream, object, "rpgStunt_Rail_c");
}

// Each serializer pairs a class with its body, under the same name the body transfers as its first
// label. These names are part of the saved form, so a renamed class must keep its old string.
SerializerInstance_c<rpgProjectile_c> g_ProjectileSerializer("rpgProjectile_c", ProjectileBody);
SerializerInstance_c<rpgProjectile_Damage_c> g_DamageSerializer("rpgProjectile_Damage_c", DamageBody);
SerializerInstance_c<rpgProjectile_GustOfWind_c> g_GustSerializer("rpgProjectile_GustOfWind_c", GustBody);
SerializerInstance_c<rpgProjectileWeapon_Damage_c> g_WeaponSerializer("rpgProjectileWeapon_Damage_c",
                                                                      WeaponBody);
SerializerInstance_c<rpgProjectileWeaponBullet_Damage_c> g_BulletSerializer(
    "rpgProjectileWeaponBullet_Damage_c", BulletBody);
SerializerInstance_c<rpgProjectile_Tel_SoulEater_c> g_SoulEaterSerializer("rpgProjectile_Tel_SoulEater_c",
                                                                          SoulEaterBody);
SerializerInstance_c<rpgProjectile_ExplosiveDamage_c> g_ExplosiveSerializer("rpgProjectile_ExplosiveDamage_c",
                                                                            ExplosiveBody);
SerializerInstance_c<rpgProjectileWeapon_ExplosiveDamage_c> g_WeaponExplosiveSerializer(
    "rpgProjectileWeapon_ExplosiveDamage_c", WeaponExplosiveBody);
// The stuntman and its two kinds are projectiles too, and are saved through the same base body.
SerializerInstance_c<rpgStuntman_c> g_StuntmanSerializer("rpgStuntman_c", StuntmanBody);
SerializerInstance_c<rpgStunt_Damage_c> g_StuntDamageSerializer("rpgStunt_Damage_c", StuntDamageBody);
SerializerInstance_c<rpgStunt_Rail_c> g_StuntRailSerializer("rpgStunt_Rail_c", StuntRailBody);
}  // namespace

// The serializer an object reports decides the form it is saved in. A class without an override
// reports its parent's and loses its own kind in the save.
Serializer_c* rpgProjectile_c::GetSerializer() { return &g_ProjectileSerializer; }
// The freezing, stunning and attaching projectiles report this one: a save brings them back as
// plain damage projectiles.
Serializer_c* rpgProjectile_Damage_c::GetSerializer() { return &g_DamageSerializer; }
Serializer_c* rpgProjectile_GustOfWind_c::GetSerializer() { return &g_GustSerializer; }
Serializer_c* rpgProjectileWeapon_Damage_c::GetSerializer() { return &g_WeaponSerializer; }
Serializer_c* rpgProjectileWeaponBullet_Damage_c::GetSerializer() { return &g_BulletSerializer; }
Serializer_c* rpgProjectile_Tel_SoulEater_c::GetSerializer() { return &g_SoulEaterSerializer; }
Serializer_c* rpgProjectile_ExplosiveDamage_c::GetSerializer() { return &g_ExplosiveSerializer; }
Serializer_c* rpgProjectileWeapon_ExplosiveDamage_c::GetSerializer() { return &g_WeaponExplosiveSerializer; }
Serializer_c* rpgStuntman_c::GetSerializer() { return &g_StuntmanSerializer; }
Serializer_c* rpgStunt_Damage_c::GetSerializer() { return &g_StuntDamageSerializer; }
Serializer_c* rpgStunt_Rail_c::GetSerializer() { return &g_StuntRailSerializer; }
// Gives other files the base's serializer without an object at hand; the instances themselves are
// local to this file.
Serializer_c* rpgProjectileSerializer() { return &g_ProjectileSerializer; }
