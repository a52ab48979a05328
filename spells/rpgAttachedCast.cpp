// rpgAttachedCast.cpp -- the server's attached effects: their life with the world's frame, the
// bindings of an area, the forwarders to the spell's behaviour and the periodic kinds.
#include "spells/rpgAttachedCast.h"

#include <algorithm>
#include <cmath>

#include "core/NamedRandomGenerators.h"
#include "core/RandomLcg.h"
#include "net/GameNetOrderMessages.h"
#include "net/GameNetSpellMessages.h"
#include "net/GameServer.h"
#include "objects/ServerObjectClasses.h"
#include "objects/ServerWorld.h"
#include "rpg/rpgCharacter.h"
#include "spells/ServerSpellTable.h"
#include "spells/SpellInfoClasses.h"
#include "spells/rpgCast.h"
#include "spells/rpgSpell.h"
#include "spells/rpgSpellInfo.h"

namespace {
// The change flag of a character's attached effects.
constexpr int32_t kEffectsChanged = 4;

// Health of exactly 0 counts as dead.
bool IsDead(rpgCharacter_c* character) { return character->GetHealth() <= 0.0f; }
}  // namespace

// Until Begin finds a positive radius, the effect has a sphere of radius 0.5 around the origin.
// m_pSphere points into the object itself, so a plain copy of it would refer to the wrong sphere.
rpgAttachedCast_c::rpgAttachedCast_c(ServerWorld_c* world) : ServerObject_c(SERVER_CLASS_ATTACHEDCAST) {
  m_Sphere = BoundingSphere_t(D3DXVECTOR4(0.0f, 0.0f, 0.0f, 1.0f), 0.5f);
  m_pBox = nullptr;
  m_pSphere = &m_Sphere;
  m_pHome = world;
  m_iWorld = world ? world->m_iWorldId : -1;
  m_pServer = world ? world->m_pServer : nullptr;
  if (m_pServer)
    m_iNetworkId = static_cast<int32_t>(AssignNetId(m_pServer->m_AttachedCasts, static_cast<void*>(this)));
}

rpgAttachedCast_c::~rpgAttachedCast_c() {
  if (m_pServer && m_iNetworkId != -1) {
    // Only the table's own entry for this effect is given back.
    if (FindById(m_pServer->m_AttachedCasts, static_cast<uint32_t>(m_iNetworkId)) == this)
      ReleaseNetId(m_pServer->m_AttachedCasts, static_cast<uint32_t>(m_iNetworkId));
  }
  m_iNetworkId = -1;
  // Destroy has already cleared the cast and the records of an effect that ended in the usual way.
  // What is released here belongs to one freed without ending.
  if (m_pCast) m_pCast->Release();
  m_pCast = nullptr;
  while (m_pCastIntersects) rpgCastIntersects_c::ReleaseToPool(m_pCastIntersects);
}

// The area follows the object: the centre moves and the radius from Begin stays.
void rpgAttachedCast_c::OnTransformChanged() {
  const D3DXMATRIX& transform = GetTransform();
  m_Sphere.centre = D3DXVECTOR4(transform._41, transform._42, transform._43, 1.0f);
}

rpgSpell_c* rpgAttachedCast_c::GetSpell() const { return m_pCast ? m_pCast->m_pSpell : nullptr; }

// Without a cast, spell or info the result is 0, so every flag test in UpdateHeld fails.
uint32_t rpgAttachedCast_c::GetSpellFlags() const {
  rpgSpell_c* spell = GetSpell();
  return spell && spell->m_pInfo ? spell->m_pInfo->m_uFlags : 0u;
}

void rpgAttachedCast_c::SendToWorld(const void* record, int32_t mask) {
  if (m_pServer) m_pServer->SendMessageToAll(record, mask, m_iWorld, -1);
}

// Serves both as the end of the effect and as the deletion at a reference count of 0. An ending
// effect passes through twice: first to tell the clients and unbind, then, once the last reference
// goes, to be deleted.
void rpgAttachedCast_c::Destroy() {
  // The last release frees the object; any other call ends the effect.
  if (GetRefCount() == 0) {
    delete this;
    return;
  }
  if (m_bEnded) return;
  // Set before anything else is called, so that a Destroy or Bind made from the spell's code
  // during the end returns at once.
  m_bEnded = 1;
  // Leaving the world may drop its reference; this one keeps the object alive until the last line.
  AddRef();
  // The records are just read here. The clients hear of each detached character before the effect
  // itself is destroyed, and the records stay bound for the spell's OnAttachedDestroy.
  for (rpgCastIntersect_t* record = m_pCastIntersects; record; record = record->m_pNextAttached) {
    rpgCharacter_c* character = record->m_pCharacter;
    if (!character) continue;
    character->m_abChangeFlags[kEffectsChanged] = 1;
    const NetMsgAttachedCastCharacter_t detached = {NET_MSG_ATTACHEDCAST_DETTACHED, m_iNetworkId,
                                                    static_cast<int32_t>(character->GetNetworkId())};
    SendToWorld(&detached, GAME_CLIENT_IN_GAME);
  }
  const NetMsgAttachedCastId_t destroyed = {NET_MSG_ATTACHED_CAST_DESTROY, m_iNetworkId};
  SendToWorld(&destroyed, GAME_CLIENT_IN_GAME);
  if (rpgCast_c* cast = m_pCast) {
    if (cast->m_pSpell) cast->m_pSpell->OnAttachedDestroy(cast);
    // The member is cleared before the release, so nothing reached from it can find a cast that is
    // going away.
    m_pCast = nullptr;
    cast->Release();
  }
  while (m_pCastIntersects) rpgCastIntersects_c::ReleaseToPool(m_pCastIntersects);
  if (m_pWorld) m_pWorld->RemoveServerObject(this);
  // This may be the last reference, in which case the object is deleted inside the call; nothing
  // may touch a member after it.
  Release();
}

// An effect takes one cast for its life: a second call changes nothing. The cast is referenced
// here and released by Destroy or the destructor.
void rpgAttachedCast_c::Begin(rpgCast_c* cast) {
  if (!cast || m_pCast) return;
  m_pCast = cast;
  PlaceAt(D3DXVECTOR4(cast->m_vPosition.x, cast->m_vPosition.y, cast->m_vPosition.z, 1.0f));
  const rpgSpellInfo_c* info = cast->m_pSpell ? cast->m_pSpell->m_pInfo : nullptr;
  if (info) {
    const float radius = info->GetRadius(cast->m_fLevel);
    // A spell without a positive radius keeps the 0.5 from the constructor.
    if (radius > 0.0f) m_Sphere.radius = radius;
  }
  cast->AddRef();
  const double duration =
      info ? static_cast<double>(info->GetDuration(cast->m_fLevel)) * info->EffectCoef(cast->m_iTimeOfDay)
           : 0.0;
  // A duration of 10 with a coefficient of 1.5 gives 15 seconds. A negative or NaN product becomes
  // 0.
  m_dRemaining = std::isnan(duration) ? 0.0 : std::max(0.0, duration);
}

rpgCharacter_c* rpgAttachedCast_c::GetFirstCharacter() const {
  for (rpgCastIntersect_t* record = m_pCastIntersects; record; record = record->m_pNextAttached)
    if (record->m_pCharacter) return record->m_pCharacter;
  return nullptr;
}

int32_t rpgAttachedCast_c::GetBoundCount() const {
  int32_t count = 0;
  for (rpgCastIntersect_t* record = m_pCastIntersects; record; record = record->m_pNextAttached)
    count += record->m_pCharacter ? 1 : 0;
  return count;
}

// Makes the record that ties the character to this effect and marks the character's effects as
// changed. It sends no message, and UpdateArea checks for an existing record before calling it.
// False also covers a pool with no record left.
bool rpgAttachedCast_c::Bind(rpgCharacter_c* character) {
  if (!m_pHome || !character || m_bEnded) return false;
  if (!m_pHome->m_CastIntersects.Allocate(character, this)) return false;
  character->m_abChangeFlags[kEffectsChanged] = 1;
  return true;
}

void rpgAttachedCast_c::Update(double timeStep) {
  if (m_bEnded) return;
  // Held: each step may end the effect, and its end lets the world's reference go.
  AddRef();
  UpdateHeld(timeStep);
  Release();
}

// One frame in a fixed order: the caster's state, the area, the spell's step, the countdown, the
// target's death, then OnTick. Each stage may end the effect, so the next runs only after checking
// for that. The caller holds a reference throughout.
void rpgAttachedCast_c::UpdateHeld(double timeStep) {
  if (!m_pCast) {
    Destroy();
    return;
  }
  const uint32_t flags = GetSpellFlags();
  if (rpgCharacter_c* caster = m_pCast->m_pCaster) {
    // A dead caster ends just the spells flagged for it; a deleted caster ends any effect.
    if (((flags & kSpellFlagEndsWithCaster) && IsDead(caster)) || caster->m_bDeleted) {
      Destroy();
      return;
    }
  }
  if (flags & kSpellFlagArea) UpdateArea();
  if (m_bEnded) return;
  // The last step is cut to the time left, so the spell's steps add up to the duration: with 0.05
  // left and a frame of 0.1 the spell gets 0.05.
  const double step = std::min(timeStep, m_dRemaining);
  // The spell is stepped once a frame with the first bound character, even when an area holds
  // several. The reference keeps that character valid if the step unbinds or removes it.
  if (rpgCharacter_c* first = GetFirstCharacter(); first && m_pCast->m_pSpell) {
    first->AddRef();
    m_pCast->m_pSpell->OnAttachedStep(m_pCast, first, static_cast<float>(step));
    first->Release();
    // The step may have called Destroy, which clears m_pCast; going on would count down and tick
    // an effect that has ended.
    if (m_bEnded || !m_pCast) return;
  }
  // The unlimited value is a marker compared exactly, so it must not be counted down even once.
  if (m_dRemaining != kAttachedCastUnlimited) {
    m_dRemaining -= step;
    if (m_dRemaining <= 0.0) {
      Destroy();
      return;
    }
  }
  // Looked up again because the spell's step may have changed who is bound.
  rpgCharacter_c* first = GetFirstCharacter();
  // An area outlives the death of a character in it; an effect on a single target ends with it
  // unless it is marked as independent.
  if (first && !m_bAreaIndependent && IsDead(first) && !(flags & kSpellFlagArea)) {
    Destroy();
    return;
  }
  // Gets the whole frame time, not the cut step, and is not reached in the frame where the time
  // runs out.
  OnTick(timeStep);
}

// Two passes: those who left the sphere are unbound first, which also frees their records for
// those who enter in the second.
void rpgAttachedCast_c::UpdateArea() {
  if (!m_pHome) return;
  // The bound characters that left the sphere are let go, the next record taken first.
  for (rpgCastIntersect_t* record = m_pCastIntersects; record && !m_bEnded;) {
    rpgCastIntersect_t* next = record->m_pNextAttached;
    rpgCharacter_c* character = record->m_pCharacter;
    const BoundingBox_t box = character ? character->GetBox() : BoundingBox_t();
    GeomContact_t contact;
    if (character && !SphereIntersectsBox(&contact, &m_Sphere, &box)) {
      // Held because the character is still needed for the messages and OnCharacterLeft after its
      // record is gone.
      character->AddRef();
      // Unbound before OnCharacterLeft, so code run from there no longer finds the character
      // attached to this effect.
      rpgCastIntersects_c::ReleaseToPool(record);
      character->m_abChangeFlags[kEffectsChanged] = 1;
      const NetMsgAttachedCastCharacter_t detached = {NET_MSG_ATTACHEDCAST_DETTACHED, m_iNetworkId,
                                                      static_cast<int32_t>(character->GetNetworkId())};
      SendToWorld(&detached, GAME_CLIENT_IN_GAME);
      OnCharacterLeft(character);
      character->Release();
      // What the exit did may have let the next record go too: walk on from the head.
      if (next && !next->m_pAttached) next = m_pCastIntersects;
    }
    record = next;
  }
  // OnCharacterLeft may have ended the effect; an ended one must take in nobody new.
  if (m_bEnded) return;
  // The characters in the sphere that are not bound yet, at most the query's.
  SceneObject_c* found[kAttachedCastAreaQuery * 4];
  // The buffer holds four times as many as may enter in one frame, because characters already
  // bound fill places in the result too.
  const int32_t count = m_pHome->FindObjectsInSphere(m_Sphere, found, static_cast<int32_t>(std::size(found)),
                                                     1u << SERVER_CLASS_CHARACTER);
  rpgCharacter_c* entering[kAttachedCastAreaQuery];
  int32_t entered = 0;
  for (int32_t i = 0; i < count && entered < kAttachedCastAreaQuery; ++i) {
    auto* character = dynamic_cast<rpgCharacter_c*>(found[i]);
    if (!character || rpgCastIntersects_c::Find(character, this)) continue;
    // Those entering are collected and held before any is bound, since what OnCharacterEntered
    // does could remove others found by the same query.
    character->AddRef();
    entering[entered++] = character;
  }
  for (int32_t i = 0; i < entered; ++i) {
    rpgCharacter_c* character = entering[i];
    // A full pool binds nobody more: the character is passed over.
    if (!m_bEnded && Bind(character)) {
      OnCharacterEntered(character);
      const NetMsgAttachedCastCharacter_t attached = {NET_MSG_ATTACHEDCAST_ATTACHED, m_iNetworkId,
                                                      static_cast<int32_t>(character->GetNetworkId())};
      SendToWorld(&attached, GAME_CLIENT_IN_GAME);
    }
    // Released whether or not the binding worked, to match the AddRef made while collecting.
    character->Release();
  }
}

// Lets the attached spell answer for a new cast; without a spell the answer is true.
bool rpgAttachedCast_c::CheckCast(rpgCast_c* newCast) {
  rpgSpell_c* spell = GetSpell();
  return !spell || spell->OnBeginCastAttached(m_pCast, newCast);
}

// The cost is passed by reference, so the spell can change it in place. Without a spell it stays
// as it is and the result is true.
bool rpgAttachedCast_c::ModifyCastCost(rpgManaCost_t& cost) {
  rpgSpell_c* spell = GetSpell();
  return !spell || spell->AttachedManaCost(m_pCast, cost);
}

// Sends the clients a position and a character for the effect to act on; a null character travels
// as the id -1.
void rpgAttachedCast_c::PerformAction(const D3DXVECTOR4& position, rpgCharacter_c* character) {
  const NetMsgAttachedCastAction_t action = {
      NET_MSG_ATTACHED_CAST_PERFORM_ACTION,
      m_iNetworkId,
      {position.x, position.y, position.z},
      character ? static_cast<int32_t>(character->GetNetworkId()) : -1};
  SendToWorld(&action, GAME_CLIENT_PLAYING);
}

void rpgAttachedCast_c::OnCharacterLeft(rpgCharacter_c* character) {
  const NetMsgAttachedCastCharacter_t exit = {
      NET_MSG_ATTACHEDCAST_EXIT, m_iNetworkId,
      character ? static_cast<int32_t>(character->GetNetworkId()) : -1};
  SendToWorld(&exit, GAME_CLIENT_PLAYING);
}

void rpgAttachedCast_c::OnCharacterEntered(rpgCharacter_c* character) {
  const NetMsgAttachedCastCharacter_t enter = {
      NET_MSG_ATTACHEDCAST_ENTER, m_iNetworkId,
      character ? static_cast<int32_t>(character->GetNetworkId()) : -1};
  SendToWorld(&enter, GAME_CLIENT_PLAYING);
}

D3DXVECTOR4 rpgAttachedCast_c::GetPosition() const {
  const D3DXMATRIX& transform = GetTransform();
  return D3DXVECTOR4(transform._41, transform._42, transform._43, 1.0f);
}

// The push is level from one point to the other, plus a fixed lift of 0.6 of the strength; the
// height difference is ignored. From (0, 0, 0) to (3, 0, 4) at strength 10 the result is (6, 6,
// 8).
D3DXVECTOR4 RpgKnockbackVector(const D3DXVECTOR4& from, const D3DXVECTOR4& to, float strength) {
  float dx = to.x - from.x, dz = to.z - from.z;
  const float length = std::sqrt(dx * dx + dz * dz);
  // Two characters at one spot are pushed straight up.
  if (length > 0.0f) {
    dx /= length;
    dz /= length;
  } else {
    dx = dz = 0.0f;
  }
  return D3DXVECTOR4(dx * strength, 0.6f * strength, dz * strength, 0.0f);
}

// Later bindings and area queries use the new world and messages go to its id. The server and the
// network id stay, and records already made are not moved.
void rpgAttachedCast_c::MoveHome(ServerWorld_c* world) {
  m_pHome = world;
  m_iWorld = world ? world->m_iWorldId : -1;
}

void ServerWorld_c::DestroyAttachedCasts() {
  // Each effect held while it ends: an end may end others (the walk then takes the next one
  // still listed) and lets the class list's reference go.
  GrowArray_T<rpgAttachedCast_c*, 64> effects;
  // The list is copied before anything is ended, because Destroy takes effects out of the world
  // and would break a walk along its links.
  for (QLink_T<0>* link = m_apClassLists[SERVER_CLASS_ATTACHEDCAST]; link; link = link->m_pNext) {
    auto* effect =
        dynamic_cast<rpgAttachedCast_c*>(static_cast<ServerObject_c*>(SceneObjectFromClassLink(link)));
    if (!effect) continue;
    effect->AddRef();
    effects.Push(effect);
  }
  for (rpgAttachedCast_c* effect : effects) {
    // An effect already ended by an earlier one in the list returns at once here; the reference
    // taken above keeps its pointer valid until then.
    effect->Destroy();
    effect->Release();
  }
  // Effects made for the world but never put into it still hold records.
  m_CastIntersects.Reset();
}
