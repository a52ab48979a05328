// rpgCastIntersects.cpp -- the operations of a server world's pool of cast-intersection records.
#include "objects/rpgCastIntersects.h"

#include "core/Serializer.h"
#include "core/Serialize.h"
#include "net/GameServer.h"
#include "objects/ServerWorld.h"
#include "rpg/rpgCharacter.h"
#include "spells/rpgAttachedCast.h"
#include "spells/rpgCast.h"

rpgCastIntersects_c::rpgCastIntersects_c() {
  for (rpgCastIntersect_t& record : m_aRecords) record.m_pPool = this;
  ReleaseAll();
}

void rpgCastIntersects_c::ReleaseAll() {
  for (rpgCastIntersect_t* record = m_pUsed; record; record = record->m_pNextPool) Unlink(record);
  for (int32_t i = 0; i < kRecords; ++i) {
    rpgCastIntersect_t& record = m_aRecords[i];
    Unlink(&record);
    record.m_bUsed = 0;
    record.m_pPrevPool = i > 0 ? &m_aRecords[i - 1] : nullptr;
    record.m_pNextPool = i + 1 < kRecords ? &m_aRecords[i + 1] : nullptr;
  }
  m_pFree = &m_aRecords[0];
  m_pUsed = nullptr;
  m_iUsed = 0;
}

void rpgCastIntersects_c::Reset() {
  // Ending an effect gives its own records back and may end others (a replacement, a death), so
  // the walk starts again from the head after each end; every end removes at least one record.
  for (;;) {
    rpgAttachedCast_c* effect = nullptr;
    for (rpgCastIntersect_t* record = m_pUsed; record && !effect; record = record->m_pNextPool)
      effect = record->m_pAttached;
    if (!effect) break;
    effect->AddRef();
    effect->Destroy();
    // An effect whose end was refused (already ended) lets its records go here.
    while (rpgCastIntersect_t* left = effect->m_pCastIntersects) ReleaseToPool(left);
    effect->Release();
  }
  ReleaseAll();
}

bool rpgCastIntersects_c::Link(rpgCastIntersect_t* record, rpgCharacter_c* character,
                               rpgAttachedCast_c* effect) {
  if (!record || !character || !effect || record->m_pCharacter || record->m_pAttached) return false;
  record->m_pPrevCharacter = nullptr;
  record->m_pNextCharacter = character->m_pCastIntersects;
  if (record->m_pNextCharacter) record->m_pNextCharacter->m_pPrevCharacter = record;
  character->m_pCastIntersects = record;
  record->m_pPrevAttached = nullptr;
  record->m_pNextAttached = effect->m_pCastIntersects;
  if (record->m_pNextAttached) record->m_pNextAttached->m_pPrevAttached = record;
  effect->m_pCastIntersects = record;
  record->m_pCharacter = character;
  record->m_pAttached = effect;
  return true;
}

void rpgCastIntersects_c::Unlink(rpgCastIntersect_t* record) {
  if (!record) return;
  if (rpgCharacter_c* character = record->m_pCharacter) {
    if (record->m_pPrevCharacter)
      record->m_pPrevCharacter->m_pNextCharacter = record->m_pNextCharacter;
    else if (character->m_pCastIntersects == record)
      character->m_pCastIntersects = record->m_pNextCharacter;
    if (record->m_pNextCharacter) record->m_pNextCharacter->m_pPrevCharacter = record->m_pPrevCharacter;
  }
  if (rpgAttachedCast_c* effect = record->m_pAttached) {
    if (record->m_pPrevAttached)
      record->m_pPrevAttached->m_pNextAttached = record->m_pNextAttached;
    else if (effect->m_pCastIntersects == record)
      effect->m_pCastIntersects = record->m_pNextAttached;
    if (record->m_pNextAttached) record->m_pNextAttached->m_pPrevAttached = record->m_pPrevAttached;
  }
  record->m_pNextCharacter = record->m_pPrevCharacter = nullptr;
  record->m_pNextAttached = record->m_pPrevAttached = nullptr;
  record->m_pCharacter = nullptr;
  record->m_pAttached = nullptr;
}

rpgCastIntersect_t* rpgCastIntersects_c::Allocate(rpgCharacter_c* character, rpgAttachedCast_c* effect) {
  rpgCastIntersect_t* record = m_pFree;
  if (!record || !character || !effect) return nullptr;
  m_pFree = record->m_pNextPool;
  if (m_pFree) m_pFree->m_pPrevPool = nullptr;
  record->m_pPrevPool = nullptr;
  record->m_pNextPool = m_pUsed;
  if (m_pUsed) m_pUsed->m_pPrevPool = record;
  m_pUsed = record;
  record->m_bUsed = 1;
  ++m_iUsed;
  Link(record, character, effect);
  return record;
}

void rpgCastIntersects_c::Release(rpgCastIntersect_t* record) {
  if (!Holds(record)) return;
  Unlink(record);
  if (!record->m_bUsed) return;
  record->m_bUsed = 0;
  if (record->m_pPrevPool)
    record->m_pPrevPool->m_pNextPool = record->m_pNextPool;
  else
    m_pUsed = record->m_pNextPool;
  if (record->m_pNextPool) record->m_pNextPool->m_pPrevPool = record->m_pPrevPool;
  record->m_pPrevPool = nullptr;
  record->m_pNextPool = m_pFree;
  if (m_pFree) m_pFree->m_pPrevPool = record;
  m_pFree = record;
  --m_iUsed;
}

void rpgCastIntersects_c::ReleaseToPool(rpgCastIntersect_t* record) {
  if (!record) return;
  if (record->m_pPool)
    record->m_pPool->Release(record);
  else
    Unlink(record);
}

rpgCastIntersect_t* rpgCastIntersects_c::Find(rpgCharacter_c* character, rpgAttachedCast_c* effect) {
  if (!character) return nullptr;
  for (rpgCastIntersect_t* record = character->m_pCastIntersects; record; record = record->m_pNextCharacter)
    if (record->m_pAttached == effect) return record;
  return nullptr;
}

namespace {
// An effect that may go along with a party member to another map.
bool MayCarry(rpgAttachedCast_c* effect) {
  rpgCast_c* cast = effect->m_pCast;
  if (!cast || !cast->m_pCaster) return false;
  rpgCharacter_c* caster = cast->m_pCaster;
  if ((effect->GetSpellFlags() & kSpellFlagEndsWithCaster) && caster->GetHealth() <= 0.0f) return false;
  if (caster->m_bDeleted) return false;
  GameServer_c* server = effect->GetServer();
  return server && server->IsCharacterOwnedByItsClient(caster);
}
}  // namespace

void rpgCastIntersects_c::CarryToWorld(rpgCastIntersects_c* target, ServerWorld_c* targetWorld) {
  if (!target || target == this) return;
  for (rpgCastIntersect_t* record = m_pUsed; record;) {
    rpgCastIntersect_t* next = record->m_pNextPool;
    rpgCharacter_c* character = record->m_pCharacter;
    rpgAttachedCast_c* effect = record->m_pAttached;
    if (!character || !effect || !character->IsPartyCharacter()) {
      record = next;
      continue;
    }
    effect->AddRef();
    if (MayCarry(effect)) {
      effect->m_bMoving = 1;
      // Out of the world it is in, unless an earlier record carried it already.
      if (effect->m_pWorld && effect->m_pWorld != targetWorld) effect->m_pWorld->RemoveServerObject(effect);
      Release(record);
      effect->MoveHome(targetWorld);
      if (target->Allocate(character, effect) && targetWorld && !effect->m_pWorld) {
        effect->AddRef();
        targetWorld->AddObject(static_cast<ServerObject_c*>(effect));
      }
      effect->m_bMoving = 0;
    } else {
      effect->Destroy();
    }
    effect->Release();
    // The end of an effect may have given back records after this one: walk on from a record
    // still in use.
    if (next && !next->m_pCharacter && !next->m_pAttached) next = m_pUsed;
    record = next;
  }
}

void rpgCastIntersects_c::Transfer(Serializeable_c& stream) {
  const bool reading = stream.IsReading();
  if (reading) Reset();
  // Only records that bind both are written (a used record binds both but for the moment of
  // its release).
  uint32_t count = 0;
  for (rpgCastIntersect_t* record = m_pUsed; !reading && record; record = record->m_pNextPool)
    count += record->m_pCharacter && record->m_pAttached ? 1u : 0u;
  if (!stream.TransferValue(count)) return;
  if (reading && count > static_cast<uint32_t>(kRecords)) {
    stream.SetError();
    return;
  }
  // The used list is written from its tail, so that the records read back, each put at the
  // heads, stand in the same order.
  rpgCastIntersect_t* tail = m_pUsed;
  while (!reading && tail && tail->m_pNextPool) tail = tail->m_pNextPool;
  rpgCastIntersect_t* record = tail;
  for (uint32_t i = 0; i < count; ++i) {
    while (!reading && !(record->m_pCharacter && record->m_pAttached)) record = record->m_pPrevPool;
    rpgCharacter_c* character = reading ? nullptr : record->m_pCharacter;
    rpgAttachedCast_c* effect = reading ? nullptr : record->m_pAttached;
    SerializerTransferPointer(stream, character);
    SerializerTransferPointer(stream, effect);
    if (stream.HasError()) return;
    if (!reading) {
      record = record->m_pPrevPool;
      continue;
    }
    if (!character || !effect || !Allocate(character, effect)) {
      stream.SetError();
      return;
    }
  }
}
