// rpgCast.cpp -- the game server's cast records: set-up, performance, announcement, produced casts,
// the sphere walk, casts without a caster, the damage-done report and the saved form.
#include "spells/rpgCast.h"

#include <cmath>
#include <cstring>

#include "collision/BoundingVolumes.h"
#include "core/Report.h"
#include "core/Serialize.h"
#include "core/Serializer.h"
#include "core/String.h"
#include "net/GameNetSpellMessages.h"
#include "net/GameServer.h"
#include "net/NetLog.h"
#include "objects/ServerObjectClasses.h"
#include "objects/ServerWorld.h"
#include "rpg/RpgSpellLinks.h"
#include "rpg/rpgCharacter.h"
#include "spells/ServerSpellTable.h"
#include "spells/rpgSpell.h"
#include "spells/rpgSpellInfo.h"

namespace {
// The clients a cast is announced to and its damage reported to: those playing.
constexpr int32_t kCastClients = GAME_CLIENT_PLAYING;
// The characters one sphere walk meets at most.
constexpr int32_t kSphereCharacters = 128;

// Null for a missing world as well as for a world without a server, so callers need a single test.
GameServer_c* ServerOf(const ServerWorld_c* world) { return world ? world->m_pServer : nullptr; }

// The whole array is cleared first because all its bytes are later copied into messages and into
// the save. No item, or an item without a class, gives an empty name.
void CopyItemName(char (&to)[kRpgCastItemName], const rpgServerItem_c* item) {
  std::memset(to, 0, sizeof(to));
  if (item)
    StringCopyCut(to, item->m_pClass ? item->m_pClass->m_szName.Get() : "");
}

void CopyPoint(float (&to)[3], const D3DXVECTOR3& from) {
  to[0] = from.x;
  to[1] = from.y;
  to[2] = from.z;
}
}  // namespace

rpgCast_c::rpgCast_c(ServerWorld_c* world, bool notOwned) : m_bNotOwned(notOwned ? 1 : 0), m_pWorld(world) {}

rpgCast_c::~rpgCast_c() {
  if (m_pCaster) m_pCaster->Release();
}

// A record flagged as not owned is left alone, since its storage belongs to someone else and must
// not be deleted here.
void rpgCast_c::Destroy() {
  if (!m_bNotOwned) delete this;
}

int32_t rpgCast_c::TimeOfDayOf(const ServerWorld_c* world) {
  const GameServer_c* server = ServerOf(world);
  return server ? server->m_Clock.GetTimeOfDay() : kRpgCastDefaultTimeOfDay;
}

// Fills the record from the caster's present state: the spell level and the names of the equipped
// weapon and ammunition. Without a caster or a spell m_fLevel is left as it was, so such callers
// must set it themselves, after this call.
void rpgCast_c::Setup(int32_t timeOfDay, rpgSpell_c* spell, rpgCharacter_c* caster) {
  // The new caster is held before the old one goes: a set-up with the same caster keeps it alive.
  if (caster) caster->AddRef();
  if (m_pCaster) m_pCaster->Release();
  m_pCaster = caster;
  m_pSpell = spell;
  m_iTimeOfDay = timeOfDay;
  if (caster && spell) {
    const rpgSpellInfo_c* info = spell->m_pInfo;
    m_fLevel = info ? caster->GetSpellLevel(info->m_iPage, info->m_iIndex) : 0.0f;
  }
  CopyItemName(m_szWeapon, caster ? caster->FindItemWithEquipBit(kRpgEquipWeapon) : nullptr);
  CopyItemName(m_szAmmunition, caster ? caster->FindItemWithEquipBit(kRpgEquipAmmunition) : nullptr);
}

// A cast refused by CanApply ends here with no announcement. Past that point the clients are told
// in either case, with RPG_CAST_APPLIED or RPG_CAST_FAILED.
bool rpgCast_c::Perform(rpgCharacter_c* target, const D3DXVECTOR4& point) {
  if (!m_pSpell || !m_pSpell->CanApply(this, target)) return false;
  // The record is held too: an Apply that ends what holds it must not free it under this call.
  AddRef();
  // Apply may kill the target, and the announcement after it still reads the target's network id.
  if (target) target->AddRef();
  const bool applied = m_pSpell->Apply(this, target, point);
  RpgCastNotifyClient(this, target, applied ? RPG_CAST_APPLIED : RPG_CAST_FAILED, point);
  if (target) target->Release();
  Release();
  return applied;
}

// Casts another spell as a consequence of this one, with the same world, time of day and caster.
// The level is the caster's own level in the new spell, or this cast's level when there is no
// caster. True means the cast was made and tried; whether it applied is not reported.
bool rpgCast_c::ProduceSubCast(rpgSpell_c* spell, rpgCharacter_c* target, const D3DXVECTOR4& position,
                               const D3DXVECTOR4& point) {
  if (!spell || !spell->m_pInfo) return false;
  const rpgSpellInfo_c* info = spell->m_pInfo;
  const float level = m_pCaster ? m_pCaster->GetSpellLevel(info->m_iPage, info->m_iIndex) : m_fLevel;
  // Written as a negation so that a NaN level is refused along with zero and negative ones. A
  // caster who has no level in the produced spell therefore produces nothing.
  if (!(level > 0.0f)) return false;
  auto* cast = new rpgCast_c(m_pWorld, false);
  cast->Setup(m_iTimeOfDay, spell, m_pCaster);
  cast->m_vPosition = D3DXVECTOR3(position.x, position.y, position.z);
  // Set after Setup, which leaves the level alone when there is no caster.
  cast->m_fLevel = level;
  const rpgSpellInfo_c* parent = m_pSpell ? m_pSpell->m_pInfo : nullptr;
  // The page and index of the producing spell travel with the cast into the client message and the
  // save; -1 stands for no parent.
  cast->m_iParentPage = parent ? parent->m_iPage : -1;
  cast->m_iParentIndex = parent ? parent->m_iIndex : -1;
  cast->Perform(target, point);
  // Drops only the creator's reference; the record lives on if something that Apply started has
  // kept it.
  cast->Release();
  return true;
}

// Picks a client on the cast's world to manage what the cast delivers. The result is -1 without a
// cast, a world, a server or a valid world id.
int32_t RpgCastManagingClient(const rpgCast_c* cast) {
  GameServer_c* server = cast ? ServerOf(cast->m_pWorld) : nullptr;
  const int32_t world = server ? cast->m_pWorld->m_iWorldId : -1;
  return world >= 0 ? server->PickClientOnWorld(world) : -1;
}

// Builds one message and sends it twice: first to the managing client with m_bManagedElsewhere 0,
// then through the send to all with 1, which is given the world and that client's number. Missing
// characters and spells go out as -1.
void RpgCastNotifyClient(rpgCast_c* cast, rpgCharacter_c* target, int32_t kind, const D3DXVECTOR4& point) {
  const rpgSpellInfo_c* info = cast->m_pSpell ? cast->m_pSpell->m_pInfo : nullptr;
  rpgCharacter_c* caster = cast->m_pCaster;
  NetLogPrintf(NET_LOG_SERVER, 2, "RpgCastNotifyClient: casting %s by %i", info ? info->m_szName.Get() : "",
               caster ? static_cast<int32_t>(caster->GetNetworkId()) : -1);
  NetMsgCastCreate_t message = {};
  message.m_uId = NET_MSG_CAST_CREATE;
  message.m_iPage = info ? info->m_iPage : -1;
  message.m_iIndex = info ? info->m_iIndex : -1;
  message.m_fFirst = cast->m_fLevel;
  message.m_fSecond = cast->m_fDelay;
  message.m_iCaster = caster ? static_cast<int32_t>(caster->GetNetworkId()) : -1;
  CopyPoint(message.m_afPoint, cast->m_vPosition);
  message.m_iVictim = target ? static_cast<int32_t>(target->GetNetworkId()) : -1;
  CopyPoint(message.m_afCastPosition, D3DXVECTOR3(point.x, point.y, point.z));
  message.m_iFirstSetting = cast->m_iParentPage;
  message.m_iSecondSetting = cast->m_iParentIndex;
  message.m_iMode = kind;
  message.m_fCasterHealth = caster ? caster->m_fHealth : 0.0f;
  message.m_fCasterMana = caster ? caster->m_fMana : 0.0f;
  message.m_iLast = cast->m_iTimeOfDay;
  GameServer_c* server = ServerOf(cast->m_pWorld);
  const int32_t world = cast->m_pWorld ? cast->m_pWorld->m_iWorldId : -1;
  const int32_t manager = RpgCastManagingClient(cast);
  // This also covers a cast without a world or server, since the manager is then -1; that is why
  // server can be used below without a test. Without a manager no client is told of the cast at
  // all.
  if (manager < 0) {
    Warning("RpgCastNotifyClient: no random client to manage cast delivered objects!");
    return;
  }
  message.m_bManagedElsewhere = 0;
  server->SendMessageToClient(kCastClients, &message, manager);
  message.m_bManagedElsewhere = 1;
  server->SendMessageToAll(&message, kCastClients, world, manager);
}

// Finds at most 128 objects of the character class, announces each as touched, then calls the
// visitor. The visitor may be null, in which case the characters are only announced.
void rpgCast_c::ForEachCharacterInSphere(const BoundingSphere_t& sphere, rpgCast_c* cast, Visit_t visit,
                                         void* context) {
  if (!cast || !cast->m_pWorld) return;
  SceneObject_c* found[kSphereCharacters];
  const int32_t count =
      cast->m_pWorld->FindObjectsInSphere(sphere, found, kSphereCharacters, 1u << SERVER_CLASS_CHARACTER);
  // Each is held for the walk: a visit may kill a character and its world let it go.
  for (int32_t i = 0; i < count; ++i) found[i]->AddRef();
  for (int32_t i = 0; i < count; ++i) {
    auto* character = dynamic_cast<rpgCharacter_c*>(found[i]);
    // Skipping here loses no reference, because the last loop releases everything found, whatever
    // its type.
    if (!character) continue;
    RpgCastNotifyClient(cast, character, RPG_CAST_TOUCHED, character->GetPosition());
    if (visit) visit(character, cast, context);
  }
  for (int32_t i = 0; i < count; ++i) found[i]->Release();
}

// Attaches the cast to the characters belonging to the client that owns the caster. A caster with
// a negative owner has no such client, so nothing happens. Members that are dead or dug in are
// left out.
void rpgCast_c::AttachToParty(rpgCast_c* cast) {
  rpgCharacter_c* caster = cast ? cast->m_pCaster : nullptr;
  GameServer_c* server = ServerOf(cast ? cast->m_pWorld : nullptr);
  if (!caster || !server || caster->GetOwner() < 0) return;
  GrowArray_T<GameServerCharacter_i*, 8> members;
  server->CopyClientCharacters(caster->GetOwner(), &members);
  for (GameServerCharacter_i* member : members) {
    auto* character = dynamic_cast<rpgCharacter_c*>(member);
    if (character && character->IsAlive() && !character->m_bDugIn) character->AttachCast(cast);
  }
}

// Performs a spell that nobody casts. The spell must carry the castable flag, and the level comes
// from the caller because there is no caster to ask. Unlike ProduceSubCast, it returns whether the
// spell was applied.
bool rpgCast_c::CastWithoutCaster(ServerWorld_c* world, rpgSpell_c* spell, float level,
                                  rpgCharacter_c* target, const D3DXVECTOR4& position,
                                  const D3DXVECTOR4& point) {
  if (!spell || !spell->m_pInfo || !(spell->m_pInfo->m_uFlags & kRpgSpellCastable)) return false;
  auto* cast = new rpgCast_c(world, false);
  // Must come before the level is written below; with a null caster it leaves the level alone and
  // empties both item names.
  cast->Setup(TimeOfDayOf(world), spell, nullptr);
  cast->m_vPosition = D3DXVECTOR3(position.x, position.y, position.z);
  cast->m_fLevel = level;
  const bool performed = cast->Perform(target, point);
  cast->Release();
  return performed;
}

// The spell's own hook runs first and hears of misses too. The clients are told only of damage
// with m_iMiss 0, and only when the cast's world has a server.
void rpgCast_c::OnDamageDone(rpgCast_c* cast, const rpgDamageRecord_t& damage, rpgCharacter_c* target) {
  if (!cast || !cast->m_pSpell) return;
  cast->m_pSpell->OnDamageDone(damage, cast, target);
  GameServer_c* server = ServerOf(cast->m_pWorld);
  if (damage.m_iMiss != 0 || !server) return;
  const rpgSpellInfo_c* info = cast->m_pSpell->m_pInfo;
  NetMsgCastDamageDone_t message = {};
  message.m_uId = NET_MSG_CAST_DAMAGE_DONE;
  message.m_iPage = info ? info->m_iPage : -1;
  message.m_iIndex = info ? info->m_iIndex : -1;
  std::memcpy(message.m_szFirstClass, cast->m_szWeapon, sizeof(cast->m_szWeapon));
  std::memcpy(message.m_szSecondClass, cast->m_szAmmunition, sizeof(cast->m_szAmmunition));
  // The names are copied as raw bytes, so the last byte is forced to zero to give the receiver an
  // ended string in any case.
  message.m_szFirstClass[kRpgCastItemName - 1] = message.m_szSecondClass[kRpgCastItemName - 1] = '\0';
  message.m_iCharacter = target ? static_cast<int32_t>(target->GetNetworkId()) : -1;
  // Passes -1 for both world and client, where the cast announcement names its world and its
  // managing client.
  server->SendMessageToAll(&message, kCastClients, -1, -1);
}

// Compares the spell pointers themselves, so only the very same spell object counts. Anything
// else, null included, gives 0.
float rpgCast_c::LevelIfSpell(const rpgCast_c* cast, const rpgSpell_c* spell) {
  return cast && spell && cast->m_pSpell == spell ? cast->m_fLevel : 0.0f;
}

namespace {
// A name of the record's 64 bytes: a name without its end inside them is damage.
void TransferItemName(Serializeable_c& stream, char (&name)[kRpgCastItemName]) {
  stream.Transfer(name, sizeof(name));
  // Tested only on reading. The name is emptied as well as the error set, so no later string
  // function can run past the array.
  if (stream.IsReading() && !std::memchr(name, '\0', sizeof(name))) {
    name[0] = '\0';
    stream.SetError();
  }
}

// One function reads and writes the record, so the order of the transfers is the saved format.
// Each way out ends the chunk that was begun here.
void CastBody(Serializeable_c& stream, rpgCast_c*& cast) {
  stream.BeginChunk("rpgCast_c");
  // The world comes first because a record created on reading needs it for its constructor.
  ServerWorld_c* world = cast ? cast->m_pWorld : nullptr;
  SerializerTransferPointer(stream, world);
  if (stream.IsReading()) {
    if (stream.HasError()) {
      stream.EndChunk();
      return;
    }
    if (!cast) cast = new rpgCast_c(world, false);
    cast->m_pWorld = world;
  }
  // Reached only when writing a null cast: the chunk then holds nothing but a null world.
  if (!cast) {
    stream.EndChunk();
    return;
  }
  TransferItemName(stream, cast->m_szWeapon);
  TransferItemName(stream, cast->m_szAmmunition);
  SerializeServerSpellPointer(stream, cast->m_pSpell);
  stream.TransferValue(cast->m_fLevel);
  // The caster is read into a local so that the references can be moved afterwards: the new caster
  // is held before the old one is released, and an unchanged one is not touched.
  rpgCharacter_c* caster = cast->m_pCaster;
  SerializerTransferPointer(stream, caster);
  stream.Transfer12(&cast->m_vPosition);
  stream.TransferValue(cast->m_iParentPage);
  stream.TransferValue(cast->m_iParentIndex);
  stream.TransferValue(cast->m_bSpare);
  // The reference count is part of the saved form. SetRefCount puts it back at the end, which fits
  // holders such as rpgAttachedCast_c::TransferBody that keep the cast they read without an
  // AddRef.
  uint32_t references = cast->GetRefCount();
  stream.TransferValue(references);
  stream.TransferValue(cast->m_fSpare);
  stream.TransferValue(cast->m_iTimeOfDay);
  if (stream.IsReading()) {
    if (caster != cast->m_pCaster) {
      if (caster) caster->AddRef();
      if (cast->m_pCaster) cast->m_pCaster->Release();
      cast->m_pCaster = caster;
    }
    // A count below 1 or past what any holder could give, or a level that is no number, is damage;
    // the record then keeps the one reference of its reader.
    if (references < 1 || references > 0x10000u || !std::isfinite(cast->m_fLevel) ||
        !std::isfinite(cast->m_vPosition.x) || !std::isfinite(cast->m_vPosition.y) ||
        !std::isfinite(cast->m_vPosition.z))
      stream.SetError();
    else
      cast->SetRefCount(references);
  }
  stream.EndChunk();
}

// Registered under the name that CastBody uses for its chunk. The same instance serves the virtual
// GetSerializer and the free function below, so both give the same pointer.
SerializerInstance_c<rpgCast_c> g_CastSerializer("rpgCast_c", CastBody);
}  // namespace

Serializer_c* rpgCast_c::GetSerializer() { return &g_CastSerializer; }
Serializer_c* rpgCastSerializer() { return &g_CastSerializer; }
