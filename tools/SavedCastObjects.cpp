// SavedCastObjects.cpp -- saved projectiles, stunts, attached effects, game effects and pools
// for the fuzz seeds and the round-trip tests.
#include "tools/SavedCastObjects.h"

#include <cstdio>
#include <map>

#include "core/Serialize.h"
#include "core/Serializer.h"
#include "objects/ServerObjectClasses.h"
#include "objects/ServerWorld.h"
#include "objects/rpgGameEffect.h"
#include "rpg/rpgCharacter.h"
#include "spells/ServerSpellTable.h"
#include "spells/rpgAttachedCast.h"
#include "spells/rpgCast.h"
#include "spells/rpgProjectile.h"
#include "spells/rpgSpell.h"
#include "spells/rpgStunt.h"
#include "tools/CharacterInfoFiles.h"

bool SavedCastObjectsStart() {
  static const bool started = [] {
    ServerObjectClassesRegister();
    return SpellServerRegisterAll() > 0 && CharacterInfoTableLoad();
  }();
  return started;
}

namespace {
// A read cast comes back with the references its holders had when it was saved: the projectiles
// and effects read that hold it must be as many. A damaged count is the stream's error and is
// mended to the holders read, so that their releases free it exactly once.
void CheckHolders(Serializeable_c& stream, const std::vector<ServerObject_c*>& objects) {
  std::map<rpgCast_c*, uint32_t> holders;
  for (ServerObject_c* object : objects) {
    rpgCast_c* cast = nullptr;
    if (auto* projectile = dynamic_cast<rpgProjectile_c*>(object)) cast = projectile->m_pCast;
    if (auto* effect = dynamic_cast<rpgAttachedCast_c*>(object)) cast = effect->m_pCast;
    if (cast) ++holders[cast];
  }
  for (const auto& [cast, count] : holders) {
    if (cast->GetRefCount() == count) continue;
    stream.SetError();
    cast->SetRefCount(count);
  }
}
}  // namespace

bool SavedCastObjectsTransfer(Serializeable_c& stream, ServerWorld_c* world,
                              std::vector<ServerObject_c*>& objects) {
  const bool reading = stream.IsReading();
  SerializerTransferRegistered(stream, world);
  uint32_t count = reading ? 0u : static_cast<uint32_t>(objects.size());
  if (!stream.TransferValue(count)) return false;
  if (reading && count > kSavedCastObjectObjects) {
    stream.SetError();
    return false;
  }
  for (uint32_t i = 0; i < count && !stream.HasError(); ++i) {
    ServerObject_c* object = reading ? nullptr : objects[i];
    const bool made = SerializerTransferObject(stream, object);
    if (!reading || !object) continue;
    // Each object of the list is carried once: a second naming of one is damage, and it is not
    // listed again (the list holds one reference of each).
    if (!made) {
      stream.SetError();
      break;
    }
    objects.push_back(object);
  }
  if (!stream.HasError()) world->m_CastIntersects.Transfer(stream);
  // What was read is checked however far the read came, so that its releases balance.
  if (reading) CheckHolders(stream, objects);
  return !stream.HasError();
}

bool SavedCastObjectsWrite(const std::string& path, ServerWorld_c* world,
                           std::vector<ServerObject_c*>& objects) {
  Writeable_c stream(path.c_str(), kSavedCastObjectVersion);
  SerializerTableClear();
  const bool written = stream.Open() && SavedCastObjectsTransfer(stream, world, objects);
  SerializerTableClear();
  return stream.Close() && written;
}

namespace {
// The first spell of the table with the name, or any spell when it has none.
rpgSpell_c* Spell(const char* name) {
  rpgSpell_c* spell = ServerSpellFindByName(name);
  return spell ? spell : ServerSpellGet(4, 0);
}

rpgCast_c* Cast(ServerWorld_c* world, const char* spell, rpgCharacter_c* caster, float x) {
  auto* cast = new rpgCast_c(world, false);
  cast->Setup(3, Spell(spell), caster);
  cast->m_fLevel = 7.0f;
  cast->m_vPosition = D3DXVECTOR3(x, 1.0f, 2.0f);
  cast->m_iParentPage = 4;
  cast->m_iParentIndex = 1;
  std::snprintf(cast->m_szWeapon, sizeof(cast->m_szWeapon), "%s", "bow");
  return cast;
}

template <typename T>
T* Projectile(rpgCast_c* cast, float x, int32_t id) {
  auto* projectile = new T(nullptr);
  projectile->PlaceAt(D3DXVECTOR4(x, 1.0f, 2.0f, 1.0f));
  projectile->SetCast(cast);
  projectile->m_iNetworkId = id;
  projectile->m_iOwner = 0;
  return projectile;
}

template <typename T>
T* Effect(ServerWorld_c* world, rpgCast_c* cast, double remaining) {
  auto* effect = new T(world);
  if (cast) effect->Begin(cast);
  effect->m_dRemaining = remaining;
  return effect;
}

void ReleaseAll(std::vector<ServerObject_c*>& objects) {
  for (ServerObject_c* object : objects) object->Release();
  objects.clear();
}

bool WriteProjectiles(const std::string& path) {
  auto* world = new ServerWorld_c();
  // The caster is carried first (a cast names it as a pointer to an object carried before).
  auto* caster = new rpgCharacter_c(0xFFFFFFFFu, "wolf");
  caster->SetupInfo("wolf", "", 0.0f, 3.4028235e38f, true, 0.0f);
  rpgCast_c* fire = Cast(world, "fire_ball", caster, 3.0f);
  rpgCast_c* bow = Cast(world, "weapon_bow", caster, 4.0f);
  rpgCast_c* trap = Cast(world, "water_ray_of_frost", nullptr, 5.0f);
  std::vector<ServerObject_c*> objects = {
      caster,
      Projectile<rpgProjectile_c>(fire, 1.0f, 10),
      Projectile<rpgProjectile_Damage_c>(fire, 2.0f, 11),
      Projectile<rpgProjectile_GustOfWind_c>(fire, 3.0f, 12),
      Projectile<rpgProjectileWeapon_Damage_c>(bow, 4.0f, 13),
      Projectile<rpgProjectileWeaponBullet_Damage_c>(bow, 5.0f, 14),
      Projectile<rpgProjectile_Tel_SoulEater_c>(fire, 6.0f, 15),
      Projectile<rpgProjectile_ExplosiveDamage_c>(fire, 7.0f, 16),
      Projectile<rpgProjectileWeapon_ExplosiveDamage_c>(bow, 8.0f, 17),
      Projectile<rpgProjectile_DamageAndFreeze_c>(fire, 9.0f, 18),
      Projectile<rpgProjectile_DamageAndStun_c>(bow, 10.0f, 19),
      Projectile<rpgProjectile_Attach_c>(fire, 11.0f, 20),
      Projectile<rpgStuntman_c>(trap, 12.0f, 21),
      Projectile<rpgStunt_Damage_c>(trap, 13.0f, 22),
      Projectile<rpgStunt_Rail_c>(fire, 14.0f, 23),
  };
  fire->Release();
  bow->Release();
  trap->Release();
  const bool written = SavedCastObjectsWrite(path, world, objects);
  ReleaseAll(objects);
  delete world;
  return written;
}

bool WriteEffects(const std::string& path) {
  auto* world = new ServerWorld_c();
  auto* wolf = new rpgCharacter_c(0xFFFFFFFFu, "wolf");
  wolf->SetupInfo("wolf", "", 0.0f, 3.4028235e38f, true, 0.0f);
  rpgCast_c* poison = Cast(world, "unofficial_poison", wolf, 1.0f);
  rpgCast_c* quake = Cast(world, "earth_earthquake", nullptr, 2.0f);
  std::vector<ServerObject_c*> objects = {
      wolf,
      Effect<rpgAttachedCast_c>(world, poison, kAttachedCastUnlimited),
      Effect<rpgAttachedCast_c>(world, quake, 6.0),
      Effect<rpgAC_Unofficial_DOT_c>(world, poison, 4.5),
      Effect<rpgAC_Unofficial_Kill_c>(world, poison, 3.0),
      Effect<rpgAttachedCast_c>(world, nullptr, 0.0),
      Effect<rpgAC_Earth_StoneRain_c>(world, quake, 8.0),
      Effect<rpgAC_Earth_Quake_c>(world, quake, 6.0),
      Effect<rpgAC_Victor_StormOfVengeance_c>(world, quake, 5.0),
      Effect<rpgAC_DOT_c>(world, poison, 2.0),
      Effect<rpgAC_Tosser_c>(world, quake, 1.0),
  };
  static_cast<rpgAC_Unofficial_DOT_c*>(objects[3])->m_dLastTime = 5.0;
  static_cast<rpgAC_Unofficial_Kill_c*>(objects[4])->m_dLastTime = 4.0;
  static_cast<rpgAC_Tosser_c*>(objects[10])->m_bTossPending = 0;
  poison->Release();
  quake->Release();
  // Three effects bound to the wolf.
  for (int32_t i : {1, 3, 4})
    world->m_CastIntersects.Allocate(wolf, static_cast<rpgAttachedCast_c*>(objects[i]));
  const bool written = SavedCastObjectsWrite(path, world, objects);
  world->m_CastIntersects.ReleaseAll();
  ReleaseAll(objects);
  delete world;
  return written;
}

bool WriteGameEffect(const std::string& path) {
  auto* world = new ServerWorld_c();
  std::vector<ServerObject_c*> objects = {new rpgGameEffect_c(41, "fx_torch", "torches", -1),
                                          new rpgGameEffect_c(42, "", "", -1)};
  const bool written = SavedCastObjectsWrite(path, world, objects);
  ReleaseAll(objects);
  delete world;
  return written;
}

bool WriteEmpty(const std::string& path) {
  auto* world = new ServerWorld_c();
  std::vector<ServerObject_c*> objects;
  const bool written = SavedCastObjectsWrite(path, world, objects);
  delete world;
  return written;
}
}  // namespace

bool WriteSavedCastObjects(const std::string& folder) {
  return WriteProjectiles(folder + "/projectiles.bin") && WriteEffects(folder + "/effects.bin") &&
         WriteGameEffect(folder + "/game_effects.bin") && WriteEmpty(folder + "/empty.bin");
}
